// The decode core: undo escapes, cut a sample, detect the scheme, apply it.
// It shows nothing; a refusal comes back as a kind whose caption and text,
// in Windows-1251, are kept below for the front ends to show.
#pragma once

#include <cstddef>
#include <cstdint>

#include "detect.h"
#include "refusal.h"

namespace cyr {

// The most bytes a text may hold, and the size of the buffer holding it.
inline constexpr std::size_t TEXT_CAPACITY = 32767;
inline constexpr std::size_t TEXT_BUFFER_SIZE = TEXT_CAPACITY + 1;

struct RefusalMessage {
    const char* caption;  // Windows-1251
    const char* text;     // Windows-1251
};

// The caption and text shown for a refusal (None has empty texts).
RefusalMessage MessageFor(Refusal refusal);

struct DecodeOutcome {
    Refusal refusal;
    int scheme;  // 1..17 when refusal is None
};

// A sample is refused with too few letters when its words have fewer than
// LETTERS_A_WORD letters on average (3 W > letters), or when fewer than one
// byte in BYTES_A_LETTER is a letter (BYTES_A_LETTER letters < its length).
inline constexpr std::uint32_t LETTERS_A_WORD = 3;
inline constexpr std::uint32_t BYTES_A_LETTER = 8;

// The sample and its three counts.
struct Sample {
    std::size_t start, length;
    std::uint32_t highBits, letters, wordEnds;
};

// Cuts the sample of a text whose escapes are undone. `textLength` counts the
// terminating zero. `text` may also be a prefix of such a text, provided that
// it reaches at least one byte past the 128th high-bit byte from the first;
// the result is then the same as for the whole text.
Sample CutSample(const unsigned char* text, std::size_t textLength);

// The front of every detector: refuses an empty text or one with too few
// letters, or gives the sample to detect on, its end moved to a word boundary.
// Without `threeLettersAWord` a sample of short words is not refused for them
// (the ranking weighs the evidence of short words itself).
Refusal PrepareSample(const unsigned char* text, std::size_t textLength, Sample& sample, bool threeLettersAWord = true);
// The same on `sample` as CutSample gave it for this text.
Refusal PrepareCut(const unsigned char* text, std::size_t textLength, Sample& sample, bool threeLettersAWord = true);

// Decides on a text whose escapes are undone (the same prefix rule as
// CutSample): the refusal, or the scheme to apply. The trace is optional.
DecodeOutcome ChooseScheme(const unsigned char* text, std::size_t textLength, DetectTrace* trace = nullptr);
// The same on `cut`, the sample CutSample gave for this text.
DecodeOutcome ChooseScheme(const unsigned char* text, std::size_t textLength, Sample cut, DetectTrace* trace);

// Decodes a zero-terminated Windows-1251 text of at most 32767 bytes in place,
// as the Decode command does. On a refusal the text is left exactly as it was.
DecodeOutcome DecodeInPlace(char* text);

// The second half of that: undoes the escapes of the text and applies a scheme.
void ApplyToBuffer(char* text, int scheme);

}  // namespace cyr
