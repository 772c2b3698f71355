// The text of a dropped or opened file, from its bytes: the browser's own
// guess at a file's encoding is never used, so a saved letter reaches the
// repair exactly as it was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cyr::web {

// How the bytes were read.
enum class FileForm : std::uint8_t {
    Utf8,      // valid UTF-8 (pure ASCII included)
    Utf8Bom,   // after a byte-order mark; a damaged sequence then becomes U+FFFD
    Utf16Le,   // with a byte-order mark
    Utf16Be,
    Utf32Le,
    Utf32Be,
    Cp1251,    // anything else: Windows-1251 bytes, as the Windows program holds its text
};

// Writes the text of `length` bytes to `utf8`. A lone UTF-16 surrogate is
// kept in the generalised form of UTF-8 (three bytes ED A0..BF 80..BF), which
// the repair passes through and the page turns back into the surrogate; a
// code unit cut off at the end becomes U+FFFD.
FileForm FileToUtf8(const unsigned char* bytes, std::size_t length, std::vector<unsigned char>& utf8);

}  // namespace cyr::web
