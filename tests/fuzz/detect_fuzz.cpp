// Scheme detection on arbitrary samples of at most 128 high-bit bytes: the
// input is cut before its 129th high-bit byte.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "check.h"
#include "detect.h"
#include "detect_rule.h"
#include "rank.h"

namespace {

bool IsCandidateByte(unsigned char b) {
    return (b >= 0x20 && b < 0x80) || (b >= 0xA0 && b <= 0xAF) || (b >= 0xE0 && b <= 0xEF) || b == cyr::NO_LETTER;
}

bool IsTier(cyr::SchemeVerdict verdict) {
    return verdict == cyr::SchemeVerdict::Tier1 || verdict == cyr::SchemeVerdict::Tier2 ||
           verdict == cyr::SchemeVerdict::Tier3;
}

// Letters, NO_LETTER and single separators only; W counts the letter runs;
// the buffer holds at most two bytes per high-bit byte and one more.
void CheckCandidate(const cyr::Candidate& c, std::uint32_t highBits) {
    FUZZ_CHECK(c.length <= cyr::CANDIDATE_CAPACITY);
    if (highBits <= cyr::SAMPLE_HIGH_BIT_LIMIT) FUZZ_CHECK(c.length <= 2 * highBits + 1);
    std::uint32_t runs = 0;
    bool inRun = false;
    for (std::uint32_t i = 0; i < c.length; ++i) {
        const unsigned char b = c.bytes[i];
        FUZZ_CHECK(IsCandidateByte(b));
        if (i > 0 && highBits <= cyr::SAMPLE_HIGH_BIT_LIMIT) FUZZ_CHECK(b >= 0x80 || c.bytes[i - 1] >= 0x80);
        const bool letter = b >= 0x80 && b != cyr::NO_LETTER;
        if (letter && !inRun) ++runs;
        inRun = letter;
    }
    FUZZ_CHECK(runs == c.words);
}

// The second detector ranks every scheme once, best first, and names either
// the best or the unchanged text, which wins close calls.
void CheckRanking(const unsigned char* sample, std::uint32_t length) {
    const cyr::Ranking ranking = cyr::RankSchemes(sample, length);
    bool seen[cyr::SCHEME_COUNT + 1] = {};
    for (int i = 0; i < cyr::SCHEME_COUNT; ++i) {
        const cyr::SchemeRank& r = ranking.ranked[i];
        FUZZ_CHECK(r.scheme >= 1 && r.scheme <= cyr::SCHEME_COUNT && !seen[r.scheme]);
        seen[r.scheme] = true;
        if (i + 1 < cyr::SCHEME_COUNT) {
            FUZZ_CHECK(r.score >= ranking.ranked[i + 1].score);
            FUZZ_CHECK(r.margin == r.score - ranking.ranked[i + 1].score);
        } else {
            FUZZ_CHECK(r.margin == 0);
        }
    }
    if (ranking.refusal == cyr::RankRefusal::NotRussian) {
        FUZZ_CHECK(ranking.chosen == 0);
    } else {
        // The best reading, or the unchanged text close behind it, or scheme 1
        // or 10 when its MacCyrillic twin (15 or 17) is only barely ahead.
        const int top = ranking.ranked[0].scheme;
        FUZZ_CHECK(ranking.chosen == top || ranking.chosen == cyr::SCHEME_UNCHANGED ||
                   (top == 15 && ranking.chosen == 1) || (top == 17 && ranking.chosen == 10));
        FUZZ_CHECK(ranking.rival >= 0 && ranking.rival <= cyr::SCHEME_COUNT && ranking.rival != ranking.chosen);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t length = 0, highBits = 0;
    while (length < size && length < UINT32_MAX) {
        if (data[length] >= 0x80 && highBits == cyr::SAMPLE_HIGH_BIT_LIMIT) break;
        if (data[length] >= 0x80) ++highBits;
        ++length;
    }
    // Exactly as long as the sample, so that ASan catches a read outside it.
    const auto sample = std::make_unique<unsigned char[]>(length);
    std::memcpy(sample.get(), data, length);

    cyr::DetectTrace trace;
    const cyr::SchemeResult result = cyr::DetectScheme(sample.get(), length, &trace);
    FUZZ_CHECK(result >= cyr::TOO_LITTLE_EVIDENCE && result <= cyr::SCHEME_COUNT);
    FUZZ_CHECK(cyr::DetectScheme(sample.get(), length) == result);
    FUZZ_CHECK(std::memcmp(sample.get(), data, length) == 0);

    // The ordered search, step by step, gives the same counts and the same
    // first accepted scheme; the MacCyrillic partner may then replace it.
    const fuzz::SearchResult rule = fuzz::SearchByRule(sample.get(), length);
    for (int s = 1; s <= cyr::SCHEME_COUNT; ++s) {
        const cyr::SchemeTrace& t = trace.schemes[s];
        const fuzz::SchemeCounts& c = rule.counts[s];
        if (t.verdict == cyr::SchemeVerdict::NotTried || s == cyr::MacPartnerOf(trace.firstAccepted)) continue;
        FUZZ_CHECK(t.noLetters == c.noLetters && t.length == c.length && t.words == c.words);
        FUZZ_CHECK(t.score == c.score && t.hits == c.hits);
    }
    if (rule.result > 0) FUZZ_CHECK(trace.firstAccepted == rule.result);
    else FUZZ_CHECK(result == rule.result);

    // The trace tells the same story as the result.
    const int first = trace.firstAccepted;
    if (result <= 0) {
        FUZZ_CHECK(first == 0);
        for (int s = 1; s <= cyr::SCHEME_COUNT; ++s) FUZZ_CHECK(!IsTier(trace.schemes[s].verdict));
        FUZZ_CHECK((result == cyr::TOO_LITTLE_EVIDENCE) == (trace.schemes[cyr::SCHEME_COUNT].words < 4));
    } else {
        FUZZ_CHECK(first >= 1 && IsTier(trace.schemes[first].verdict));
        FUZZ_CHECK(result == first || result == cyr::MacPartnerOf(first));
        for (int s = 1; s < first; ++s) FUZZ_CHECK(!IsTier(trace.schemes[s].verdict));
        for (int s = first + 1; s <= cyr::SCHEME_COUNT; ++s)
            if (s != cyr::MacPartnerOf(first)) FUZZ_CHECK(trace.schemes[s].verdict == cyr::SchemeVerdict::NotTried);
    }

    CheckRanking(sample.get(), length);

    const auto candidate = std::make_unique<cyr::Candidate>();
    for (int s = 1; s <= cyr::SCHEME_COUNT; ++s) {
        cyr::BuildCandidate(sample.get(), length, s, *candidate);
        CheckCandidate(*candidate, highBits);
    }

    // Past the limit the candidate must still stay inside its buffer.
    std::uint32_t allHighBits = 0;
    for (std::size_t i = 0; i < size; ++i) allHighBits += data[i] >= 0x80;
    if (size > length && size <= UINT32_MAX) {
        for (int s = 1; s <= cyr::SCHEME_COUNT; ++s) {
            cyr::BuildCandidate(data, static_cast<std::uint32_t>(size), s, *candidate);
            CheckCandidate(*candidate, allHighBits);
        }
    }
    return 0;
}
