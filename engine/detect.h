// Finds which recoding scheme turns a sample of garbled text back into Russian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "recode.h"

namespace cyr {

// A scheme 1..17, NO_SCHEME_FOUND, or TOO_LITTLE_EVIDENCE.
using SchemeResult = int;
inline constexpr SchemeResult NO_SCHEME_FOUND = 0;
inline constexpr SchemeResult TOO_LITTLE_EVIDENCE = -1;

// The most high-bit bytes a sample may hold; the candidate buffer is sized for it.
inline constexpr std::uint32_t SAMPLE_HIGH_BIT_LIMIT = 128;
inline constexpr std::size_t CANDIDATE_CAPACITY = 2 * SAMPLE_HIGH_BIT_LIMIT + 1;

// A sample recoded through one scheme and folded into lower-case CP866: letters,
// NO_LETTER, and one separator byte (below 0x80) for every run of other bytes.
struct Candidate {
    unsigned char bytes[CANDIDATE_CAPACITY];
    std::uint32_t length;     // L
    std::uint32_t noLetters;  // N
    std::uint32_t words;      // W: maximal runs of letters
};

// Builds the candidate of a sample under a scheme (counts N, L and W). Bytes
// beyond the candidate's capacity are dropped, so a sample that breaks the
// 128-byte limit cannot overrun the buffer.
void BuildCandidate(const unsigned char* sample, std::uint32_t length, int scheme, Candidate& candidate);

// Appends the closing separator after a final word.
void CloseCandidate(Candidate& candidate);

struct WordScore {
    std::uint32_t score;  // S: letters of all matches credited
    std::uint32_t hits;   // H: matches credited
};

// Scores every word of a closed candidate against the four word lists.
WordScore ScoreCandidate(const Candidate& candidate);

// The ordered search's thresholds, named once for the search and for what
// --explain says of it. A candidate is rejected when more than one byte in
// NO_LETTER_SHARE gives no letter (NO_LETTER_SHARE N > L).
inline constexpr std::uint32_t NO_LETTER_SHARE = 16;
// No scheme accepted: too little evidence when scheme 17 has fewer letter runs.
inline constexpr std::uint32_t EVIDENCE_WORDS = 4;

// How many hits a tier asks for against the word count W.
enum class HitsRule : std::uint8_t {
    AboutTwoInThree,  // H + (H + 1) / 2 > W
    MoreThanHalf,     // 2 H > W
    OnePerWord,       // H >= W
};

// An acceptance tier: scoreFactor S > L, W >= minWords, and the hits rule.
struct AcceptanceTier {
    std::uint32_t scoreFactor;
    std::uint32_t minWords;
    HitsRule hits;
};

inline constexpr AcceptanceTier ACCEPTANCE_TIERS[3] = {
    {8, 4, HitsRule::AboutTwoInThree},
    {4, 8, HitsRule::MoreThanHalf},
    {5, 0, HitsRule::OnePerWord},
};

constexpr bool TierHolds(const AcceptanceTier& tier, std::uint32_t S, std::uint32_t H, std::uint32_t W, std::uint32_t L) {
    if (!(tier.scoreFactor * S > L) || W < tier.minWords) return false;
    switch (tier.hits) {
        case HitsRule::AboutTwoInThree: return H + (H + 1) / 2 > W;
        case HitsRule::MoreThanHalf: return 2 * H > W;
        case HitsRule::OnePerWord: return H >= W;
    }
    return false;
}

// The hits rule as --explain prints it.
constexpr const char* HitsRuleText(HitsRule rule) {
    switch (rule) {
        case HitsRule::AboutTwoInThree: return "H + (H + 1) / 2 > W";
        case HitsRule::MoreThanHalf: return "2 H > W";
        case HitsRule::OnePerWord: return "H >= W";
    }
    return "";
}

// Why a scheme was or was not taken, for --explain and the tests.
enum class SchemeVerdict : std::uint8_t {
    NotTried,
    NoLetters,        // W is 0
    TooManyNoLetters, // 16 N > L
    NoTier,
    Tier1,  // ACCEPTANCE_TIERS[0] holds, and so on
    Tier2,
    Tier3,
};

struct SchemeTrace {
    std::uint32_t noLetters, length, words, score, hits;
    SchemeVerdict verdict;
};

struct DetectTrace {
    SchemeTrace schemes[SCHEME_COUNT + 1];  // index 0 unused
    int firstAccepted;          // the scheme the ordered search accepted, or 0
    int macPartner;             // MacCyrillic partner that was weighed, or 0
    std::uint32_t capitalEvidence, counterEvidence;
};

// Tries schemes 1..17 in order on a sample of at most 128 high-bit bytes and
// returns the first one that reads as Russian. When that is 1, 4 or 10, the
// MacCyrillic scheme giving the same small letters (15, 14 or 17) replaces it
// if the sample's capitals are better explained by it. The trace is optional.
SchemeResult DetectScheme(const unsigned char* sample, std::uint32_t length, DetectTrace* trace = nullptr);

}  // namespace cyr
