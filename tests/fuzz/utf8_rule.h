// UTF-8 as Unicode tabulates it, written apart from the engine's reader.
#pragma once

#include <cstddef>
#include <vector>

namespace fuzz {

// The well-formed UTF-8 sequences as Unicode tabulates them (no overlong
// forms, no surrogates, nothing above U+10FFFF): the length of the one at
// `at`, or 0 when it is ill-formed or cut off.
inline std::size_t WellFormedLength(const std::vector<unsigned char>& in, std::size_t at, char32_t& cp) {
    const unsigned char b = in[at];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) length = 2;
    else if (b == 0xE0) length = 3, low = 0xA0;
    else if (b == 0xED) length = 3, high = 0x9F;
    else if (b >= 0xE1 && b <= 0xEF) length = 3;
    else if (b == 0xF0) length = 4, low = 0x90;
    else if (b == 0xF4) length = 4, high = 0x8F;
    else if (b >= 0xF1 && b <= 0xF3) length = 4;
    else return 0;
    if (at + length > in.size()) return 0;
    if (in[at + 1] < low || in[at + 1] > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (in[at + k] < 0x80 || in[at + k] > 0xBF) return 0;
    cp = b & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (in[at + k] & 0x3F);
    return length;
}

// Whether every byte belongs to a well-formed sequence.
inline bool IsWellFormed(const std::vector<unsigned char>& in) {
    char32_t cp;
    for (std::size_t at = 0; at < in.size();) {
        const std::size_t length = WellFormedLength(in, at, cp);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

}  // namespace fuzz
