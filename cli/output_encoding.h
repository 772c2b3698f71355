// The encodings the command writes its repairs in: UTF-8, or one of the
// 8-bit code pages of Russian, where a character the page lacks becomes '?'.
#pragma once

#include <cstddef>
#include <span>

#include "byte_repair.h"
#include "views.h"

namespace cyr::cli {

struct EncodingName {
    const char* name;
    CodePage page;
};

// Every name --to takes, the usual one of each code page first.
extern const std::span<const EncodingName> OUTPUT_ENCODINGS;

// The code page `name` names (case aside), or false.
bool FindOutputEncoding(const char* name, CodePage& page);

// Writes UTF-8 text in `page`, in place (an 8-bit page takes at most as many
// bytes); a character the page lacks becomes '?', counted in `lacking`, and a
// byte that is not UTF-8 stays as it is.
std::size_t EncodeUtf8(CodePage page, unsigned char* text, std::size_t length, std::size_t& lacking);

// A byte reading of Windows-1251 bytes written straight in the output
// encoding, through one table, with no UTF-8 in between.
struct ByteOutput {
    CodePage page;
    Utf8Table utf8;        // the repair of each byte in UTF-8, where page is UTF-8
    Cp1251Repair bytes;    // else the repair of each byte in page
};
ByteOutput ByteOutputOf(int reading, CodePage page);

// The most bytes one input byte becomes.
inline constexpr std::size_t BYTE_OUTPUT_MAX = UTF8_PER_CP1251;

// Writes `length` bytes through `table` to `out` (room for BYTE_OUTPUT_MAX
// each); adds to `lacking` how many became '?'.
std::size_t WriteThrough(const ByteOutput& table, const unsigned char* in, std::size_t length, unsigned char* out,
                         std::size_t& lacking);

}  // namespace cyr::cli
