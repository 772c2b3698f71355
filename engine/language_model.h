// A letter-trigram model of Russian: the cost, in whole bits, of each letter
// or word end after the two symbols before it. Built by
// tools/make_language_model.py from Russian text that Debian ships.
#pragma once

#include <cstdint>

namespace cyr {

// Symbols: the 32 small letters а..я (ё counts as е) in their order, 0..31,
// and the word boundary.
inline constexpr int LM_BOUNDARY = 32;
inline constexpr int LM_SYMBOLS = 33;
inline constexpr int LM_MAX_COST = 15;

extern const unsigned char TRIGRAM_COSTS[(LM_SYMBOLS * LM_SYMBOLS * LM_SYMBOLS + 1) / 2];

// The cost of symbol c after symbols a and b.
inline std::uint32_t TrigramCost(int a, int b, int c) {
    const int index = (a * LM_SYMBOLS + b) * LM_SYMBOLS + c;
    return (TRIGRAM_COSTS[index >> 1] >> ((index & 1) * 4)) & 0x0F;
}

}  // namespace cyr
