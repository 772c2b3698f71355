// UTF-16 and UTF-32 input, known by its byte-order mark (as Notepad saves
// "Unicode"), turned into UTF-8 piece by piece.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cyr::cli {

enum class WideForm { None, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

// The form whose byte-order mark opens `start` (at least 4 bytes, or the
// whole input), and the mark's length.
WideForm FormOfMark(const unsigned char* start, std::size_t length, std::size_t& markLength);

// The most UTF-8 bytes that `length` bytes of wide input give.
constexpr std::size_t Utf8RoomFor(std::size_t length) { return length / 2 * 3 + 8; }

struct WideToUtf8 {
    explicit WideToUtf8(WideForm form) : form(form) {}

    // Appends the UTF-8 form of `in` to `out` (room for Utf8RoomFor(length))
    // and returns the bytes written; false in `valid` at a lone surrogate or a
    // value beyond U+10FFFF, whose offset in the wide input is then invalidAt.
    std::size_t Convert(const unsigned char* in, std::size_t length, unsigned char* out, bool& valid);
    // At the end of the input: false when it ends inside a unit or a surrogate pair.
    bool Finish();

    WideForm form;
    std::uint64_t invalidAt = 0;

private:
    unsigned char unit_[4] = {};
    std::size_t unitCount_ = 0;
    char32_t highSurrogate_ = 0;
    std::uint64_t consumed_ = 0;  // wide bytes taken before the current unit
};

}  // namespace cyr::cli
