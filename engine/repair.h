// The one decision every front end makes, and the repair it leads to.
//
// The text is taken as UTF-8 (a Windows-1251 buffer is converted first). Its
// mail transfer encodings are undone (MIME encoded-words, quoted-printable);
// then the ordered search of the Decode command decides, and the ranking of
// every reading overrules it only where it is plainly wrong: where it refuses
// or changes a text the ranking clearly keeps, or where its result does not
// read as Russian and another reading clearly does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decode.h"
#include "garbling.h"
#include "rank.h"
#include "readings.h"
#include "repair_outcome.h"
#include "tokens.h"
#include "transfer.h"

namespace cyr {


// The stretch of a text that the decision reads: from the token before the
// first one that is not plain (a character above U+007F, an '=' that may start
// an escape or an encoded-word, a byte that is not UTF-8) on, this many
// tokens. A plain start is only counted, so a text of any length is decided
// in fixed memory; and a window that fills up with next to no letters above
// U+007F is started again further on, so that a stray mark far ahead of the
// text (a ✓ in a greeting, an '=' in a first line) does not hide it.
inline constexpr std::size_t WINDOW_TOKENS = 16384;
inline constexpr std::uint32_t WINDOW_EVIDENCE = 16;
// The bytes a window reads into tokens at a time.
inline constexpr std::size_t WINDOW_PIECE = 4096;

struct DecisionWindow {
    Token tokens[WINDOW_TOKENS];
    std::size_t count = 0;
    std::uint64_t skipped = 0;  // tokens before tokens[0]
    bool started = false;
    std::uint32_t evidence = 0;  // letters above U+007F and escapes of high-bit bytes in the window
    bool afterEquals = false;
    // The signs of every token fed, for a text that holds nothing above
    // U+007F: counted only when a decision asks for them (Signs), since most
    // windows of a letter's blocks are never decided.
    SevenBitSigns sevenBit;
    std::size_t signsCounted = 0;  // of tokens[0, count), those sevenBit has seen
    TokenReader reader;
    // Only whether the window fills is still asked, not what it holds: once
    // it has its evidence, the tokens are counted and no longer kept.
    bool fillOnly = false;

    // Takes the next piece of the text; true once the window is full, when
    // the rest of the text can no longer change the decision.
    bool Feed(const unsigned char* utf8, std::size_t length);
    // The same for tokens read elsewhere (`reader` is then not used).
    bool Take(const Token* read, std::size_t n);
    bool Full() const { return count == WINDOW_TOKENS; }
    // The signs of every token fed so far.
    const SevenBitSigns& Signs();
    // Empties the window for another text; its tokens need no clearing.
    void Restart();
};

struct RepairTrace;  // repair_trace.h

// Decides on what the window holds; `atEnd` says the whole text was fed.
RepairOutcome Decide(DecisionWindow& window, bool atEnd, Method method, RepairTrace* trace = nullptr);

// Decides on a whole UTF-8 text (or on a prefix of it, `atEnd` false).
RepairOutcome DecideText(const unsigned char* utf8, std::size_t length, bool atEnd, Method method,
                         RepairTrace* trace = nullptr);

// Applies an outcome to a UTF-8 text given in pieces that may end anywhere,
// writing UTF-8. A character that the reading's view does not hold passes
// through unchanged, and so do bytes that are not valid UTF-8.
struct RepairStream {
    explicit RepairStream(const RepairOutcome& outcome);
    ~RepairStream();
    RepairStream(const RepairStream&) = delete;
    RepairStream& operator=(const RepairStream&) = delete;

    // Writes the repair of `length` more bytes to `out`, which needs room for
    // RepairRoom(length) bytes; returns the bytes written.
    std::size_t Feed(const unsigned char* in, std::size_t length, unsigned char* out);
    // At the end of the text: writes what is held back (at most RepairRoom(0) bytes).
    std::size_t Finish(unsigned char* out);
    // Starts another text, repaired the same way, without making the reading's tables again.
    void Restart();
    const RepairOutcome& Outcome() const;

    struct State;  // the stages a token goes through

private:
    State* state_;
};

// The whole text at once; `out` needs room for RepairRoom(length) bytes.
std::size_t RepairText(const RepairOutcome& outcome, const unsigned char* utf8, std::size_t length,
                       unsigned char* out);

// Whether an outcome is one of the seventeen schemes with only the escapes of
// high-bit bytes undone: the Decode command's own kind of repair, which a
// Windows-1251 buffer takes in place.
inline bool AppliesInPlace(const RepairOutcome& o) {
    return o.refusal == Refusal::None && READINGS[o.reading].scheme != 0 && o.transfer == TRANSFER_HIGH_ESCAPES;
}

// The Decode command on its Windows-1251 buffer (zero-terminated, at most
// TEXT_CAPACITY bytes): the decision; an outcome that AppliesInPlace is
// applied to the buffer exactly as DecodeInPlace does, any other repair leaves
// the buffer as it was and is written to `utf8Out` as zero-terminated UTF-8
// (room for RepairRoom(TEXT_BUFFER_SIZE) bytes); a kept text or a refusal
// leaves both as they were.
RepairOutcome DecodeBuffer(char* text, Method method, unsigned char* utf8Out);

}  // namespace cyr
