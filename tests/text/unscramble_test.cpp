#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scrambled_text.h"
#include "table_builder.h"

namespace cyr {
namespace {

// Texts 1..7, one markup example each.
const std::vector<unsigned char>& ExampleTable() {
    static const auto table = test::BuildTable({
        {"one~", "two"},       // 1
        {},                    // 2: reserved
        {"a^b"},               // 3
        {"one^", "two"},       // 4
        {"a~b"},               // 5
        {"one^", "", "two"},   // 6: an empty piece after a line break
        {"x~", ""},            // 7: the space of '~' ends the text at an empty piece
    });
    return table;
}

struct Case {
    std::uint32_t number;
    std::string text;
    std::int32_t result;
};

TEST(UnscrambleText, GivesEachTextWithItsLength) {
    const Case cases[] = {
        {1, "one two", 7},
        {2, "", 0},
        {3, "a\r\nb", 4},
        {4, "one\r\ntwo", 8},
        {5, "a~b", 3},
        {6, "one\r\ntwo", 8},
        {7, "x ", 2},
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(UnscrambleTextFrom(ExampleTable().data(), buffer, c.number), c.result) << "text " << c.number;
        EXPECT_EQ(std::string(buffer, c.text.size() + 1), c.text + '\0') << "text " << c.number;
    }
}

TEST(UnscrambleText, NumbersOutsideTheTableGiveZero) {
    for (const std::uint32_t number : {0u, 8u, 0xFFFFFFFFu}) {
        char buffer[64];
        EXPECT_EQ(UnscrambleTextFrom(ExampleTable().data(), buffer, number), 0) << number;
    }
}

// Earlier texts are not stored, so a buffer sized for the requested text is
// enough even when an earlier text is longer.
TEST(UnscrambleText, BufferNeedsRoomForTheRequestedTextOnly) {
    const auto table = test::BuildTable({{"a rather long first text"}, {"ok"}});
    char buffer[3];
    EXPECT_EQ(UnscrambleTextFrom(table.data(), buffer, 2), 2);
    EXPECT_STREQ(buffer, "ok");
}

TEST(ScrambledTable, LayoutIsAChainedXorPerPiece) {
    const unsigned char S = TEXT_CHAIN_START;
    const auto table = test::BuildTable({{"ab"}, {}, {"c~", "d"}});
    const std::vector<unsigned char> expected = {
        'a' ^ S, 'b' ^ 'a', 'b',  // "ab" and its terminator
        S,                        // the empty text
        'c' ^ S, '~' ^ 'c', '~',  // the piece "c~"
        'd' ^ S, 'd',             // the piece "d"
        0, 0, 0, 0,               // the end mark
    };
    EXPECT_EQ(table, expected);
}

}  // namespace
}  // namespace cyr
