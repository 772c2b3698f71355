/*
 * Turns the trace of a repair into lines on the stream the caller passes. ExplainRepair leads:
 * first a short account in plain words, then the ordered search, the ranking of the schemes, the
 * readings beyond them, the rules that decided and the result. The method and the trace's own
 * flags select the sections, and the printers change neither trace nor outcome. Thresholds are
 * printed from the constants that hold them, so the wording follows when a value changes.
 */
#include "explain.h"

#include <algorithm>
#include <string>

#include "decision_account.h"
#include "transfer.h"
#include "views.h"

namespace cyr::cli {

namespace {

// The verdicts and refusals as the thresholds they name say them.
std::string TierText(int tier) {
    // The index counts from 0 and the printed tier from 1, so TierText(0) speaks of tier 1.
    const AcceptanceTier& t = ACCEPTANCE_TIERS[tier];
    std::string text = "accepted by tier " + std::to_string(tier + 1) + " (" + std::to_string(t.scoreFactor) + " S > L, ";
    // A minimum of zero sets no condition and is left out of the text.
    if (t.minWords) text += "W >= " + std::to_string(t.minWords) + ", ";
    return text + HitsRuleText(t.hits) + ")";
}

std::string VerdictText(SchemeVerdict verdict) {
    const std::string share = std::to_string(NO_LETTER_SHARE);
    // There is no default, so a compiler can warn when a new verdict has no text here; the empty
    // string after the switch serves only values outside the enum.
    switch (verdict) {
        case SchemeVerdict::NotTried: return "not tried";
        case SchemeVerdict::NoLetters: return "rejected: no letter (W = 0)";
        case SchemeVerdict::TooManyNoLetters:
            return "rejected: more than one byte in " + share + " gives no letter (" + share + " N > L)";
        case SchemeVerdict::NoTier: return "rejected: no tier holds";
        case SchemeVerdict::Tier1: return TierText(0);
        case SchemeVerdict::Tier2: return TierText(1);
        case SchemeVerdict::Tier3: return TierText(2);
    }
    return "";
}

// Gives the first reason that applies: the partner failed on its letters, it has no fewer bytes
// without a letter than the first scheme, or the capitals were weighed. Call it only with a
// nonzero macPartner, since both numbers index the trace.
void ExplainPartner(std::FILE* out, const DetectTrace& trace, int chosen) {
    const int first = trace.firstAccepted, partner = trace.macPartner;
    const SchemeTrace& p = trace.schemes[partner];
    std::fprintf(out, "MacCyrillic partner %d of scheme %d: N=%u L=%u W=%u: ", partner, first, p.noLetters, p.length, p.words);
    // Equal counts go to the second branch: with N=5 on both sides the first scheme is reported as
    // kept, and no evidence is printed.
    if (p.verdict == SchemeVerdict::NoLetters || p.verdict == SchemeVerdict::TooManyNoLetters)
        std::fprintf(out, "%s; %d kept\n", VerdictText(p.verdict).c_str(), first);
    else if (p.noLetters >= trace.schemes[first].noLetters)
        std::fprintf(out, "no fewer bytes without a letter than scheme %d; %d kept\n", first, first);
    else
        std::fprintf(out, "%u capitals opening words against %u other bytes; %d %s\n", trace.capitalEvidence,
                     trace.counterEvidence, chosen, chosen == partner ? "taken" : "kept");
}

void ExplainOrdered(std::FILE* out, const RepairTrace& t) {
    const Sample& s = t.orderedSample;
    std::fprintf(out, "sample: %zu bytes of the Windows-1251 form, %u high-bit bytes, %u letters, %u word ends\n", s.length,
                 s.highBits, s.letters, s.wordEnds);
    const DetectTrace& trace = t.orderedTrace;
    for (int scheme = 1; scheme <= SCHEME_COUNT; ++scheme) {
        const SchemeTrace& st = trace.schemes[scheme];
        // The partner gets a line of its own from ExplainPartner, which compares it with the
        // scheme accepted first; here it would appear twice.
        if (st.verdict == SchemeVerdict::NotTried || scheme == trace.macPartner) continue;
        std::fprintf(out, "scheme %2d: N=%u L=%u W=%u S=%u H=%u: %s\n", scheme, st.noLetters, st.length, st.words,
                     st.score, st.hits, VerdictText(st.verdict).c_str());
    }
    // Schemes count from 1, so 0 means that no partner was considered.
    if (trace.macPartner) ExplainPartner(out, trace, t.ordered.scheme);
    if (t.ordered.refusal == Refusal::None) std::fprintf(out, "ordered search: scheme %d\n", t.ordered.scheme);
    else std::fprintf(out, "ordered search: refused: %s\n", RefusalText(t.ordered.refusal).c_str());
}

void ExplainSchemesRanked(std::FILE* out, const RepairTrace& t) {
    const Ranking& ranking = t.schemes;
    std::fprintf(out, "ranking (scores in quarter bits; events and cost in bits of the letter model):\n");
    // The index is the place in the ranking, not the scheme: the scheme's number comes from the
    // entry itself.
    for (int i = 0; i < SCHEME_COUNT; ++i) {
        const SchemeRank& r = ranking.ranked[i];
        std::fprintf(out, "%2d. scheme %2d: score %6d, margin %5d: events=%u cost=%u N=%u beside letters=%u S=%u inner capitals=%u\n",
                     i + 1, r.scheme, r.score, r.margin, r.events, r.cost, r.noLetters, r.attached, r.wordScore,
                     r.innerCapitals);
    }
    // A negative lead means the choice scored below its rival and won by the tolerance. The sign
    // is turned for printing, so a lead of -12 reads as "12 behind". When chosen is 0, neither
    // line is printed.
    if (ranking.chosen && ranking.lead < 0)
        std::fprintf(out, "chosen: scheme %d, %d behind scheme %d but within %d, so the text is left as it is\n",
                     ranking.chosen, -ranking.lead, ranking.rival, UNCHANGED_TOLERANCE);
    else if (ranking.chosen)
        std::fprintf(out, "chosen: scheme %d, %d ahead of scheme %d, the best reading that differs from it\n", ranking.chosen,
                     ranking.lead, ranking.rival);
    // Tested apart from the choice above, so a scheme can be named as chosen and the ranking still
    // be reported as refused for too small a lead.
    if (ranking.refusal == RankRefusal::TooLittleEvidence)
        std::fprintf(out, "schemes refused: too little evidence (a lead of %d is needed)\n", REQUIRED_LEAD);
    else if (ranking.refusal == RankRefusal::NotRussian)
        std::fprintf(out, "schemes refused: no scheme reads as Russian\n");
    if (t.schemeLatin) std::fprintf(out, "the schemes' choice leaves Latin letters in the majority\n");
}

// The readings beyond the schemes whose view shows the whole stretch, best first.
void ExplainReadings(std::FILE* out, const RepairTrace& t) {
    int order[READING_COUNT];
    int count = 0;
    // Starts just past the last scheme, because ExplainSchemesRanked covers the schemes.
    for (int r = ReadingOfScheme(SCHEME_COUNT) + 1; r < READING_COUNT; ++r)
        if (t.readings[r].held) order[count++] = r;
    // Sorts indices and leaves the tables alone. Equal scores keep table order: readings 20, 21
    // and 22 with scores 40, 70 and 70 are printed as 21, 22, 20.
    std::stable_sort(order, order + count,
                     [&](int a, int b) { return t.readings[a].rank.score > t.readings[b].rank.score; });
    for (int i = 0; i < count; ++i) {
        const int r = order[i];
        const ReadingScore& score = t.readings[r];
        // These readings are described by their count of sequences alone, so the letter figures
        // and the verdict below are skipped.
        if (READINGS[r].punctuation) {
            std::fprintf(out, "reading %s (%s): %u sequences of punctuation\n", READINGS[r].name, READINGS[r].description,
                         score.sequences);
            continue;
        }
        const Reading& reading = READINGS[r];
        // The line is built in pieces, and its newline comes only with the verdict at the end. A
        // second view is named only where it differs from the first; otherwise empty strings fill
        // its places in the format.
        std::fprintf(out, "reading %s (%s shown as %s%s%s): score %d, %u Cyrillic letters, %u words mixed with Latin",
                     reading.name, CodePageName(reading.encoding), CodePageName(reading.firstView),
                     reading.firstView != reading.view ? ", then as " : "",
                     reading.firstView != reading.view ? CodePageName(reading.view) : "", score.rank.score,
                     score.cyrillic, score.mixedWords);
        if (reading.encoding == CodePage::Utf8)
            std::fprintf(out, ", %u UTF-8 sequences of which %u broken", score.sequences, score.broken);
        if (reading.lossy) std::fprintf(out, ", %u letters that lost a byte", score.lost);
        // A reading that gives the same text as another is reported as such, whatever its eligible
        // flag says. The value is an index into READINGS, so 0 is a real reading and only a
        // negative one means none.
        if (score.sameAs >= 0) std::fprintf(out, ": reads as %s\n", READINGS[score.sameAs].name);
        else std::fprintf(out, ": %s\n", score.eligible ? "a candidate" : "not a candidate");
    }
}

void ExplainResult(std::FILE* out, const RepairOutcome& outcome) {
    // Kept is tested before the refusal, here and in ExplainInShort, so that the two accounts of
    // one outcome agree.
    if (outcome.kept) {
        std::fprintf(out, "result: kept: nothing to repair\n");
        return;
    }
    if (outcome.refusal != Refusal::None) {
        std::fprintf(out, "result: refused: %s\n", RefusalText(outcome.refusal).c_str());
        return;
    }
    // The reading is looked up only once kept and refused outcomes have returned.
    const Reading& r = READINGS[outcome.reading];
    if (r.scheme) std::fprintf(out, "result: scheme %d, %s\n", r.scheme, r.description);
    else std::fprintf(out, "result: reading %s, %s\n", r.name, r.description);
    // Encoded-words carry a reading of their own, which can differ from that of the text around
    // them, hence a second line.
    if (!(outcome.transfer & TRANSFER_ENCODED_WORDS)) return;
    const Reading& w = READINGS[outcome.wordReading];
    if (outcome.wordReading == READING_UNCHANGED) std::fprintf(out, "encoded-words: their declared charsets' text, unchanged\n");
    else std::fprintf(out, "encoded-words: their declared charsets' text, read as %s, %s\n", w.name, w.description);
}

// Unknown gives an empty string; ExplainInShort words that case itself and does not call this for
// it.
const char* CertaintyText(Certainty c) {
    switch (c) {
        case Certainty::High: return "sure";
        case Certainty::Middle: return "fairly sure";
        case Certainty::Low: return "not sure";
        case Certainty::Unknown: break;
    }
    return "";
}

// What was found and why, in plain words, before the details.
void ExplainInShort(std::FILE* out, const RepairTrace& t, const RepairOutcome& o, Method method) {
    // Each part begins with a comma and a space, and printing skips the first character: ",
    // quoted-printable" becomes " quoted-printable", which supplies the space after "undone".
    std::string undone;
    // (The Decode command's own escapes of high-bit bytes are undone in every text: not a finding.)
    if (t.transfer & TRANSFER_QUOTED_PRINTABLE) undone += ", quoted-printable";
    if (t.transfer & TRANSFER_ENCODED_WORDS) undone += ", encoded-words";
    if (!undone.empty()) std::fprintf(out, "in short: first undone%s\n", undone.c_str() + 1);
    // The step is named as the reason only under Method::Decision; under the other methods the
    // caller's choice of method is the reason.
    const char* why = method == Method::Decision ? RuleOf(t.step).description : "the method named alone";
    if (o.kept) std::fprintf(out, "in short: kept as it is: no sign of garbling that a reading undoes (%s)\n", why);
    else if (o.refusal != Refusal::None) std::fprintf(out, "in short: refused: %s (%s)\n", RefusalText(o.refusal).c_str(), why);
    else std::fprintf(out, "in short: the text is %s; read back, it is Russian (%s)\n", READINGS[o.reading].description, why);
    // The ordered method gets no runner-up, just as ExplainRepair lists no readings for it.
    if (method == Method::Ordered) return;
    const RunnerUp next = RunnerUpOf(o, t);
    // A negative index means no runner-up, and must be caught before it reaches READINGS.
    if (next.reading < 0) {
        std::fprintf(out, "in short: no other reading gives another text\n");
        return;
    }
    const Reading& r = READINGS[next.reading];
    // Without a known certainty the lead is not printed, as "bits worse" would suggest that the
    // reading above it was good.
    if (next.certainty == Certainty::Unknown)
        std::fprintf(out, "in short: the closest reading, %s (%s), does not read as Russian either\n", r.name, r.description);
    else
        std::fprintf(out, "in short: %s: the next reading, %s (%s), reads %d bits worse\n", CertaintyText(next.certainty),
                     r.name, r.description, next.lead);
}

}  // namespace

// None gives an empty string, so the callers here test for a refusal before they print one.
std::string RefusalText(Refusal refusal) {
    switch (refusal) {
        case Refusal::None: return "";
        case Refusal::EmptyText: return "the text is empty";
        case Refusal::TooFewLetters:
            return "too few letters (at least " + std::to_string(LETTERS_A_WORD) + " letters a word and 1 letter in " +
                   std::to_string(BYTES_A_LETTER) + " bytes of the sample are needed)";
        case Refusal::NoSchemeFound: return "no scheme accepted";
        case Refusal::TooLittleEvidence:
            return "no scheme accepted, and fewer than " + std::to_string(EVIDENCE_WORDS) + " letter runs under scheme " +
                   std::to_string(SCHEME_COUNT);
    }
    return "";
}

// The two searches print only if the trace says they ran, while the later sections depend on the
// method. Under Method::Decision two rules may appear: the one that settled the ranking and the
// one that settled the whole decision.
void ExplainRepair(std::FILE* out, const RepairTrace& t, const RepairOutcome& outcome, Method method) {
    ExplainInShort(out, t, outcome, method);
    if (t.orderedRan) ExplainOrdered(out, t);
    if (t.schemesRanked) ExplainSchemesRanked(out, t);
    if (method != Method::Ordered) ExplainReadings(out, t);
    if (method != Method::Ordered) std::fprintf(out, "ranking: %s\n", RuleOf(t.rankingStep).description);
    if (method == Method::Decision) std::fprintf(out, "decision: %s\n", RuleOf(t.step).description);
    ExplainResult(out, outcome);
}

// For a reading the user named: there is no trace to explain, only the table entry. The index is
// not checked here, so it must already be a valid one.
void ExplainGivenReading(std::FILE* out, int reading) {
    const Reading& r = READINGS[reading];
    if (r.scheme) std::fprintf(out, "result: scheme %d, %s (given with --scheme, nothing detected)\n", r.scheme, r.description);
    else std::fprintf(out, "result: reading %s, %s (given with --scheme, nothing detected)\n", r.name, r.description);
}

}  // namespace cyr::cli
