// A second detector: every one of the seventeen schemes is scored by how well
// its candidate reads as Russian, and the schemes are ranked. Unlike the
// Decode command's detector, which takes the first scheme that passes, it
// compares them all, so a better reading wins over a lower number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decode.h"

namespace cyr {

// The scores and the verdict are in quarter bits: how much likelier the
// candidate is as Russian than as letters drawn at random.
struct SchemeRank {
    int scheme;
    std::int32_t score;
    std::int32_t margin;           // over the next scheme in the ranking; 0 for the last
    std::uint32_t events;          // letters and word ends weighed by the letter model
    std::uint32_t cost;            // their cost in bits under the letter model
    std::uint32_t noLetters;       // N of the candidate
    std::uint32_t attached;        // NO_LETTER bytes inside a word, as garbled capitals leave them
    std::uint32_t wordScore;       // S of the candidate against the word lists
    std::uint32_t innerCapitals;   // capitals right after a small letter
    std::uint32_t capitalRuns;     // capitals right after a capital
};

enum class RankRefusal : std::uint8_t {
    None,
    TooLittleEvidence,  // the best reading is not clearly ahead of a different one
    NotRussian,         // no scheme reads as Russian
};

struct Ranking {
    SchemeRank ranked[SCHEME_COUNT];  // best first
    int chosen;         // the scheme the verdict names (also set on TooLittleEvidence), or 0
    int rival;          // the best-ranked scheme whose output differs from the chosen one's, or 0
    std::int32_t lead;  // the chosen scheme's score over the rival's
    RankRefusal refusal;
};

// The verdict. Scheme 4 (no change) is chosen whenever its score is within
// UNCHANGED_TOLERANCE (6 bits) of the best: a text that may be right is left
// as it is. Any other scheme must lead the best reading whose output differs
// from its own by at least REQUIRED_LEAD (2 bits), or the ranking refuses with
// too little evidence; but a MacCyrillic scheme that leads its twin (MAC_TWINS),
// which reads the small letters alike, by less than that gives way to
// it, and the partner's lead is taken over the other readings. A chosen reading
// that falls short of random letters by more than its lead, or whose letters
// cost more than 8 bits each on average, is refused as no Russian.
inline constexpr std::int32_t UNCHANGED_TOLERANCE = 24;
inline constexpr std::int32_t REQUIRED_LEAD = 8;

// Ranks the schemes on a sample of at most 128 high-bit bytes (the same sample
// that DetectScheme takes) and gives the verdict.
Ranking RankSchemes(const unsigned char* sample, std::uint32_t length);

// Scores a sample of Windows-1251 text as it stands, as the ranking scores a
// scheme's candidate, word lists included; `keptAsItIs` when it is the text
// itself rather than a repair of it (its own dashes and quotes then cost less).
// The scheme of the result is 0.
SchemeRank ScoreStretch(const unsigned char* sample, std::uint32_t length, bool keptAsItIs);

// Whether a scored reading has letters at all, and not too costly on average
// (more than 8 bits each is no Russian, however far ahead).
bool LettersLikeRussian(const SchemeRank& r);

// Whether ScoreStretch scores a sample above zero with letters like Russian;
// the word lists, which only add to a score, are looked at only where the
// letters alone leave it open.
bool StretchReadsAsRussian(const unsigned char* sample, std::uint32_t length, bool keptAsItIs);

// The score without the word lists' part.
std::int32_t WithoutWords(const SchemeRank& r);

// ChooseScheme with the ranking in place of DetectScheme: the same front, but
// for its refusal of words shorter than three letters on average, which the
// ranking judges by its lead instead; the ranking's refusals come back as
// TooLittleEvidence and NoSchemeFound. The ranking is optional; on a refusal
// of the front it is left untouched.
DecodeOutcome ChooseSchemeRanked(const unsigned char* text, std::size_t textLength, Ranking* ranking = nullptr);
// The same on a sample the front has already prepared (without its refusal
// of short words) from `text`.
DecodeOutcome ChooseSchemeRanked(const unsigned char* text, const Sample& sample, Ranking* ranking);

}  // namespace cyr
