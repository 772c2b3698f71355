// Makes a scrambled text table from texts written in markup: '^' is a line
// break, and a '~' that ends a piece is a space that joins the next piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace cyr {

// One text: its pieces in markup. No pieces at all is the empty text.
using MarkupText = std::span<const std::string_view>;

enum class TableError : std::uint8_t {
    None,
    NoRoom,           // the output buffer is too small
    NulInText,        // a text may hold bytes 0x01..0xFF only
    PieceEndsText,    // a piece that is not the last would end the text
    TextRunsOn,       // the last piece ends in a line break or '~' and would take in the next text
    LooksLikeEndMark, // a piece would begin with four zero bytes; choose another chain start
};

struct TableResult {
    TableError error;
    std::size_t size;        // bytes written, end mark included, when error is None
    std::size_t textNumber;  // the text at fault, from 1
};

// Writes the texts in order, then the four-byte end mark, into `out`.
TableResult MakeScrambledTable(std::span<const MarkupText> texts, unsigned char* out, std::size_t capacity);

const char* DescribeTableError(TableError error);

}  // namespace cyr
