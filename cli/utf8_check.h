// Whether a whole input, fed piece by piece, is valid UTF-8: the default
// charset rule needs the answer before the first byte of output.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cyr::cli {

struct Utf8Check {
    // False at the first byte that no valid UTF-8 text could hold there.
    bool Feed(const unsigned char* bytes, std::size_t length);

    bool multibyte = false;   // a character above U+007F has been seen
    std::size_t pending = 0;  // bytes of a character cut off at the end of what was fed
    std::uint64_t fed = 0;        // bytes fed before the current piece
    std::uint64_t invalidAt = 0;  // where the ill-formed sequence starts, once Feed said false

private:
    bool Fed(std::size_t length, bool valid);

    unsigned char carry_[4] = {};
};

// Whether `length` bytes (fewer than their lead asks for) can begin a valid character.
bool StartsUtf8Character(const unsigned char* bytes, std::size_t length);

}  // namespace cyr::cli
