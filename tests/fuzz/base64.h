// Base64 as MIME writes it, '=' padded, for the encoded-words the fuzz targets make.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

inline std::string Base64(const unsigned char* b, std::size_t n) {
    static const char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < n; i += 3) {
        const std::uint32_t v = std::uint32_t{b[i]} << 16 | (i + 1 < n ? b[i + 1] << 8 : 0) | (i + 2 < n ? b[i + 2] : 0);
        out += DIGITS[v >> 18];
        out += DIGITS[(v >> 12) & 63];
        out += i + 1 < n ? DIGITS[(v >> 6) & 63] : '=';
        out += i + 2 < n ? DIGITS[v & 63] : '=';
    }
    return out;
}

}  // namespace fuzz
