#include "explain_json.h"

#include <algorithm>
#include <vector>

#include "json.h"

namespace cyr::web {

namespace {

const char* MethodName(Method method) {
    switch (method) {
        case Method::Decision: return "decision";
        case Method::Ordered: return "ordered";
        case Method::Ranked: return "ranked";
    }
    return "";
}

void WriteOrdered(Json& j, const RepairTrace& t) {
    j.Open('{');
    j.Field("refusal", static_cast<long long>(t.ordered.refusal));
    j.Field("scheme", t.ordered.scheme);
    j.Key("sample");
    j.Open('{');
    j.Field("start", static_cast<long long>(t.orderedSample.start));
    j.Field("length", static_cast<long long>(t.orderedSample.length));
    j.Field("highBits", t.orderedSample.highBits);
    j.Field("letters", t.orderedSample.letters);
    j.Field("wordEnds", t.orderedSample.wordEnds);
    j.Close('}');
    j.Field("firstAccepted", t.orderedTrace.firstAccepted);
    j.Field("macPartner", t.orderedTrace.macPartner);
    j.Field("capitalEvidence", t.orderedTrace.capitalEvidence);
    j.Field("counterEvidence", t.orderedTrace.counterEvidence);
    j.Key("schemes");
    j.Open('[');
    for (int s = 1; s <= SCHEME_COUNT; ++s) {
        const SchemeTrace& st = t.orderedTrace.schemes[s];
        j.Separate();
        j.Open('{');
        j.Field("scheme", s);
        j.Field("reading", ReadingOfScheme(s));
        j.Field("noLetters", st.noLetters);
        j.Field("length", st.length);
        j.Field("words", st.words);
        j.Field("score", st.score);
        j.Field("hits", st.hits);
        j.Field("verdict", static_cast<long long>(st.verdict));
        j.Close('}');
    }
    j.Close(']');
    j.Close('}');
}

// One line of the ranking: a reading and its score without the word lists'
// part, the measure on which the decision compares schemes and other readings.
struct Place {
    int reading;
    bool scored;
    std::int32_t score;
};

std::vector<Place> Places(const RepairTrace& t) {
    std::vector<Place> places;
    if (t.schemesRanked)
        for (const SchemeRank& r : t.schemes.ranked) places.push_back({ReadingOfScheme(r.scheme), true, WithoutWords(r)});
    for (int r = ReadingOfScheme(SCHEME_COUNT) + 1; r < READING_COUNT; ++r) {
        const ReadingScore& s = t.readings[r];
        places.push_back({r, s.held && s.rank.events > 0, s.held ? WithoutWords(s.rank) : 0});
    }
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        if (a.scored != b.scored) return a.scored;
        return a.score > b.score;
    });
    return places;
}

void WriteRanking(Json& j, const RepairTrace& t) {
    j.Open('{');
    j.Field("reading", t.rankedReading);
    j.Field("refusal", static_cast<long long>(t.rankedRefusal));
    j.Flag("schemesRanked", t.schemesRanked);
    j.Field("schemeChosen", t.schemes.chosen);
    j.Field("schemeRival", t.schemes.rival);
    j.Field("schemeLead", t.schemes.lead);
    j.Flag("schemeLatin", t.schemeLatin);
    j.Key("places");
    j.Open('[');
    for (const Place& p : Places(t)) {
        j.Separate();
        j.Open('{');
        j.Field("reading", p.reading);
        if (p.scored) j.Field("score", p.score);
        else j.NullField("score");
        if (READINGS[p.reading].scheme == 0) {
            const ReadingScore& s = t.readings[p.reading];
            j.Flag("held", s.held);
            j.Flag("eligible", s.eligible);
            j.Field("sameAs", s.sameAs);
        }
        j.Close('}');
    }
    j.Close(']');
    j.Close('}');
}

}  // namespace

std::string ReadingsJson() {
    Json j;
    j.Open('[');
    for (const Reading& r : READINGS) {
        j.Separate();
        j.Open('{');
        j.Text("name", r.name);
        j.Field("scheme", r.scheme);
        j.Field("completes", r.completes);
        j.Text("view", CodePageName(r.view));
        j.Text("firstView", CodePageName(r.firstView));
        j.Text("encoding", CodePageName(r.encoding));
        j.Field("passes", r.passes);
        j.Key("description");
        j.Cp1251String(r.descriptionRu);
        j.Close('}');
    }
    j.Close(']');
    return j.out;
}

std::string ExplainJson(Method method, const RepairOutcome& outcome, const RepairTrace& trace) {
    Json j;
    j.Open('{');
    j.Text("method", MethodName(method));
    j.Field("refusal", static_cast<long long>(outcome.refusal));
    j.Field("reading", outcome.reading);
    j.Field("transfer", outcome.transfer);
    j.Key("kept");
    j.Bool(outcome.kept);
    j.Text("step", RuleOf(trace.step).name);
    if (method != Method::Ordered) j.Text("rankingStep", RuleOf(trace.rankingStep).name);
    if (trace.orderedRan) {
        j.Key("ordered");
        WriteOrdered(j, trace);
    } else {
        j.NullField("ordered");
    }
    if (method != Method::Ordered) {
        j.Key("ranking");
        WriteRanking(j, trace);
    } else {
        j.NullField("ranking");
    }
    j.Close('}');
    return j.out;
}

}  // namespace cyr::web
