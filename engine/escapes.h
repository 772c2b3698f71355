// Quoted-printable escapes, the one decoder of them: how the text at an '='
// stands, for bytes, characters and tokens alike, and a stream that undoes
// the escapes of high-bit bytes (=80..=FF) only, as the Decode command does,
// every other escape, soft line breaks included, staying as written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cyr {

template <typename Char>
constexpr int HexValue(Char c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    return -1;
}

// Which escapes are undone.
struct EscapeRule {
    bool all;               // every escape and soft line breaks; else those of high-bit bytes only
    bool breakAtEnd;        // an '=' (after blanks) that ends the text is a soft line break
    std::size_t blankReach; // a soft line break's blanks end before this offset from its '='
};

inline constexpr EscapeRule HIGH_ESCAPES{false, false, 0};

// How the text at an '=' (t[0]) stands: not an escape, one still open (more
// text may complete it; never with `atEnd`), an escape of `byte`, or a soft
// line break; `length` is what an escape or break takes. A soft line break is
// '=' at a line's end, perhaps after blanks; the line ends in CR LF, LF, or CR
// alone as on a classic Mac.
enum class EscapeKind { Not, Open, Byte, SoftBreak };

template <typename Char>
constexpr EscapeKind ParseEscape(const Char* t, std::size_t n, const EscapeRule& rule, bool atEnd, std::size_t& length,
                                 int& byte) {
    const EscapeKind cut = atEnd ? EscapeKind::Not : EscapeKind::Open;
    const bool breakHere = rule.all && rule.breakAtEnd && atEnd;
    if (n < 2) {
        length = n;
        return breakHere ? EscapeKind::SoftBreak : cut;
    }
    const int high = HexValue(t[1]);
    if (high >= (rule.all ? 0 : 8)) {
        if (n < 3) return cut;
        const int low = HexValue(t[2]);
        if (low < 0) return EscapeKind::Not;
        length = 3;
        byte = high * 16 + low;
        return EscapeKind::Byte;
    }
    if (!rule.all) return EscapeKind::Not;
    std::size_t i = 1;
    while (i < n && (t[i] == ' ' || t[i] == '\t') && i < rule.blankReach) ++i;
    if (i == n) {
        length = n;
        if (breakHere) return EscapeKind::SoftBreak;
        return n >= rule.blankReach ? EscapeKind::Not : cut;
    }
    if (t[i] == '\n') {
        length = i + 1;
        return EscapeKind::SoftBreak;
    }
    if (t[i] != '\r') return EscapeKind::Not;
    if (i + 1 == n && !atEnd) return EscapeKind::Open;
    length = i + 1 < n && t[i + 1] == '\n' ? i + 2 : i + 1;
    return EscapeKind::SoftBreak;
}

// What is held back between calls: an '=' and perhaps its first digit.
struct EscapeState {
    unsigned char held[3];
    unsigned char heldCount;
};

// Appends `in` with its escapes of high-bit bytes undone to `out`, which
// needs room for length + 2 bytes; returns the number of bytes written. `out`
// may equal `in` when nothing is held from an earlier call. A text cut into
// pieces gives the same bytes as the whole text.
std::size_t UndoEscapes(EscapeState& state, const unsigned char* in, std::size_t length, unsigned char* out);

// Writes what is still held back (at most 2 bytes) at the end of the text.
std::size_t FlushEscapes(EscapeState& state, unsigned char* out);

// A whole text at once: `out` (which may equal `in`) needs room for length + 2
// bytes; returns the number of bytes written.
std::size_t UndoAllEscapes(const unsigned char* in, std::size_t length, unsigned char* out);

}  // namespace cyr
