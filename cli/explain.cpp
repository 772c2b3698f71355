#include "explain.h"

namespace cyr::cli {

namespace {

const char* VerdictText(SchemeVerdict verdict) {
    switch (verdict) {
        case SchemeVerdict::NotTried: return "not tried";
        case SchemeVerdict::NoLetters: return "rejected: no letter (W = 0)";
        case SchemeVerdict::TooManyNoLetters: return "rejected: more than one byte in 16 gives no letter (16 N > L)";
        case SchemeVerdict::NoTier: return "rejected: no tier holds";
        case SchemeVerdict::Tier1: return "accepted by tier 1 (8 S > L, W >= 4, H + (H + 1) / 2 > W)";
        case SchemeVerdict::Tier2: return "accepted by tier 2 (4 S > L, W >= 8, 2 H > W)";
        case SchemeVerdict::Tier3: return "accepted by tier 3 (5 S > L, H >= W)";
    }
    return "";
}

const char* RefusalText(Refusal refusal) {
    switch (refusal) {
        case Refusal::None: return "";
        case Refusal::EmptyText: return "the text is empty";
        case Refusal::TooFewLetters:
            return "too few letters (at least 3 letters a word and 1 letter in 8 bytes of the sample are needed)";
        case Refusal::NoSchemeFound: return "no scheme accepted";
        case Refusal::TooLittleEvidence: return "no scheme accepted, and fewer than 4 letter runs under scheme 17";
    }
    return "";
}

void ExplainPartner(std::FILE* out, const DetectTrace& trace, int chosen) {
    const int first = trace.firstAccepted, partner = trace.macPartner;
    const SchemeTrace& p = trace.schemes[partner];
    std::fprintf(out, "MacCyrillic partner %d of scheme %d: N=%u L=%u W=%u: ", partner, first, p.noLetters, p.length, p.words);
    if (p.verdict == SchemeVerdict::NoLetters || p.verdict == SchemeVerdict::TooManyNoLetters)
        std::fprintf(out, "%s; %d kept\n", VerdictText(p.verdict), first);
    else if (p.noLetters >= trace.schemes[first].noLetters)
        std::fprintf(out, "no fewer bytes without a letter than scheme %d; %d kept\n", first, first);
    else
        std::fprintf(out, "%u capitals opening words against %u other bytes; %d %s\n", trace.capitalEvidence,
                     trace.counterEvidence, chosen, chosen == partner ? "taken" : "kept");
}

// Prints the sample line; false when the text is empty and there is none.
bool ExplainSample(std::FILE* out, const DetectionSink& held, bool threeLettersAWord) {
    Sample sample{};
    if (PrepareSample(held.text, held.length, sample, threeLettersAWord) == Refusal::EmptyText) return false;
    const unsigned long long start = held.dropped + sample.start;
    std::fprintf(out, "sample: %zu bytes from offset %llu of the working text, %u high-bit bytes, %u letters, %u word ends\n",
                 sample.length, start, sample.highBits, sample.letters, sample.wordEnds);
    return true;
}

void ExplainResult(std::FILE* out, DecodeOutcome outcome, const char* refusal) {
    if (outcome.refusal != Refusal::None)
        std::fprintf(out, "result: refused: %s\n", refusal);
    else
        std::fprintf(out, "result: scheme %d, %s\n", outcome.scheme, SCHEME_CHAINS[outcome.scheme].description);
}

}  // namespace

void ExplainDecision(std::FILE* out, const DetectionSink& held, const DetectTrace& trace, DecodeOutcome outcome) {
    if (!ExplainSample(out, held, true)) {
        std::fprintf(out, "result: refused: %s\n", RefusalText(outcome.refusal));
        return;
    }
    for (int s = 1; s <= SCHEME_COUNT; ++s) {
        const SchemeTrace& t = trace.schemes[s];
        if (t.verdict == SchemeVerdict::NotTried || s == trace.macPartner) continue;
        std::fprintf(out, "scheme %2d: N=%u L=%u W=%u S=%u H=%u: %s\n", s, t.noLetters, t.length, t.words, t.score,
                     t.hits, VerdictText(t.verdict));
    }
    if (trace.macPartner) ExplainPartner(out, trace, outcome.scheme);
    ExplainResult(out, outcome, RefusalText(outcome.refusal));
}

void ExplainRanking(std::FILE* out, const DetectionSink& held, const Ranking& ranking, DecodeOutcome outcome) {
    // The front refused before anything was ranked.
    if (!ExplainSample(out, held, false) || outcome.refusal == Refusal::EmptyText) {
        std::fprintf(out, "result: refused: %s\n", RefusalText(outcome.refusal));
        return;
    }
    if (outcome.refusal == Refusal::TooFewLetters) {
        std::fprintf(out, "result: refused: too few letters (at least 1 letter in 8 bytes of the sample is needed)\n");
        return;
    }
    std::fprintf(out, "ranking (scores in quarter bits; events and cost in bits of the letter model):\n");
    for (int i = 0; i < SCHEME_COUNT; ++i) {
        const SchemeRank& r = ranking.ranked[i];
        std::fprintf(out, "%2d. scheme %2d: score %6d, margin %5d: events=%u cost=%u N=%u beside letters=%u S=%u inner capitals=%u\n",
                     i + 1, r.scheme, r.score, r.margin, r.events, r.cost, r.noLetters, r.attached, r.wordScore,
                     r.innerCapitals);
    }
    if (ranking.chosen && ranking.lead < 0)
        std::fprintf(out, "chosen: scheme %d, %d behind scheme %d but within %d, so the text is left as it is\n",
                     ranking.chosen, -ranking.lead, ranking.rival, UNCHANGED_TOLERANCE);
    else if (ranking.chosen)
        std::fprintf(out, "chosen: scheme %d, %d ahead of scheme %d, the best reading that differs from it\n", ranking.chosen,
                     ranking.lead, ranking.rival);
    char reason[160];
    if (ranking.refusal == RankRefusal::TooLittleEvidence)
        std::snprintf(reason, sizeof reason, "too little evidence (a lead of %d is needed)", REQUIRED_LEAD);
    else
        std::snprintf(reason, sizeof reason, "no scheme reads as Russian");
    ExplainResult(out, outcome, reason);
}

void ExplainGivenScheme(std::FILE* out, int scheme) {
    std::fprintf(out, "result: scheme %d, %s (given with --scheme, nothing detected)\n", scheme,
                 SCHEME_CHAINS[scheme].description);
}

}  // namespace cyr::cli
