/*
 * Turns the table of readings and the trace of a finished decision into JSON, leaving the ranking
 * order, the runner-up and the rule to RankedPlaces, RunnerUpOf and RuleOf. ExplainJson writes the
 * outcome and lets the helpers append to the same Json, whose comma state carries on from one to
 * the next. Readings appear there as bare indexes into READINGS, the order in which ReadingsJson
 * lists them, so the two documents must be read together.
 */
#include "explain_json.h"

#include "decision_account.h"
#include "enum_names.h"
#include "json.h"

namespace cyr::web {

namespace {

// Writes only the value, so the caller must have written its key just before; WriteRanking works
// the same way.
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
    // Schemes count from 1 and slot 0 of the trace is skipped. Scheme 1 thus lands at index 0 of
    // the JSON array, which is why each entry carries its own number.
    for (int s = 1; s <= SCHEME_COUNT; ++s) {
        const SchemeTrace& st = t.orderedTrace.schemes[s];
        // Open adds no comma, so an array element asks for its own; without this the second object
        // would follow the first as }{.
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
    for (const RankedPlace& p : RankedPlaces(t)) {
        j.Separate();
        j.Open('{');
        j.Field("reading", p.reading);
        // A reading without a score keeps its place in the list, and null keeps it apart from a
        // real score of 0.
        if (p.scored) j.Field("score", p.score);
        else j.NullField("score");
        // These three keys are missing, not null, for a reading that has a scheme, so the reader
        // must test for them.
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

// With no default case, a compiler that warns about switches can point out a new Certainty; until
// it gets a name it is reported as "unknown".
const char* CertaintyName(Certainty c) {
    switch (c) {
        case Certainty::High: return "high";
        case Certainty::Middle: return "middle";
        case Certainty::Low: return "low";
        case Certainty::Unknown: break;
    }
    return "unknown";
}

// The reading that came next with another text, and how sure the choice is
// by the lead over it; null when no other reading was scored.
void WriteNext(Json& j, const RunnerUp& next) {
    if (next.reading < 0) {
        j.NullField("next");
        return;
    }
    j.Key("next");
    j.Open('{');
    j.Field("reading", next.reading);
    j.Text("certainty", CertaintyName(next.certainty));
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
        // The description is held in Windows-1251; Text would copy its high bytes as they are and
        // the document would no longer be UTF-8.
        j.Cp1251String(r.descriptionRu);
        j.Close('}');
    }
    j.Close(']');
    return j.out;
}

// The outcome and the trace must come from the same run, since RunnerUpOf compares them.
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
    // Depends on what ran, not on the method, so an ordered search can stand beside a ranking.
    if (trace.orderedRan) {
        j.Key("ordered");
        WriteOrdered(j, trace);
    } else {
        j.NullField("ordered");
    }
    if (method != Method::Ordered) {
        j.Key("ranking");
        WriteRanking(j, trace);
        WriteNext(j, RunnerUpOf(outcome, trace));
    } else {
        j.NullField("ranking");
        j.NullField("next");
    }
    j.Close('}');
    return j.out;
}

}  // namespace cyr::web
