/*
 * Checks the byte recoding at three levels: the code tables against arrays taken from Python's
 * code pages, RecodeByte for single bytes under each scheme, and ApplyScheme over buffers. Each
 * level leans on the one before, since ApplyScheme is judged by what RecodeByte gives. Deliberate
 * departures from Python are listed as data, so that a table entry which differs without being
 * listed fails. The buffer tests add what single bytes can't show: bounds, zero bytes, and working
 * in place or into a copy.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "recode.h"
#include "test_text.h"

namespace {

using cyr::NO_LETTER;
using cyr_test::Garble;
using cyr_test::Text;

// Entry 0 of both arrays stands for byte 0x80. The name is more than a label for messages: it ties
// the table to its rows in DEVIATIONS.
struct TableUnderTest {
    const char* name;
    const cyr::CodeTable& table;
    const unsigned char (&python)[128];
};

const TableUnderTest TABLES[] = {
    {"CP1251_TO_KOI8R", cyr::CP1251_TO_KOI8R, oracle::CP1251_TO_KOI8R},
    {"KOI8R_TO_CP1251", cyr::KOI8R_TO_CP1251, oracle::KOI8R_TO_CP1251},
    {"CP1251_TO_CP866", cyr::CP1251_TO_CP866, oracle::CP1251_TO_CP866},
    {"CP866_TO_CP1251", cyr::CP866_TO_CP1251, oracle::CP866_TO_CP1251},
    {"ISO88595_TO_CP1251", cyr::ISO88595_TO_CP1251, oracle::ISO88595_TO_CP1251},
    {"MAC_TO_CP1251", cyr::MAC_TO_CP1251, oracle::MAC_TO_CP1251},
};

// Where the tables leave Python's code pages on purpose: Ё and ё are carried
// only where detection needs them (elsewhere NO_LETTER, or е in place of ё),
// the four quotation marks become a plain double quote, and MacCyrillic 0xFF
// (the euro sign there) reads as я, like 0xDF.
struct Deviation {
    const char* table;
    // The source is the full byte value, not the table index, and entry is what the table must
    // hold there.
    unsigned char source, entry;
};

// A row takes effect only if its name is spelled as in TABLES; otherwise Python's value stays
// expected. The last row looks as if it changed nothing, but its entry 0xFF is the Windows-1251
// code of я.
const Deviation DEVIATIONS[] = {
    {"CP1251_TO_KOI8R", 0xA8, 0xA4},      {"CP1251_TO_KOI8R", 0xB8, 0xC5},
    {"CP1251_TO_KOI8R", 0x93, 0x22},      {"CP1251_TO_KOI8R", 0x94, 0x22},
    {"CP1251_TO_KOI8R", 0xAB, 0x22},      {"CP1251_TO_KOI8R", 0xBB, 0x22},
    {"KOI8R_TO_CP1251", 0xA3, NO_LETTER}, {"KOI8R_TO_CP1251", 0xB3, NO_LETTER},
    {"KOI8R_TO_CP1251", 0xA4, 0xB8},      {"CP1251_TO_CP866", 0xA8, 0x85},
    {"CP1251_TO_CP866", 0xB8, 0xA5},      {"CP866_TO_CP1251", 0xF0, NO_LETTER},
    {"CP866_TO_CP1251", 0xF1, NO_LETTER}, {"ISO88595_TO_CP1251", 0xA1, NO_LETTER},
    {"MAC_TO_CP1251", 0xDD, NO_LETTER},   {"MAC_TO_CP1251", 0xDE, NO_LETTER},
    {"MAC_TO_CP1251", 0xFF, 0xFF},
};

TEST(CodeTables, MatchPythonCodePagesExceptWhereListed) {
    for (const auto& t : TABLES) {
        for (int i = 0; i < 128; ++i) {
            // Index and byte differ by 0x80: for byte 0xA8 the index is 40, and there
            // CP1251_TO_KOI8R must hold the listed 0xA4 in place of Python's value.
            const auto source = static_cast<unsigned char>(0x80 + i);
            unsigned char expected = t.python[i];
            for (const auto& d : DEVIATIONS)
                if (std::strcmp(d.table, t.name) == 0 && d.source == source) expected = d.entry;
            // The byte is widened to int because a stream would print an unsigned char as a
            // character, not as a hexadecimal number.
            EXPECT_EQ(t.table[i], expected) << t.name << " at 0x" << std::hex << int{source};
        }
    }
}

// Every letter А..я, garbled by Python's code pages as the scheme's mishap
// garbles it, comes back; Ё and ё come back only where the tables carry them
// and otherwise give NO_LETTER.
TEST(Schemes, UndoTheirMishapForEveryLetter) {
    const std::string letters = Text(cyr::Cp1251("ЁёАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя"));
    for (int scheme = 1; scheme <= cyr::SCHEME_COUNT; ++scheme) {
        for (const char letter : letters) {
            // A plain char may be signed, and these letters would then be negative and index
            // before the start of the oracle's row.
            const auto original = static_cast<unsigned char>(letter);
            // In Windows-1251 the letters А to я fill 0xC0 to 0xFF, while Ё is 0xA8 and ё is 0xB8,
            // so one comparison tells the two apart from the rest.
            const bool yo = original < 0xC0;
            const unsigned char garbled = oracle::GARBLED[scheme][original - 0x80];
            // A question mark means that the mishap lost the letter, so there is no byte left to
            // recode. That is allowed for Ё and ё alone.
            if (garbled == '?') {
                EXPECT_TRUE(yo) << "scheme " << scheme << " loses letter 0x" << std::hex << int{original};
                continue;
            }
            // Scheme 4 brings back both letters, schemes 12 and 13 just the small one: under 12, ё
            // is expected as 0xB8 but Ё as NO_LETTER.
            const bool yoComesBack = scheme == 4 || (original == 0xB8 && (scheme == 12 || scheme == 13));
            const unsigned char expected = !yo || yoComesBack ? original : NO_LETTER;
            ASSERT_GE(garbled, 0x80);
            EXPECT_EQ(cyr::RecodeByte(garbled, scheme), expected)
                << "scheme " << scheme << ", letter 0x" << std::hex << int{original} << " garbled as 0x" << int{garbled};
        }
    }
}

struct ByteCase {
    int scheme;
    unsigned char byte, expected;
};

TEST(Schemes, EdgeBytes) {
    // The same byte can differ by scheme: a quotation mark such as 0x93 gives the plain quote 0x22
    // under scheme 1 but 0xB0 under scheme 5. The byte 0xB8, ё, gives 0xC5 under 1, which is е in
    // KOI8-R, and 0xE5 under 5, which is е in Windows-1251.
    const ByteCase cases[] = {
        {1, 0x93, 0x22}, {1, 0x94, 0x22}, {1, 0xAB, 0x22}, {1, 0xBB, 0x22},
        {5, 0x93, 0xB0}, {5, 0x94, 0xB0}, {5, 0xAB, 0xB0}, {5, 0xBB, 0xB0},
        {1, 0xA8, 0xA4}, {1, 0xB8, 0xC5}, {5, 0xB8, 0xE5},
        {3, 0xA4, 0xB8}, {3, 0xA3, 0xB0}, {3, 0xB3, 0xB0},
        {8, 0xB5, 0xB0}, {8, 0xC5, 0xF5}, {8, 0x80, 0xC0},
        // MacCyrillic я (0xDF) is mended to come back, through 15 too, and so С comes back under 17;
        // 0xFF still reads as я.
        {14, 0xDF, 0xFF}, {14, 0xFF, 0xFF}, {14, 0xDD, 0xB0}, {14, 0xDE, 0xB0},
        {15, 0xFA, 0xFF}, {17, 0xDF, 0xD1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cyr::RecodeByte(c.byte, c.scheme), c.expected)
            << "scheme " << c.scheme << ", byte 0x" << std::hex << int{c.byte};
}

TEST(ApplyScheme, RecodesHighBitBytesOnlyAndEveryOneAsRecodeByte) {
    unsigned char all[256];
    for (int b = 0; b < 256; ++b) all[b] = static_cast<unsigned char>(b);
    for (int scheme = 1; scheme <= cyr::SCHEME_COUNT; ++scheme) {
        unsigned char inPlace[256], copied[256];
        std::memcpy(inPlace, all, sizeof all);
        cyr::ApplyScheme(inPlace, sizeof inPlace, scheme);
        // The form with two buffers must leave its source alone, since all is the input for each
        // later scheme as well.
        cyr::ApplyScheme(all, copied, sizeof all, scheme);
        for (int b = 0; b < 256; ++b) {
            const unsigned char expected =
                b < 0x80 || scheme == cyr::SCHEME_UNCHANGED ? b : cyr::RecodeByte(static_cast<unsigned char>(b), scheme);
            EXPECT_EQ(inPlace[b], expected) << "scheme " << scheme << ", byte 0x" << std::hex << b;
            EXPECT_EQ(copied[b], expected) << "scheme " << scheme << ", byte 0x" << std::hex << b;
        }
    }
}

// Long buffers may be recoded many bytes at a time: every start and length
// must still give what RecodeByte gives, and nothing past the end changes.
TEST(ApplyScheme, AnyStartAndLength) {
    unsigned char source[300];
    // The factor 167 is odd, so the first 256 elements take each byte value once. The sequence
    // starts 13, 180, 91, which mixes bytes to be recoded with bytes to be kept.
    for (std::size_t i = 0; i < sizeof source; ++i) source[i] = static_cast<unsigned char>(i * 167 + 13);
    for (const int scheme : {3, 9, 14}) {
        for (std::size_t start = 0; start < 3; ++start) {
            // The recoded range ends at 260 at the latest, so at least 40 bytes behind it show any
            // write past the end.
            for (std::size_t length = 0; length + start <= 260; ++length) {
                unsigned char buffer[sizeof source];
                std::memcpy(buffer, source, sizeof source);
                cyr::ApplyScheme(buffer + start, length, scheme);
                for (std::size_t i = 0; i < sizeof source; ++i) {
                    // A byte changes only if it lies within the range and has its high bit set;
                    // all others must equal the source.
                    const bool inside = i >= start && i < start + length && source[i] >= 0x80;
                    ASSERT_EQ(buffer[i], inside ? cyr::RecodeByte(source[i], scheme) : source[i])
                        << "scheme " << scheme << ", start " << start << ", length " << length << ", at " << i;
                }
            }
        }
    }
}

TEST(ApplyScheme, ZeroByteDoesNotEndTheWorkAndLengthIsKept) {
    unsigned char buffer[] = {0xF0, 0x00, 0xD2, 0xC9, 0xF0};
    // The length is 4 of 5 bytes. The first 0xF0 becomes 0xCF and the last stays 0xF0, which
    // proves the limit, and the bytes behind the zero are still recoded.
    cyr::ApplyScheme(buffer, 4, 3);
    const unsigned char expected[] = {0xCF, 0x00, 0xF0, 0xE8, 0xF0};
    EXPECT_EQ(0, std::memcmp(buffer, expected, sizeof buffer));
}

TEST(ApplyScheme, HelloComesBackFromKoi8rAndCp866) {
    const std::string hello = Text(cyr::Cp1251("Привет"));
    const struct {
        int scheme;
        std::string garbled;
    } cases[] = {
        {3, "\xF0\xD2\xC9\xD7\xC5\xD4"},
        {7, "\x8F\xE0\xA8\xA2\xA5\xE2"},
    };
    for (const auto& c : cases) {
        // The garbled bytes are written out by hand, so this checks Garble itself, on which other
        // tests rely for their input.
        EXPECT_EQ(Garble(hello, c.scheme), c.garbled);
        std::string text = c.garbled;
        cyr::ApplyScheme(reinterpret_cast<unsigned char*>(text.data()), text.size(), c.scheme);
        EXPECT_EQ(text, hello) << "scheme " << c.scheme;
    }
}

}  // namespace
