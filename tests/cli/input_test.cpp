#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "codepage.h"
#include "utf8_check.h"
#include "wide_input.h"

namespace cyr::cli {
namespace {

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

struct CheckCase {
    std::string input;
    bool valid;               // as a whole, a cut-off last character included
    std::size_t pending;      // bytes of a cut-off last character
    std::uint64_t invalidAt;  // where it stops being UTF-8, when not valid
    bool multibyte;
};

// The charset rule's check gives the same answer wherever the input is cut.
TEST(Utf8Check, GivesTheSameAtEveryCut) {
    const CheckCase cases[] = {
        {"plain ASCII", true, 0, 0, false},
        {"мир", true, 0, 0, true},
        {"мир\xD0", true, 1, 0, true},             // a letter cut off at the end
        {"ab\xE2\x9C", true, 2, 0, false},        // a check mark cut off
        {"ab\xFF" "cd", false, 0, 2, false},
        {"мир\xE0\x41", false, 0, 6, true},       // not the start of a character
        {"\xED\xA0\x80", false, 0, 0, false},     // a surrogate
        {"\xF4\x90\x80\x80", false, 0, 0, false}, // beyond U+10FFFF
        {"\xE0\x80", false, 0, 0, false},         // an overlong form, cut off
        {"a\xF0\x9F\x98", true, 3, 0, false},
    };
    for (const CheckCase& c : cases) {
        for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
            Utf8Check check;
            const bool valid = check.Feed(Bytes(c.input), cut) && check.Feed(Bytes(c.input) + cut, c.input.size() - cut);
            EXPECT_EQ(valid, c.valid) << c.input << " cut at " << cut;
            if (!valid) {
                EXPECT_EQ(check.invalidAt, c.invalidAt) << c.input << " cut at " << cut;
                continue;
            }
            EXPECT_EQ(check.pending, c.pending) << c.input << " cut at " << cut;
            EXPECT_EQ(check.multibyte, c.multibyte) << c.input << " cut at " << cut;
        }
    }
}

// Long texts, checked many bytes at a time where the processor allows: the
// same verdict and the same place as the engine's decoder gives, character
// by character, whatever the errors are and wherever they stand.
TEST(Utf8Check, LongTextsGetTheVerdictOfTheDecoder) {
    const char* const pieces[] = {
        "a", " ", "\r\n", "я", "Ё", "€", "𝄞", "✓", "\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xEF\xBF\xBF",
        "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF", "\xEE\x80\x80",
        // never UTF-8
        "\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF",
        "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\xD0", "\xE2\x82", "\xF0\x9F\x98", "\xC2\xC2",
    };
    constexpr std::size_t VALID_PIECES = 16;
    std::uint64_t random = 12345;
    auto next = [&] {
        random = random * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::size_t>(random >> 33);
    };
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const std::size_t length = 64 + next() % 400;
        while (text.size() < length) {
            // Errors are rare, so that many texts are long and valid.
            const std::size_t k = next() % 64 == 0 ? VALID_PIECES + next() % (std::size(pieces) - VALID_PIECES)
                                                    : next() % VALID_PIECES;
            text += pieces[k];
        }
        text += '.';
        std::size_t at = 0;
        bool multibyte = false;
        for (char32_t cp = 0; at < text.size();) {
            const int n = DecodeUtf8(Bytes(text) + at, text.size() - at, cp);
            if (n == 0) break;
            multibyte = multibyte || n > 1;
            at += static_cast<std::size_t>(n);
        }
        const bool valid = at == text.size();
        for (const std::size_t cut : {std::size_t{0}, next() % text.size()}) {
            Utf8Check check;
            const bool verdict = check.Feed(Bytes(text), cut) && check.Feed(Bytes(text) + cut, text.size() - cut);
            ASSERT_EQ(verdict, valid) << round << " cut at " << cut;
            if (valid) EXPECT_EQ(check.multibyte, multibyte) << round;
            else EXPECT_EQ(check.invalidAt, at) << round << " cut at " << cut;
        }
    }
}

struct WideCase {
    std::string input;  // after the mark
    WideForm form;
    bool valid;
    std::string utf8;
    std::uint64_t invalidAt;
};

// UTF-16 and UTF-32 become the same UTF-8 wherever a piece ends.
TEST(WideToUtf8, GivesTheSameAtEveryCut) {
    const WideCase cases[] = {
        {std::string("A\0\x3F\x04", 4), WideForm::Utf16Le, true, "A\xD0\xBF", 0},
        {std::string("\0A\x04\x3F", 4), WideForm::Utf16Be, true, "A\xD0\xBF", 0},
        {std::string("\x3D\xD8\x00\xDE", 4), WideForm::Utf16Le, true, "\xF0\x9F\x98\x80", 0},  // a surrogate pair
        {std::string("\x00\xF6\x01\x00", 4), WideForm::Utf32Le, true, "\xF0\x9F\x98\x80", 0},
        {std::string("\x00\x00\x04\x3F", 4), WideForm::Utf32Be, true, "\xD0\xBF", 0},
        {std::string("a\0\x00\xDC", 4), WideForm::Utf16Le, false, "a", 2},                  // a lone low surrogate
        {std::string("a\0\x3D\xD8" "b\0", 6), WideForm::Utf16Le, false, "a", 2},            // a high one without its pair
        {std::string("a\0\x3D\xD8", 4), WideForm::Utf16Le, false, "a", 2},                  // cut off after the high one
        {std::string("a\0b", 3), WideForm::Utf16Le, false, "a", 2},                         // half a unit at the end
        {std::string("\x00\x00\x11\x00", 4), WideForm::Utf32Le, false, "", 0},              // beyond U+10FFFF
    };
    for (const WideCase& c : cases) {
        for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
            WideToUtf8 wide(c.form);
            unsigned char out[64];
            bool valid = true;
            std::size_t n = wide.Convert(Bytes(c.input), cut, out, valid);
            if (valid) n += wide.Convert(Bytes(c.input) + cut, c.input.size() - cut, out + n, valid);
            valid = valid && wide.Finish();
            EXPECT_EQ(valid, c.valid) << c.utf8 << " cut at " << cut;
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), c.utf8) << " cut at " << cut;
            if (!c.valid) {
                EXPECT_EQ(wide.invalidAt, c.invalidAt) << c.utf8 << " cut at " << cut;
            }
        }
    }
}

TEST(WideForm, IsKnownByItsMark) {
    const struct {
        std::string start;
        WideForm form;
        std::size_t mark;
    } cases[] = {
        {std::string("\xFF\xFE\0\0", 4), WideForm::Utf32Le, 4},
        {std::string("\0\0\xFE\xFF", 4), WideForm::Utf32Be, 4},
        {std::string("\xFF\xFE" "a\0", 4), WideForm::Utf16Le, 2},
        {std::string("\xFE\xFF"), WideForm::Utf16Be, 2},
        {std::string("\xEF\xBB\xBF" "a"), WideForm::None, 0},  // UTF-8's mark is UTF-8
        {std::string("\xFF"), WideForm::None, 0},
        {std::string(""), WideForm::None, 0},
    };
    for (const auto& c : cases) {
        std::size_t mark = 9;
        EXPECT_EQ(FormOfMark(Bytes(c.start), c.start.size(), mark), c.form);
        EXPECT_EQ(mark, c.mark);
    }
}

}  // namespace
}  // namespace cyr::cli
