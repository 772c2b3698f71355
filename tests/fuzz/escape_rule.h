// The escape rule as the Decode command states it, byte by byte, written
// apart from the engine's streaming code so that the two can be compared:
// after each byte appended to the working copy, its last three bytes are
// tested for '=', a digit 8..F and any hexadecimal digit.
#pragma once

#include <cstddef>
#include <vector>

namespace fuzz {

inline int HexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Appends `text` with its escapes undone to `work`; returns the escapes undone.
inline std::size_t AppendUndoingEscapes(std::vector<unsigned char>& work, const unsigned char* text, std::size_t length) {
    const std::size_t start = work.size();
    std::size_t escapes = 0;
    for (std::size_t i = 0; i < length; ++i) {
        work.push_back(text[i]);
        const std::size_t n = work.size();
        if (n - start < 3 || work[n - 3] != '=') continue;
        const int high = HexDigit(work[n - 2]), low = HexDigit(work[n - 1]);
        if (high < 8 || low < 0) continue;
        work.resize(n - 3);
        work.push_back(static_cast<unsigned char>(high * 16 + low));
        ++escapes;
    }
    return escapes;
}

}  // namespace fuzz
