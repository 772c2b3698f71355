// The 8-bit code pages that garbled text is shown through (views) or that
// Russian was written in, and UTF-8.
#pragma once

#include <cstdint>

namespace cyr {

enum class CodePage : std::uint8_t {
    Cp1251,
    Cp1252,
    Latin1,
    Koi8r,
    Cp866,
    Cp437,
    MacCyrillic,
    MacRoman,
    Iso88595,
    Utf8,
};

inline constexpr int CODE_PAGE_COUNT = 10;

// The code points of bytes 0x80..0xFF; nullptr for UTF-8.
const char16_t* HighHalf(CodePage page);

// The byte that shows as `codePoint` in an 8-bit view, or -1 when the view has
// no such character. ASCII is itself everywhere.
int ViewByte(CodePage view, char32_t codePoint);

// Whether any 8-bit view shows the character: what none shows (emoji, CJK,
// most symbols) cannot be a garbled byte, only a character of its own.
bool InAnyView(char32_t codePoint);

// The code page's usual name ("Windows-1251", "KOI8-R", ...).
const char* CodePageName(CodePage page);

}  // namespace cyr
