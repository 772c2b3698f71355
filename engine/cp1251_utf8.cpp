#include "cp1251_utf8.h"

#include <cstdint>
#include <cstring>

namespace cyr {

std::size_t BytesToUtf8(const Utf8Table& table, const unsigned char* in, std::size_t length, unsigned char* out) {
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
    unsigned char* const start = out;
    std::size_t i = 0;
    while (i < length) {
        // ASCII eight bytes at a time, the rest byte by byte through the table.
        std::uint64_t word = HIGH_BITS;
        if (length - i >= 8) std::memcpy(&word, in + i, 8);
        if ((word & HIGH_BITS) == 0) {
            std::memcpy(out, &word, 8);
            out += 8;
            i += 8;
            continue;
        }
        for (const std::size_t end = length - i >= 8 ? i + 8 : length; i < end; ++i) {
            const detail::Utf8Of& u = table[in[i]];
            std::memcpy(out, u.bytes, 3);
            out += u.length;
        }
    }
    return static_cast<std::size_t>(out - start);
}

std::size_t Cp1251ToUtf8(const unsigned char* in, std::size_t length, unsigned char* out) {
    return BytesToUtf8(detail::UTF8_OF_CP1251, in, length, out);
}

}  // namespace cyr
