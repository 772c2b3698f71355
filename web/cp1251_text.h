// Unicode text of the page turned into the Windows-1251 bytes the engine works
// on, and back, as the command line's utf-8 mode does. A character that
// Windows-1251 cannot hold is carried through: it stands in the bytes as
// PASSED_THROUGH (a separator for detection, which no scheme and no escape
// ever changes) and comes back in its place.
#pragma once

#include <cstddef>
#include <vector>

namespace cyr::web {

inline constexpr unsigned char PASSED_THROUGH = 0x1A;

struct Cp1251Text {
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> passed;  // the UTF-8 of each PASSED_THROUGH byte, in order
};

// `utf8` must be valid UTF-8, as the browser's encoder always gives.
void FromUtf8(const unsigned char* utf8, std::size_t length, Cp1251Text& text);

// The UTF-8 form of the first `length` bytes of `text`.
void ToUtf8(const Cp1251Text& text, std::size_t length, std::vector<unsigned char>& utf8);

}  // namespace cyr::web
