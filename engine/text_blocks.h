// Where the blocks of a letter pasted as text begin. A reply and the letter it
// quotes, two paragraphs pasted from two letters, a body and its signature may
// each have come in a mix-up of their own, so each is decided on its own: a
// block is a run of lines of one quoted level ('>' marks) with no blank line
// inside; a signature ("-- ") and the heading of a forwarded message begin
// blocks of their own. Blank lines stay with the block above them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cyr {

// What the start of a line says of it; known once a character other than
// white space and quote marks is seen, or the line ends.
struct LineShape {
    std::uint8_t quoteLevel = 0;
    bool blank = true;       // nothing but white space and quote marks
    bool opensBlock = false; // a signature separator or a forwarded message's heading
};

// The most bytes of a line's start that are looked at; a line whose start is
// that long without being told is taken as it stands so far.
inline constexpr std::size_t LINE_START_MAX = 96;

// Reads a line's start; `length` bytes of it (at most up to its end), `ended`
// when they reach the line's end. Returns whether the shape is known.
bool ShapeLine(const unsigned char* line, std::size_t length, bool ended, LineShape& shape);

// Whether a line of shape `line` begins a new block after the lines of the
// current block (of `level`, with a blank line since its last text when
// `blankSince`).
constexpr bool BeginsBlock(std::uint8_t level, bool blankSince, const LineShape& line) {
    return !line.blank && (line.quoteLevel != level || blankSince || line.opensBlock);
}

}  // namespace cyr
