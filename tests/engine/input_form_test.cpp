#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codepage.h"
#include "input_form.h"
#include "input_form_cases.h"

namespace cyr {
namespace {

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::string Text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A whole file: its form, and its text as Python's codecs read it.
TEST(InputForm, WholeFilesReadAsPythonReadsThem) {
    for (const InputFormCase& c : INPUT_FORM_CASES) {
        std::vector<unsigned char> text;
        std::uint64_t replaced = 99;
        const InputForm form = TextOfBytes(reinterpret_cast<const unsigned char*>(c.bytes), c.length, text, &replaced);
        EXPECT_EQ(form, c.form) << c.name;
        EXPECT_EQ(Text(text), std::string(c.text, c.textLength)) << c.name;
        EXPECT_EQ(replaced, c.replaced) << c.name;
    }
}

// After a mark, pieces of every size give the text of the whole.
TEST(InputForm, PiecesOfEverySizeGiveTheWhole) {
    for (const InputFormCase& c : INPUT_FORM_CASES) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes);
        std::size_t mark = 0;
        const InputForm form = FormOfMark(bytes, c.length, mark);
        if (!HasMark(form)) continue;
        for (std::size_t piece = 1; piece <= c.length - mark; ++piece) {
            MarkedToUtf8 converter(form);
            std::vector<unsigned char> out(Utf8RoomFor(c.length));
            std::size_t written = 0;
            for (std::size_t at = mark; at < c.length; at += piece)
                written += converter.Convert(bytes + at, std::min(piece, c.length - at), out.data() + written);
            written += converter.Finish(out.data() + written);
            out.resize(written);
            EXPECT_EQ(Text(out), std::string(c.text, c.textLength)) << c.name << " in pieces of " << piece;
            EXPECT_EQ(converter.replaced, c.replaced) << c.name << " in pieces of " << piece;
        }
    }
}

TEST(InputForm, IsKnownByItsMark) {
    const struct {
        std::string start;
        InputForm form;
        std::size_t mark;
    } cases[] = {
        {std::string("\xFF\xFE\0\0", 4), InputForm::Utf32Le, 4},  // not UTF-16 opening with U+0000
        {std::string("\0\0\xFE\xFF", 4), InputForm::Utf32Be, 4},
        {std::string("\xFF\xFE" "a\0", 4), InputForm::Utf16Le, 2},
        {std::string("\xFE\xFF"), InputForm::Utf16Be, 2},
        {std::string("\xEF\xBB\xBF" "a"), InputForm::Utf8Bom, 3},
        {std::string("\xEF\xBB"), InputForm::Utf8, 0},
        {std::string("\xFF"), InputForm::Utf8, 0},
        {std::string(""), InputForm::Utf8, 0},
    };
    for (const auto& c : cases) {
        std::size_t mark = 9;
        EXPECT_EQ(FormOfMark(Bytes(c.start), c.start.size(), mark), c.form);
        EXPECT_EQ(mark, c.mark);
    }
}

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
            Utf8Verdict verdict = check.Feed(Bytes(c.input), cut);
            if (verdict.valid) verdict = check.Feed(Bytes(c.input) + cut, c.input.size() - cut);
            EXPECT_EQ(verdict.valid, c.valid) << c.input << " cut at " << cut;
            if (!verdict.valid) {
                EXPECT_EQ(verdict.offset, c.invalidAt) << c.input << " cut at " << cut;
                continue;
            }
            EXPECT_EQ(check.End().valid, c.pending == 0) << c.input << " cut at " << cut;
            EXPECT_EQ(check.End().offset, c.input.size() - c.pending) << c.input << " cut at " << cut;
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
            Utf8Verdict verdict = check.Feed(Bytes(text), cut);
            if (verdict.valid) verdict = check.Feed(Bytes(text) + cut, text.size() - cut);
            ASSERT_EQ(verdict.valid, valid) << round << " cut at " << cut;
            if (valid) EXPECT_EQ(check.multibyte, multibyte) << round;
            else EXPECT_EQ(verdict.offset, at) << round << " cut at " << cut;
        }
    }
}

}  // namespace
}  // namespace cyr
