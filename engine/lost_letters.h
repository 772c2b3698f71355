// Letters whose last UTF-8 byte a Western view lost (dropped, or shown as '?'
// or U+FFFD): each is restored where the letter model of Russian leaves only
// one candidate in its word, else kept as U+FFFD, never a wrong letter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tokens.h"
#include "views.h"

namespace cyr {

// A letter that lost its last byte, carrying the bytes before it: a lead byte,
// and the second byte of a three-byte character (0 for a two-byte one). It
// never leaves the reading.
inline constexpr Token LOST_BASE = RAW_BYTE_BASE + 0x100;
constexpr Token LostLetter(unsigned char lead, unsigned char second) { return LOST_BASE + (lead << 8 | second); }
constexpr bool IsLostLetter(Token t) { return t >= LOST_BASE && t < LOST_BASE + 0x10000; }

// Words are held while they are Cyrillic letters and lost ones, this long at most.
inline constexpr std::size_t LOST_WORD_MAX = 32;

struct LostLetters {
    CodePage view;
    Token word[LOST_WORD_MAX];
    std::uint8_t count = 0;
    bool hasLost = false;
    bool guess = false;  // the likeliest letter even where it is not clear, to score the reading by
};

// The bytes a view has no character for, which a program showing it loses:
// those it shows as the C1 control of their own number.
bool ViewLoses(CodePage view, unsigned char byte);
// How many of the bytes 0x80..0x9F it loses.
std::uint32_t LostByteCount(CodePage view);

// Takes one token of the reading; writes what is released (at most
// LOST_WORD_MAX + 1 tokens).
std::size_t TakeLetter(LostLetters& letters, Token t, Token* out);

// At the end of the text: the word held.
std::size_t FinishLetters(LostLetters& letters, Token* out);

}  // namespace cyr
