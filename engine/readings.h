// A reading recovers the bytes of a garbled text through the code page it was
// shown in (the view) and reads them as Russian in the encoding they were
// written in, once or twice. The seventeen recoding schemes are the readings
// of Windows-1251 text; the others repair what a wrong UTF-8 or Western view
// makes of Russian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "views.h"

namespace cyr {

struct Reading {
    const char* name;          // stable, for the command line: a scheme's number ("3"), else "utf8-as-cp1252"
    int scheme;                // 1..17, or 0 for a reading beyond the seventeen schemes
    int completes;             // the scheme whose repair it completes where the scheme's tables fall short, or 0
    CodePage view;             // what the text was shown through
    CodePage encoding;         // what its bytes were written in
    std::uint8_t passes;       // 2: shown so, saved as it was shown, and shown so again
    const char* description;   // short English
    const char* descriptionRu; // Windows-1251
    bool punctuation = false;  // only whole sequences of punctuation are read; every other character stays
};

// Readings 0..16 are schemes 1..17 in their order; the rest follow.
inline constexpr int READING_COUNT = 38;
extern const Reading READINGS[READING_COUNT];

// The reading of scheme 1..17.
constexpr int ReadingOfScheme(int scheme) { return scheme - 1; }
inline constexpr int READING_UNCHANGED = 3;  // scheme 4

// The reading named by a scheme number ("3") or a stable name, or -1.
int FindReading(std::string_view nameOrNumber);

}  // namespace cyr
