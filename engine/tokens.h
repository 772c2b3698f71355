// The text as the repair sees it: a sequence of tokens, each a Unicode code
// point or a raw byte of input that is not valid UTF-8 (kept so that it
// comes out again as it went in).
#pragma once

#include <cstddef>
#include <cstdint>

namespace cyr {

using Token = char32_t;

inline constexpr Token RAW_BYTE_BASE = 0x110000;

constexpr bool IsRawByte(Token t) { return t >= RAW_BYTE_BASE; }
constexpr Token RawByte(unsigned char b) { return RAW_BYTE_BASE + b; }

// A token that an encoded-word gave carries this bit: it is already its
// declared charset's text, so the decision and the reading keep it apart.
inline constexpr Token ENCODED_WORD_BIT = 0x800000;

constexpr bool FromEncodedWord(Token t) { return (t & ENCODED_WORD_BIT) != 0; }
constexpr Token WithoutMark(Token t) { return t & ~ENCODED_WORD_BIT; }

// Splits UTF-8 given in pieces into tokens. A piece may end inside a character,
// which is then held until the next piece or Finish.
struct TokenReader {
    unsigned char held[4];
    std::uint8_t heldCount = 0;

    // Writes at most length + 4 tokens to `out`; returns how many.
    std::size_t Read(const unsigned char* in, std::size_t length, Token* out);
    // What is held at the end of the text comes out as raw bytes.
    std::size_t Finish(Token* out);
};

// Writes the UTF-8 of a token (a raw byte as itself); returns 1..4.
std::size_t WriteToken(Token t, unsigned char* out);

}  // namespace cyr
