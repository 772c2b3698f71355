/*
 * Checks which texts MakeScrambledTable refuses and under which text number, how much room it
 * needs, and that what it writes reads back through UnscrambleTextFrom. The refusal and size tests
 * call it directly with small stack buffers; the round trip goes through test::BuildTable, which
 * itself expects no error. Builder and unscrambler must therefore agree on the markup for the last
 * test to pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "make_table.h"
#include "scrambled_text.h"
#include "table_builder.h"

namespace cyr {
namespace {

struct BadCase {
    std::vector<std::string_view> pieces;
    TableError error;
};

TEST(MakeScrambledTable, RefusesTextsTheUnscramblerWouldReadOtherwise) {
    const std::string withNul("a\0b", 3);
    // The first byte XORs to 0 with the chain start and each later one to 0 with its predecessor,
    // so the piece begins with four zeros.
    const std::string chainStarts(4, static_cast<char>(TEXT_CHAIN_START));
    const BadCase cases[] = {
        {{withNul}, TableError::NulInText},
        {{"one", "two"}, TableError::PieceEndsText},   // "one" does not carry the text on
        {{"", "two"}, TableError::PieceEndsText},      // an empty first piece is the empty text
        {{"one~", "", "two"}, TableError::PieceEndsText},  // the space left by '~' ends the text
        {{"one~"}, TableError::TextRunsOn},
        {{"one^"}, TableError::TextRunsOn},
        {{"one\n"}, TableError::TextRunsOn},
        {{"one^", ""}, TableError::TextRunsOn},
        {{chainStarts}, TableError::LooksLikeEndMark},
    };
    for (const BadCase& c : cases) {
        // An empty text, which is accepted, stands first, so the fault must be reported as text 2.
        const MarkupText texts[] = {MarkupText(), MarkupText(c.pieces)};
        unsigned char table[64];
        const TableResult result = MakeScrambledTable(texts, table, sizeof table);
        EXPECT_EQ(result.error, c.error) << c.pieces.front();
        EXPECT_EQ(result.textNumber, 2u) << c.pieces.front();
    }
}

TEST(MakeScrambledTable, ReportsABufferTooSmall) {
    const std::string_view piece[] = {"abc"};
    const MarkupText texts[] = {piece};
    unsigned char table[8];  // 4 bytes of text and 4 of end mark
    EXPECT_EQ(MakeScrambledTable(texts, table, 8).size, 8u);
    // With 7 the text's 4 bytes fit but 3 are left for the end mark; with 3 the piece itself does
    // not fit.
    EXPECT_EQ(MakeScrambledTable(texts, table, 7).error, TableError::NoRoom);
    EXPECT_EQ(MakeScrambledTable(texts, table, 3).error, TableError::NoRoom);
}

// Every byte value but NUL, line breaks and the markup, in pieces of every
// kind, comes back as written.
TEST(MakeScrambledTable, RoundTripsThroughTheUnscrambler) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != '^' && b != '\n') all.push_back(static_cast<char>(b));
    all.push_back('x');
    const std::string first = all.substr(0, 100) + "~";
    // The '~' of the byte run falls inside this piece, not at its end, so it must come back as
    // '~'.
    const std::string second = all.substr(100, 60) + "^";
    const std::string third = all.substr(160);
    const auto table = test::BuildTable({{"Software\\Test"}, {first, second, "^", third}, {}, {"~x"}});

    const std::string expected = all.substr(0, 100) + " " + all.substr(100, 60) + "\r\n\r\n" + all.substr(160);
    char buffer[512];
    EXPECT_EQ(UnscrambleTextFrom(table.data(), buffer, 2), static_cast<std::int32_t>(expected.size()));
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(UnscrambleTextFrom(table.data(), buffer, 1), 13);
    EXPECT_STREQ(buffer, "Software\\Test");
    EXPECT_EQ(UnscrambleTextFrom(table.data(), buffer, 3), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(UnscrambleTextFrom(table.data(), buffer, 4), 2);
    EXPECT_STREQ(buffer, "~x");
    EXPECT_EQ(UnscrambleTextFrom(table.data(), buffer, 5), 0);
}

}  // namespace
}  // namespace cyr
