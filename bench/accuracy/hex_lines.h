// The sample lines the accuracy benchmark's programs read: bytes in hex.
#pragma once

#include <string>
#include <vector>

namespace cyr_bench {

using Bytes = std::vector<unsigned char>;

// Reads the hex digits from p to end into `out`; false on an odd count.
inline bool ParseHex(const char* p, const char* end, Bytes& out) {
    out.clear();
    auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (; p + 1 < end; p += 2) out.push_back(static_cast<unsigned char>(digit(p[0]) * 16 + digit(p[1])));
    return p == end;
}

// A line "GARBLED EXPECTED" (its line end included) into its two texts;
// false when it is not one.
inline bool ParseSampleLine(std::string line, Bytes& text, Bytes& expected) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    const std::size_t space = line.find(' ');
    return space != std::string::npos && ParseHex(line.data(), line.data() + space, text) &&
           ParseHex(line.data() + space + 1, line.data() + line.size(), expected);
}

}  // namespace cyr_bench
