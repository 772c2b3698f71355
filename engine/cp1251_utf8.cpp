#include "cp1251_utf8.h"

#include <cstring>

namespace cyr {

std::size_t Cp1251ToUtf8(const unsigned char* in, std::size_t length, unsigned char* out) {
    unsigned char* const start = out;
    std::size_t i = 0;
    while (i < length) {
        std::size_t ascii = i;
        while (ascii < length && in[ascii] < 0x80) ++ascii;
        std::memcpy(out, in + i, ascii - i);
        out += ascii - i;
        for (i = ascii; i < length && in[i] >= 0x80; ++i) {
            const detail::Utf8Of& u = detail::UTF8_OF_CP1251[in[i]];
            out[0] = u.bytes[0];
            out[1] = u.bytes[1];
            out[2] = u.bytes[2];
            out += u.length;
        }
    }
    return static_cast<std::size_t>(out - start);
}

}  // namespace cyr
