// The sample lines the accuracy benchmark's programs read: bytes in hex.
#pragma once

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

}  // namespace cyr_bench
