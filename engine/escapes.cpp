#include "escapes.h"

#include <cstring>

namespace cyr {

std::size_t UndoEscapes(EscapeState& state, const unsigned char* in, std::size_t length, unsigned char* out) {
    std::size_t written = 0;
    std::size_t i = 0;
    std::size_t size = 0;
    int byte = 0;
    // An escape begun in an earlier piece, completed by the first bytes of this one.
    while (state.heldCount > 0 && i < length) {
        state.held[state.heldCount++] = in[i++];
        const EscapeKind kind = ParseEscape(state.held, state.heldCount, HIGH_ESCAPES, false, size, byte);
        if (kind == EscapeKind::Open) continue;
        if (kind == EscapeKind::Byte) {
            out[written++] = static_cast<unsigned char>(byte);
        } else {
            // Its '=' and a first digit are text; the byte that ended it is read again.
            for (std::size_t k = 0; k + 1 < state.heldCount; ++k) out[written++] = state.held[k];
            --i;
        }
        state.heldCount = 0;
    }
    // Held bytes are flushed first, so with out == in writing never overtakes reading.
    while (i < length) {
        const void* equals = std::memchr(in + i, '=', length - i);
        const std::size_t plain = equals ? static_cast<std::size_t>(static_cast<const unsigned char*>(equals) - (in + i))
                                         : length - i;
        if (plain) std::memmove(out + written, in + i, plain);
        written += plain;
        i += plain;
        if (i == length) break;
        switch (ParseEscape(in + i, length - i, HIGH_ESCAPES, false, size, byte)) {
            case EscapeKind::Byte:
                out[written++] = static_cast<unsigned char>(byte);
                i += size;
                break;
            case EscapeKind::Open:
                for (; i < length; ++i) state.held[state.heldCount++] = in[i];
                break;
            default:
                out[written++] = '=';
                ++i;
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
