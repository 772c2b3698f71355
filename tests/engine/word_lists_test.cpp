/*
 * Compares the four stored word lists with figures recorded apart from them, so that an accidental
 * edit of a list shows up. Each list is checked first as one string, for its spacing, size and
 * digest, and then split at its spaces so that the entries themselves can be counted and measured.
 * A deliberate change to a list needs its row in the table changed too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "test_text.h"
#include "word_lists.h"

namespace {

using cyr_test::Text;

struct ListCase {
    const char* name;
    std::string stored;  // as kept, terminating zero excluded
    bool leadingSpace;
    // The leading space is not in bytes, which is letters plus one space per entry: 340 + 102 =
    // 442 for WHOLE_WORDS.
    std::size_t entries, bytes, letters, shortest, longest;
    std::string first, last;
    // FNV-1a of the entries, each followed by one space, as Python encodes them to CP866.
    std::uint32_t digest;
};

// The digest depends on order, so it also catches two swapped entries, which the counts miss. The
// cast stops a signed char from spreading its sign into the upper bits.
std::uint32_t Fnv1a(const std::string& bytes) {
    std::uint32_t hash = 0x811C9DC5u;
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x01000193u;
    return hash;
}

// CP866 keeps the lower-case letters in two blocks with other characters between them. The letter
// ё lies outside both, so an entry containing it fails.
bool IsLowerCp866Letter(unsigned char byte) { return (byte >= 0xA0 && byte <= 0xAF) || (byte >= 0xE0 && byte <= 0xEF); }

TEST(WordLists, HoldExactlyTheirEntriesInStoredForm) {
    const ListCase cases[] = {
        {"WHOLE_WORDS", Text(cyr::WHOLE_WORDS), false, 102, 442, 340, 1, 8,
         Text(cyr::Cp866("я")), Text(cyr::Cp866("можно")), 0xFDFBE1D0u},
        {"PREFIXES", Text(cyr::PREFIXES), false, 31, 124, 93, 1, 6,
         Text(cyr::Cp866("в")), Text(cyr::Cp866("перед")), 0x3E8F1E00u},
        {"ENDINGS", Text(cyr::ENDINGS), true, 99, 335, 236, 2, 6,
         Text(cyr::Cp866("ой")), Text(cyr::Cp866("нибудь")), 0x326F2B98u},
        {"STEMS", Text(cyr::STEMS), false, 48, 267, 219, 3, 9,
         Text(cyr::Cp866("письм")), Text(cyr::Cp866("ежн")), 0x2FF0C93Bu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must stop the test here, because substr(1) throws on an empty string.
        ASSERT_FALSE(c.stored.empty());
        EXPECT_EQ(c.stored[0] == ' ', c.leadingSpace);
        const std::string body = c.stored.substr(c.leadingSpace ? 1 : 0);
        EXPECT_EQ(body.size(), c.bytes);
        EXPECT_EQ(body.back(), ' ');
        EXPECT_EQ(body.find("  "), std::string::npos);
        EXPECT_EQ(Fnv1a(body), c.digest);

        std::vector<std::string> entries;
        std::size_t letters = 0;
        for (std::size_t begin = 0, space; begin < body.size(); begin = space + 1) {
            space = body.find(' ', begin);
            // Going on after npos would wrap space + 1 to 0 and split the list from its start
            // again, without end.
            ASSERT_NE(space, std::string::npos);
            entries.push_back(body.substr(begin, space - begin));
            ASSERT_FALSE(entries.back().empty()) << "entry " << entries.size();
            for (const char letter : entries.back())
                EXPECT_TRUE(IsLowerCp866Letter(static_cast<unsigned char>(letter))) << "entry " << entries.size();
            letters += entries.back().size();
        }
        EXPECT_EQ(entries.size(), c.entries);
        EXPECT_EQ(letters, c.letters);
        const auto [shortest, longest] = std::minmax_element(
            entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
        EXPECT_EQ(shortest->size(), c.shortest);
        EXPECT_EQ(longest->size(), c.longest);
        EXPECT_EQ(entries.front(), c.first);
        EXPECT_EQ(entries.back(), c.last);
    }
    // Holds only if indexing gives an unsigned value; as a signed char this byte would compare as
    // -17.
    EXPECT_EQ(cyr::WHOLE_WORDS[0], 0xEF);
}

}  // namespace
