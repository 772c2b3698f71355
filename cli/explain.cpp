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

}  // namespace

void ExplainDecision(std::FILE* out, const DetectionSink& held, const DetectTrace& trace, DecodeOutcome outcome) {
    Sample sample{};
    if (PrepareSample(held.text, held.length, sample) == Refusal::EmptyText) {
        std::fprintf(out, "result: refused: %s\n", RefusalText(outcome.refusal));
        return;
    }
    const unsigned long long start = held.dropped + sample.start;
    std::fprintf(out, "sample: %zu bytes from offset %llu of the working text, %u high-bit bytes, %u letters, %u word ends\n",
                 sample.length, start, sample.highBits, sample.letters, sample.wordEnds);
    for (int s = 1; s <= SCHEME_COUNT; ++s) {
        const SchemeTrace& t = trace.schemes[s];
        if (t.verdict == SchemeVerdict::NotTried || s == trace.macPartner) continue;
        std::fprintf(out, "scheme %2d: N=%u L=%u W=%u S=%u H=%u: %s\n", s, t.noLetters, t.length, t.words, t.score,
                     t.hits, VerdictText(t.verdict));
    }
    if (trace.macPartner) ExplainPartner(out, trace, outcome.scheme);
    if (outcome.refusal != Refusal::None)
        std::fprintf(out, "result: refused: %s\n", RefusalText(outcome.refusal));
    else
        std::fprintf(out, "result: scheme %d, %s\n", outcome.scheme, SCHEME_CHAINS[outcome.scheme].description);
}

void ExplainGivenScheme(std::FILE* out, int scheme) {
    std::fprintf(out, "result: scheme %d, %s (given with --scheme, nothing detected)\n", scheme,
                 SCHEME_CHAINS[scheme].description);
}

}  // namespace cyr::cli
