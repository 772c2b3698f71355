/*
 * Checks the built-in help text: its length, its split into paragraphs, and that its sample
 * paragraph really decodes to the sentence it promises.
 */
#include "help_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "codepage.h"
#include "decode.h"

namespace {

// Splits at each blank line, dropping its four bytes: the eight sizes sum to 1530, and seven
// separators of 4 make 1558.
std::vector<std::string> Paragraphs() {
    const std::string text(cyr::HelpText, cyr::HELP_TEXT_LENGTH);
    std::vector<std::string> paragraphs;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n\r\n", start)) != std::string::npos; start = end + 4)
        paragraphs.push_back(text.substr(start, end - start));
    // The last paragraph has no separator after it, so the loop leaves it over.
    paragraphs.push_back(text.substr(start));
    return paragraphs;
}

TEST(HelpText, EightParagraphsOfTheirSizes) {
    EXPECT_EQ(cyr::HELP_TEXT_LENGTH, 1558u);
    // Equal to the stated length only if no NUL stands inside the text.
    EXPECT_EQ(std::strlen(cyr::HelpText), 1558u);
    const std::size_t sizes[] = {127, 267, 277, 118, 79, 179, 209, 274};
    const std::vector<std::string> paragraphs = Paragraphs();
    // Must stop here on a mismatch, since the loop indexes both lists up to 8.
    ASSERT_EQ(paragraphs.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(paragraphs[i].size(), sizes[i]) << "paragraph " << i + 1;
        EXPECT_EQ(paragraphs[i].find_first_of("\r\n"), std::string::npos) << "paragraph " << i + 1;
    }
}

TEST(HelpText, SampleParagraphIsCp866AndDecodesToItsSentence) {
    std::string sample = Paragraphs()[4];
    const unsigned char start[] = {0x85, 0xE1, 0xAB, 0xA8};
    ASSERT_GE(sample.size(), sizeof start);
    EXPECT_EQ(std::memcmp(sample.data(), start, sizeof start), 0);

    // The zero fill ends the copied sample with a NUL.
    char buffer[cyr::TEXT_BUFFER_SIZE] = {};
    std::memcpy(buffer, sample.data(), sample.size());
    const cyr::DecodeOutcome outcome = cyr::DecodeInPlace(buffer);
    EXPECT_EQ(outcome.refusal, cyr::Refusal::None);
    EXPECT_EQ(outcome.scheme, 7);
    constexpr auto SENTENCE = cyr::Cp1251("Если вы можете прочесть, что здесь написано, то у вас все получилось правильно.");
    EXPECT_STREQ(buffer, SENTENCE.c_str());
}

}  // namespace
