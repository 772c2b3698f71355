// Mail transfer encodings undone token by token: quoted-printable escapes
// (of high-bit bytes only, as the Decode command does, or all of them with
// soft line breaks removed) and MIME encoded-words. An escape gives a byte,
// which stands in the text as the Windows-1251 character the edit box shows
// for it; an encoded-word gives the text its charset declares.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tokens.h"

namespace cyr {

// Mail transfer encodings undone before a reading, as bits.
enum Transfer : std::uint8_t {
    TRANSFER_HIGH_ESCAPES = 1,     // =80..=FF only, as the Decode command does (its ordered search alone)
    TRANSFER_QUOTED_PRINTABLE = 2, // every escape, and soft line breaks removed
    TRANSFER_ENCODED_WORDS = 4,    // =?charset?B|Q?...?= decoded with their charset
};

// The longest encoded-word taken; a longer one is left as it is.
inline constexpr std::size_t ENCODED_WORD_MAX = 256;
// The most white space held between two encoded-words, which is dropped.
inline constexpr std::size_t ENCODED_WORD_GAP_MAX = 64;
inline constexpr std::size_t TRANSFER_HOLD = ENCODED_WORD_MAX + ENCODED_WORD_GAP_MAX;
// The most tokens one token can release.
inline constexpr std::size_t TRANSFER_OUTPUT_MAX = 4 * TRANSFER_HOLD;

struct TransferState {
    std::uint8_t transfer = 0;  // Transfer bits
    Token pending[TRANSFER_HOLD];
    std::size_t pendingCount = 0;
    bool afterEncodedWord = false;
    bool afterEquals = false;  // the last token taken was '='
    // The bytes of a run of encoded-words in one charset, decoded together so
    // that a character split between two of them comes out whole.
    unsigned char runBytes[2 * ENCODED_WORD_MAX];
    std::size_t runCount = 0;
    int runCharset = -1;  // the CodePage of the run, as a number, or -1
    TokenReader runReader;  // a UTF-8 character may go on past a full run
};

// What an encoded-word gave comes out marked (ENCODED_WORD_BIT).
void StartTransfer(TransferState& state, std::uint8_t transfer);
std::size_t TransferToken(TransferState& state, Token t, Token* out);
std::size_t FinishTransfer(TransferState& state, Token* out);

// Whether the stage holds nothing, so that a token other than '=' may pass it
// by (the last token it took was then no '=').
inline bool TransferIdle(const TransferState& state) { return state.pendingCount == 0 && !state.afterEncodedWord; }

// Which transfer encodings a stretch of text shows: a valid encoded-word
// (TRANSFER_ENCODED_WORDS), and a soft line break or two escapes of high-bit
// bytes in a row (TRANSFER_QUOTED_PRINTABLE).
std::uint8_t FindTransfers(const Token* text, std::size_t count);

}  // namespace cyr
