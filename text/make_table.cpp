/*
 * Writes markup texts as the chained-XOR table that UnscrambleTextFrom walks, and refuses texts it
 * would read back differently. CheckText first replays how the unscrambler joins a text's pieces,
 * then MakeScrambledTable scrambles them and adds the end mark. A last pass over the written bytes
 * looks for pieces mistaken for that mark, so an error can come back with the buffer already
 * filled.
 */
#include "make_table.h"

#include "scrambled_text.h"

namespace cyr {

namespace {

// What the unscrambler has made of a text after a piece: whether it holds a
// byte yet and its last byte decide whether the next piece joins it.
struct TextEnd {
    bool empty = true;
    unsigned char last = 0;
};

bool GoesOn(const TextEnd& end) { return !end.empty && (end.last == '\n' || end.last == '~'); }

void Follow(TextEnd& end, std::string_view piece) {
    // An empty piece leaves the end as it was: after '\n' the text still goes on, after the space
    // left by '~' it is over.
    if (piece.empty()) return;
    end.empty = false;
    end.last = piece.back() == '^' ? '\n' : static_cast<unsigned char>(piece.back());
}

TableError CheckText(MarkupText text) {
    TextEnd end;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i].find('\0') != std::string_view::npos) return TableError::NulInText;
        // The unscrambler makes this change before it reads the next piece. So {"one~", ""} passes
        // and ends in a space.
        if (end.last == '~') end.last = ' ';
        Follow(end, text[i]);
        const bool lastPiece = i + 1 == text.size();
        if (!lastPiece && !GoesOn(end)) return TableError::PieceEndsText;
        if (lastPiece && GoesOn(end)) return TableError::TextRunsOn;
    }
    return TableError::None;
}

}  // namespace

TableResult MakeScrambledTable(std::span<const MarkupText> texts, unsigned char* out, std::size_t capacity) {
    constexpr std::string_view EMPTY_PIECE[] = {""};
    std::size_t size = 0;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        if (const TableError error = CheckText(texts[t]); error != TableError::None) return {error, 0, t + 1};
        const MarkupText pieces = texts[t].empty() ? MarkupText(EMPTY_PIECE) : texts[t];
        for (const std::string_view piece : pieces) {
            // size stays within capacity, so the subtraction cannot wrap; the 1 is for the
            // terminator.
            if (capacity - size < piece.size() + 1) return {TableError::NoRoom, 0, t + 1};
            unsigned char chain = TEXT_CHAIN_START;
            for (const char c : piece) {
                const auto ch = static_cast<unsigned char>(c);
                // "ab" gives 0x61 ^ 0x5A = 0x3B, then 0x62 ^ 0x61 = 0x03, and its terminator is
                // 0x62.
                out[size++] = ch ^ chain;
                chain = ch;
            }
            out[size++] = chain;  // the terminator 0, scrambled
        }
    }
    if (capacity - size < 4) return {TableError::NoRoom, 0, texts.size()};
    for (int i = 0; i < 4; ++i) out[size++] = 0;

    // The unscrambler tests for the end mark at the start of every piece.
    std::size_t start = 0;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        const std::size_t pieceCount = texts[t].empty() ? 1 : texts[t].size();
        for (std::size_t p = 0; p < pieceCount; ++p) {
            // Terminators are nonzero here, so four zeros mean the piece starts with four chain
            // start bytes. Reading ahead stays in bounds because the end mark follows the last
            // piece.
            if (out[start] == 0 && out[start + 1] == 0 && out[start + 2] == 0 && out[start + 3] == 0)
                return {TableError::LooksLikeEndMark, 0, t + 1};
            start += (texts[t].empty() ? 0 : texts[t][p].size()) + 1;
        }
    }
    return {TableError::None, size, 0};
}

const char* DescribeTableError(TableError error) {
    switch (error) {
    case TableError::None: return "no error";
    case TableError::NoRoom: return "the table does not fit its buffer";
    case TableError::NulInText: return "a text holds a NUL byte";
    case TableError::PieceEndsText: return "a piece before the last ends the text (it must end in '^' or '~')";
    case TableError::TextRunsOn: return "the text ends in '^', a line feed or '~' and would run into the next";
    case TableError::LooksLikeEndMark: return "a piece begins with four zero bytes; choose another TEXT_CHAIN_START";
    }
    return "unknown error";
}

}  // namespace cyr
