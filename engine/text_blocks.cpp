#include "text_blocks.h"

namespace cyr {

namespace {

constexpr bool IsSpace(unsigned char c) { return c == ' ' || c == '\t'; }
constexpr bool IsLineEnd(unsigned char c) { return c == '\r' || c == '\n'; }

// A forwarded message's heading ("-----Original Message-----",
// "---------- Forwarded message ---------") starts with this many dashes.
constexpr std::size_t HEADING_DASHES = 5;

}  // namespace

bool ShapeLine(const unsigned char* line, std::size_t length, bool ended, LineShape& shape) {
    shape = LineShape{};
    if (length > LINE_START_MAX) {
        length = LINE_START_MAX;
        ended = false;
    }
    std::size_t i = 0;
    // Quote marks, with or without white space between them: "> > text", ">>text".
    for (; i < length && (IsSpace(line[i]) || line[i] == '>'); ++i) shape.quoteLevel += line[i] == '>';
    if (i == length && !ended && length < LINE_START_MAX) return false;
    if (i == length && length == LINE_START_MAX) {
        shape.blank = false;  // a long run of marks is taken as the line's text
        return true;
    }
    if (i == length || IsLineEnd(line[i])) return true;
    shape.blank = false;
    if (line[i] != '-') return true;
    std::size_t dashes = 0;
    while (i + dashes < length && line[i + dashes] == '-') ++dashes;
    const std::size_t after = i + dashes;
    if (after == length && !ended && length < LINE_START_MAX && dashes < HEADING_DASHES) return false;
    if (dashes >= HEADING_DASHES) {
        shape.opensBlock = true;
        return true;
    }
    // The signature separator: two dashes and a space alone on the line ("--" too, as some programs send it).
    if (dashes != 2) return true;
    std::size_t end = after;
    if (end < length && line[end] == ' ') ++end;
    if (end == length && !ended && length < LINE_START_MAX) return false;
    shape.opensBlock = end == length || IsLineEnd(line[end]);
    return true;
}

}  // namespace cyr
