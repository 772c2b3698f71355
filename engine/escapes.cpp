#include "escapes.h"

#include <cstring>

namespace cyr {

namespace {

constexpr int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Only escapes of bytes 0x80..0xFF are undone, so the first digit is 8..F.
constexpr bool IsHighFirstDigit(unsigned char c) { return HexValue(c) >= 8; }

}  // namespace

std::size_t UndoEscapes(EscapeState& state, const unsigned char* in, std::size_t length, unsigned char* out) {
    std::size_t written = 0;
    std::size_t i = 0;
    // Held bytes are flushed first, so with out == in writing never overtakes reading.
    while (i < length) {
        const unsigned char c = in[i];
        // A whole escape in view is undone at once, the common case in a
        // quoted-printable text, where escapes follow one another.
        if (state.heldCount == 0 && c == '=' && length - i >= 3 && IsHighFirstDigit(in[i + 1]) &&
            HexValue(in[i + 2]) >= 0) {
            out[written++] = static_cast<unsigned char>(HexValue(in[i + 1]) * 16 + HexValue(in[i + 2]));
            i += 3;
            continue;
        }
        if (state.heldCount == 0) {
            const void* equals = std::memchr(in + i, '=', length - i);
            const std::size_t plain = equals ? static_cast<std::size_t>(static_cast<const unsigned char*>(equals) - (in + i))
                                             : length - i;
            if (plain) std::memmove(out + written, in + i, plain);
            written += plain;
            i += plain;
            if (i < length) {
                state.held[0] = '=';
                state.heldCount = 1;
                ++i;
            }
            continue;
        }
        ++i;
        if (state.heldCount == 1) {
            if (IsHighFirstDigit(c)) {
                state.held[1] = c;
                state.heldCount = 2;
            } else if (c == '=') {
                out[written++] = '=';
            } else {
                out[written++] = '=';
                out[written++] = c;
                state.heldCount = 0;
            }
            continue;
        }
        const int low = HexValue(c);
        if (low >= 0) {
            out[written++] = static_cast<unsigned char>(HexValue(state.held[1]) * 16 + low);
            state.heldCount = 0;
            continue;
        }
        out[written++] = '=';
        out[written++] = state.held[1];
        if (c == '=') {
            state.heldCount = 1;
        } else {
            out[written++] = c;
            state.heldCount = 0;
        }
    }
    return written;
}

std::size_t FlushEscapes(EscapeState& state, unsigned char* out) {
    const std::size_t count = state.heldCount;
    for (std::size_t k = 0; k < count; ++k) out[k] = state.held[k];
    state.heldCount = 0;
    return count;
}

std::size_t UndoAllEscapes(const unsigned char* in, std::size_t length, unsigned char* out) {
    EscapeState state{};
    const std::size_t n = UndoEscapes(state, in, length, out);
    return n + FlushEscapes(state, out + n);
}

}  // namespace cyr
