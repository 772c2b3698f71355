// The form of an input's bytes, found once for every front end: a byte-order
// mark (UTF-8, UTF-16, UTF-32 in either byte order), else UTF-8 when the
// whole input is valid UTF-8, else Windows-1251 bytes. After a mark an
// ill-formed unit becomes U+FFFD, as browsers decode it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cyr {

enum class InputForm : std::uint8_t { Utf8, Utf8Bom, Utf16Le, Utf16Be, Utf32Le, Utf32Be, Cp1251 };

constexpr bool HasMark(InputForm form) { return form != InputForm::Utf8 && form != InputForm::Cp1251; }

// The form whose byte-order mark opens `start` (at least 4 bytes, or the
// whole input), and the mark's length; Utf8 and 0 where there is none.
InputForm FormOfMark(const unsigned char* start, std::size_t length, std::size_t& markLength);

// Room enough for the UTF-8 of `length` bytes after a mark, what Finish writes included.
constexpr std::size_t Utf8RoomFor(std::size_t length) { return 3 * length + 8; }

// The text after a mark as UTF-8, in pieces that may end anywhere. Each
// ill-formed unit (a lone surrogate, a value beyond U+10FFFF, a damaged UTF-8
// sequence, a unit cut off at the end) becomes one U+FFFD, counted.
struct MarkedToUtf8 {
    explicit MarkedToUtf8(InputForm form) : form(form) {}

    // Writes the UTF-8 of `length` more bytes to `out` (room for Utf8RoomFor(length)); returns the bytes written.
    std::size_t Convert(const unsigned char* in, std::size_t length, unsigned char* out);
    // At the end of the input: a unit left incomplete (at most 3 bytes).
    std::size_t Finish(unsigned char* out);

    InputForm form;
    std::uint64_t replaced = 0;

private:
    std::size_t Unit(char32_t value, unsigned char* out);
    std::size_t Utf8Byte(unsigned char b, unsigned char* out);

    unsigned char held_[4] = {};
    std::size_t heldCount_ = 0;
    char32_t highSurrogate_ = 0;
};

// Whether what was fed is valid UTF-8 so far; where not, the offset of the
// first ill-formed sequence.
struct Utf8Verdict {
    bool valid;
    std::uint64_t offset;
};

// Whether an input, fed piece by piece, is valid UTF-8.
struct Utf8Check {
    // Not valid at the first byte that no valid UTF-8 text could hold there.
    Utf8Verdict Feed(const unsigned char* bytes, std::size_t length);
    // At the end of the input: not valid when it ends inside a character.
    Utf8Verdict End() const { return {pending_ == 0, fed_ - pending_}; }
    // The charset rule at the end: a text whose last character is cut off
    // (a letter clipped at a size limit) is still UTF-8 where a character
    // above U+007F came before it; after nothing but ASCII the same bytes are
    // as likely a Windows-1251 letter.
    bool StillUtf8AtEnd() const { return pending_ == 0 || multibyte; }

    bool multibyte = false;  // a character above U+007F has been seen

private:
    std::size_t pending_ = 0;  // bytes of a character cut off at the end of what was fed
    std::uint64_t fed_ = 0;    // bytes fed before the current piece
    unsigned char carry_[4] = {};
};

// Whether `length` bytes (fewer than their lead asks for) can begin a valid character.
bool StartsUtf8Character(const unsigned char* bytes, std::size_t length);

// The form of a whole input, and the length of its byte-order mark (0 where
// it has none), by the rule TextOfBytes reads it with.
InputForm FormOfBytes(const unsigned char* bytes, std::size_t length, std::size_t& markLength);

// The form of a whole input and its text as UTF-8 in `out`, for a front end
// that holds the whole file; `replaced` counts the units that became U+FFFD.
// A cut-off last character of UTF-8 passes as its bytes, as the charset rule says.
InputForm TextOfBytes(const unsigned char* bytes, std::size_t length, std::vector<unsigned char>& out,
                      std::uint64_t* replaced = nullptr);

}  // namespace cyr
