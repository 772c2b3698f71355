/*
 * Checks the code page tables and converters one by one, with no state shared between the tests.
 * The upper halves of Windows-1251 and CP866 are compared with the oracle's tables entry by entry,
 * converted literals by their size and end bytes, and the UTF-8 decoder by the length and code
 * point it gives.
 */
#include <gtest/gtest.h>

#include <string>

#include "codepage.h"
#include "test_text.h"

namespace {

using cyr_test::Text;

TEST(CodePage, Cp1251MatchesPython) {
    // The tables begin at byte 0x80, so index 24 is byte 0x98; a zero in the oracle's table marks
    // a byte with no character.
    for (int i = 0; i < 128; ++i) {
        // Python leaves 0x98 undefined; the program carries it as U+0098, as Windows does.
        const char32_t expected = oracle::CP1251_CODE_POINTS[i] ? oracle::CP1251_CODE_POINTS[i] : 0x80 + i;
        EXPECT_EQ(cyr::CP1251_UNICODE[i], expected) << "byte 0x" << std::hex << 0x80 + i;
    }
}

TEST(CodePage, Cp866MatchesPython) {
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(cyr::CP866_UNICODE[i], oracle::CP866_CODE_POINTS[i]) << "byte 0x" << std::hex << 0x80 + i;
}

struct LiteralCase {
    std::string bytes;
    std::size_t size;
    unsigned char first, last;
};

TEST(CodePage, LiteralsAreConvertedAtCompileTime) {
    const LiteralCase cases[] = {
        {Text(cyr::Cp1251("Привет")), 6, 0xCF, 0xF2},
        {Text(cyr::Cp866("Привет")), 6, 0x8F, 0xE2},
        {Text(cyr::Cp1251("Ёлка — №1 ё")), 11, 0xA8, 0xB8},
        {Text(cyr::Cp866("Ёж ё")), 4, 0xF0, 0xF1},
        {Text(cyr::Cp1251("«да»")), 4, 0xAB, 0xBB},
        {Text(cyr::Cp866("я")), 1, 0xEF, 0xEF},
        {Text(cyr::Cp1251("ASCII stays")), 11, 'A', 's'},
    };
    for (const auto& c : cases) {
        // A wrong size ends the test here, so front() and back() are never called on an empty
        // string.
        ASSERT_EQ(c.bytes.size(), c.size) << c.bytes;
        // Where plain char is signed, 0xCF would compare as -49 without the cast.
        EXPECT_EQ(static_cast<unsigned char>(c.bytes.front()), c.first) << c.bytes;
        EXPECT_EQ(static_cast<unsigned char>(c.bytes.back()), c.last) << c.bytes;
    }
    static_assert(cyr::Cp1251("").size == 0);
    static_assert(cyr::Cp1251("аб").c_str()[2] == '\0');
}

// A length of 0 means the sequence must be refused; the code point is then not compared.
struct Utf8Case {
    std::string bytes;
    int length;
    char32_t codePoint;
};

TEST(CodePage, DecodeUtf8) {
    const Utf8Case cases[] = {
        {"A", 1, 0x41},
        {"\xD0\x90", 2, 0x410},
        {"\xE2\x80\x94", 3, 0x2014},
        {"\xF0\x9F\x98\x80", 4, 0x1F600},
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"\xC0\x80", 0, 0},          // overlong
        {"\xE0\x80\xAF", 0, 0},      // overlong
        {"\xED\xA0\x80", 0, 0},      // surrogate
        {"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
        {"\xD0", 0, 0},              // cut short
        {"\xD0\x41", 0, 0},          // bad continuation
        {"\x80", 0, 0},              // lone continuation
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        char32_t codePoint = 0;
        EXPECT_EQ(cyr::DecodeUtf8(cyr_test::Bytes(c.bytes), c.bytes.size(), codePoint), c.length) << c.bytes;
        if (c.length) {
            EXPECT_EQ(codePoint, c.codePoint) << c.bytes;
        }
    }
}

}  // namespace
