// Undoing quoted-printable escapes of high-bit bytes (=80..=FF); every other
// escape, soft line breaks included, stays in the text as written.
#pragma once

#include <cstddef>

namespace cyr {

// What is held back between calls: an '=' and perhaps its first digit.
struct EscapeState {
    unsigned char held[2];
    unsigned char heldCount;
};

// Appends `in` with its escapes undone to `out`, which needs room for
// length + 2 bytes; returns the number of bytes written. `out` may equal `in`
// when nothing is held from an earlier call. A text cut into pieces gives the
// same bytes as the whole text.
std::size_t UndoEscapes(EscapeState& state, const unsigned char* in, std::size_t length, unsigned char* out);

// Writes what is still held back (at most 2 bytes) at the end of the text.
std::size_t FlushEscapes(EscapeState& state, unsigned char* out);

// A whole text at once: `out` (which may equal `in`) needs room for length + 2
// bytes; returns the number of bytes written.
std::size_t UndoAllEscapes(const unsigned char* in, std::size_t length, unsigned char* out);

}  // namespace cyr
