// One reading applied token by token: each token is turned back into the byte
// its view shows it as, and the bytes are read in the reading's encoding.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lost_letters.h"
#include "readings.h"
#include "tokens.h"

namespace cyr {

// One pass of a reading; a reading shown twice has two, the first feeding the second.
struct ReadingPass {
    CodePage view;
    CodePage encoding;
    int scheme;                 // 1..17 for the schemes, else 0
    bool punctuation;           // only whole sequences of punctuation are read
    int completes;              // the scheme whose letters it keeps, or 0
    bool lossy;                 // the view lost bytes: a letter may lack its last one
    unsigned char bytes[4];     // a UTF-8 sequence begun
    Token shown[4];             // the tokens it was recovered from
    std::uint8_t count = 0, need = 0;
    std::uint8_t missing = 0;     // bytes of it shown as lost, under a lossy reading
    std::uint32_t sequences = 0;  // UTF-8 sequences of two bytes or more read
    std::uint32_t broken = 0;     // sequences that turned out not to be UTF-8
    std::uint32_t foreign = 0;    // characters the view does not show, passed through
    std::uint32_t lost = 0;       // sequences that lost their last byte
    std::uint32_t c1Ends = 0;     // sequences read whose last byte is 0x80..0x9F
};

// The most tokens one token can become: through two passes, or a word of
// lost letters released.
inline constexpr std::size_t PASS_OUTPUT_MAX = LOST_WORD_MAX + 8;

struct ReadingState {
    ReadingPass passes[2];
    int passCount;
    LostLetters letters;  // under a lossy reading
};

// Whether the reading holds tokens back.
inline bool Holds(const ReadingState& s) { return s.passes[0].count > 0 || s.letters.count > 0; }

void StartReading(ReadingState& state, int reading);

// The byte behind a token in a pass's view, or -1; `inSequence` when a UTF-8
// character has begun. A UTF-8 reading through Windows-1251 also takes the
// replacement character, and a question mark inside a character begun, for
// 0x98, the one byte that code page cannot show (the second of И): a mail
// reader or a conversion puts them in its place. A lossy reading takes them,
// and a missing last byte, as a byte lost.
inline constexpr int LOST_BYTE = 0x100;
int ByteBehind(const ReadingPass& pass, Token t, bool inSequence);

// Reads one token; writes what it becomes (at most PASS_OUTPUT_MAX tokens).
std::size_t ReadToken(ReadingState& state, Token t, Token* out);

// Whether the reading is one pass that reads each token by the byte behind it
// alone (not lossy, not punctuation): then ReadBehind reads it as ReadToken
// does, given the byte ByteBehind gives for the token, looked up once.
bool ReadsByteByByte(const ReadingState& state);
std::size_t ReadBehind(ReadingState& state, Token t, int byte, Token* out);

// At the end of the text: what is held back.
std::size_t FinishReading(ReadingState& state, Token* out);

// The sequences of punctuation a punctuation reading finds in a text, and the
// characters they take.
struct Punctuation {
    std::uint32_t sequences = 0;
    std::size_t shown = 0;
};
Punctuation PunctuationFound(int reading, const Token* text, std::size_t count);

}  // namespace cyr
