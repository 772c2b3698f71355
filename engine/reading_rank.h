// The ranking of the readings beyond the seventeen schemes against the
// schemes' own choice, all scored alike as Russian text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decode.h"
#include "rank.h"
#include "repair_trace.h"
#include "tokens.h"

namespace cyr {

// The stretch of the text the readings are ranked on: from its first
// character above U+007F on.
struct Stretch {
    const Token* tokens;
    std::size_t count;
    bool whole;  // it runs to the end of the text
};

// At most `most` tokens of it: the stretch as it would be cut there, read no further.
Stretch StretchOf(const Token* text, std::size_t count, bool atEnd, std::size_t most = SIZE_MAX);

// The Windows-1251 form of the text that the ordered search and the scheme
// ranking read: from one byte before its first high-bit byte, zero-terminated
// when it is whole. A sample ends within 128 high-bit bytes or is refused
// within eight bytes a letter, so this much decides as the whole text would.
inline constexpr std::size_t ORDERED_REACH = 8 * SAMPLE_HIGH_BIT_LIMIT + 2;
struct SchemeForm {
    unsigned char bytes[ORDERED_REACH + 1];
    std::size_t length = 0;
};

// The ranking's verdict over every reading.
struct RankingResult {
    int reading = -1;
    Refusal refusal = Refusal::NoSchemeFound;
};

// Ranks the schemes on their form of the text (where `schemesApply`) and the
// readings beyond them on the stretch, filling the trace.
RankingResult RankReadings(const Stretch& stretch, const SchemeForm& form, const Sample& cut, bool schemesApply,
                           RepairTrace& trace);

// A score below every real one, for a repair that gives nothing to score.
inline constexpr std::int32_t NO_SCORE = INT32_MIN / 4;

// A scheme's repair of the stretch scored as the readings beyond the schemes
// are, so that the two compare (without the word lists' part); `buffer` has
// room for a byte a token of the stretch and one more.
std::int32_t SchemeRepairScore(int scheme, const Stretch& stretch, unsigned char* buffer);

// Whether a scheme's repair of its sample leaves a Latin text: too few
// Cyrillic letters, in words too short or shared with Latin letters.
bool SchemeLeavesLatin(int scheme, const unsigned char* sample, std::size_t length);

// A reading made ready for the many stretches it is tried on: where it is one
// 8-bit pass, what it makes of each character below U+0500 (Latin, Greek and
// Cyrillic, which the views show letters as) is looked up, in the form the
// scoring reads; where it is one UTF-8 pass, the byte its view shows each such
// character as.
inline constexpr Token LOOKED_UP_END = 0x500;
// A character whose byte depends on what came before it (a mark of a lost byte).
inline constexpr std::int16_t BEHIND_VARIES = -2;
struct PreparedReading {
    int reading;
    bool lookUp;
    bool byteByByte;  // `behind` holds the bytes
    unsigned char scored[LOOKED_UP_END];
    bool foreign[LOOKED_UP_END];  // its view does not show the character
    std::int16_t behind[LOOKED_UP_END];
};
void PrepareReading(int reading, PreparedReading& prepared);

// Whether a reading's repair of the stretch reads as Russian: scored as the
// ranking scores, better than random letters and no letter too costly.
bool ReadsAsRussian(const PreparedReading& reading, const Stretch& stretch);

}  // namespace cyr
