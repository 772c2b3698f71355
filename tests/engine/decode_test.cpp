/*
 * Tests decoding from the sample up to the messages: the buffer decoded in place, the sample cut
 * and trimmed to a word boundary, the scheme chosen from a prefix, and the text shown for each
 * refusal. The small builders below make inputs whose high-bit bytes can be counted by hand, which
 * the sample cases depend on. Sizes passed to the sampling functions are one more than the text's,
 * so that the terminating zero is taken in.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode.h"
#include "test_text.h"

namespace {

using cyr::Refusal;
using cyr_test::Bytes;
using cyr_test::EscapeHighBits;
using cyr_test::Garble;
using cyr_test::Text;

// n words of five letters, each followed by a space.
std::string Words(int n) {
    // Each round adds six bytes, five of them high-bit: Words(25) is 150 bytes with 125 high-bit
    // ones, so the 128th is the third letter of whatever follows.
    std::string out;
    for (int i = 0; i < n; ++i) out += Text(cyr::Cp1251("слово "));
    return out;
}

// A word of n letters, no two alike side by side.
std::string LongWord(int n) {
    const std::string letters = Text(cyr::Cp1251("абвгдежзий"));
    std::string out;
    // The ten letters are taken in a circle. A run of one letter would not do, as repeated bytes
    // count once towards the letters needed.
    for (int i = 0; i < n; ++i) out += letters[i % letters.size()];
    return out;
}

// Repeats a text up to exactly `size` bytes.
std::string Fill(const std::string& unit, std::size_t size) {
    // The unit must not be empty, or the loop would never end. The last copy may overshoot and is
    // cut, possibly inside a word.
    std::string out;
    while (out.size() < size) out += unit;
    out.resize(size);
    return out;
}

// The space at the end keeps the last word of one copy apart from the first word of the next when
// the sentence is repeated.
const std::string SENTENCE = Text(cyr::Cp1251(
    "Пожалуйста, напишите мне, когда будет готов новый сервер. Спасибо за ваше письмо! "));
const std::string HELP_LINE_1251 =
    Text(cyr::Cp1251("Если вы можете прочесть, что здесь написано, то у вас все получилось правильно."));
const std::string HELP_LINE_866 =
    Text(cyr::Cp866("Если вы можете прочесть, что здесь написано, то у вас все получилось правильно."));

// For a refusal the test reads neither scheme nor out, so those rows hold 0 and an empty string.
struct DecodeCase {
    const char* name;
    std::string in;
    Refusal refusal;
    int scheme;
    std::string out;  // the decoded text; on a refusal the buffer must stay as it came
};

std::vector<DecodeCase> DecodeCases() {
    // Already right as it stands, so scheme 4 gives back the same letters. Its escaped case shows
    // that only escapes of high bytes are undone: =3D, the soft line break and the cut-off =E at
    // the end come through as they were.
    const std::string thanks = Text(cyr::Cp1251("спасибо за ваше письмо"));
    // The terminating zero counts in the share of letters. Three letters, 20 dots and the zero
    // make 24 bytes, exactly an eighth, which passes on to the next check; with 21 dots it is 3 of
    // 25 and refused.
    std::vector<DecodeCase> cases = {
        {"empty", "", Refusal::EmptyText, 0, ""},
        {"English only", "Plain English, =3D=20=7F escapes of low bytes only.", Refusal::TooFewLetters, 0, ""},
        {"one two-letter word", "See you at " + Text(cyr::Cp1251("да")) + " noon, bye.", Refusal::TooFewLetters, 0, ""},
        {"repeated bytes count once", Text(cyr::Cp1251("ааааа ббббб")), Refusal::TooFewLetters, 0, ""},
        {"letters under an eighth", Text(cyr::Cp1251("щфх")) + std::string(21, '.'), Refusal::TooFewLetters, 0, ""},
        {"letters an eighth", Text(cyr::Cp1251("щфх")) + std::string(20, '.'), Refusal::TooLittleEvidence, 0, ""},
        {"no scheme", Text(cyr::Cp1251("щфх жщц фхщ цжф")), Refusal::NoSchemeFound, 0, ""},
        {"too little evidence", Text(cyr::Cp1251("щфх жщц фхщ")), Refusal::TooLittleEvidence, 0, ""},
        {"escaped, refused", EscapeHighBits(Text(cyr::Cp1251("щфх жщц фхщ цжф"))), Refusal::NoSchemeFound, 0, ""},
        {"escaped, already right", "Re: " + EscapeHighBits(thanks) + " =3D soft=\r\nbreak =E",
         Refusal::None, 4, "Re: " + thanks + " =3D soft=\r\nbreak =E"},
        {"quoted-printable KOI8-R", EscapeHighBits(Garble(SENTENCE, 3)), Refusal::None, 3, SENTENCE},
        {"help line in CP866", HELP_LINE_866, Refusal::None, 7, HELP_LINE_1251},
        {"full buffer of KOI8-R", Garble(Fill(SENTENCE, cyr::TEXT_CAPACITY), 3), Refusal::None, 3,
         Fill(SENTENCE, cyr::TEXT_CAPACITY)},
    };
    // A full buffer of escapes: one unit of the sentence per round, the rest padded.
    const std::string unit = EscapeHighBits(Garble(SENTENCE, 3));
    const std::size_t rounds = cyr::TEXT_CAPACITY / unit.size();
    std::string escaped, plain;
    for (std::size_t i = 0; i < rounds; ++i) escaped += unit, plain += SENTENCE;
    // Only whole units were added, so escaped is never longer than the capacity and the unsigned
    // subtraction cannot wrap.
    const std::string pad(cyr::TEXT_CAPACITY - escaped.size(), '.');
    cases.push_back({"full buffer of escapes", escaped + pad, Refusal::None, 3, plain + pad});
    return cases;
}

TEST(DecodeInPlace, RefusesOrDecodes) {
    for (const auto& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.in.size(), cyr::TEXT_CAPACITY);
        // Bytes past the terminating zero must survive too.
        std::vector<char> buffer(cyr::TEXT_BUFFER_SIZE, '#');
        // The extra byte is the terminating zero, without which the text would run on into the '#'
        // filling.
        std::memcpy(buffer.data(), c.in.c_str(), c.in.size() + 1);
        const std::vector<char> before = buffer;
        const cyr::DecodeOutcome outcome = cyr::DecodeInPlace(buffer.data());
        EXPECT_EQ(outcome.refusal, c.refusal);
        if (c.refusal != Refusal::None) {
            EXPECT_TRUE(buffer == before) << "the text was written";
            continue;
        }
        EXPECT_EQ(outcome.scheme, c.scheme);
        // Read up to the first zero, so this also checks that a text made shorter by undoing
        // escapes is ended anew in the right place.
        EXPECT_EQ(std::string(buffer.data()), c.out);
    }
}

// The cut's numbers are start, length, highBits, letters and wordEnds. In the frame line, two
// letters, four dashes and three letters give 9 high-bit bytes but 6 letters, and the dashes make
// a word end of their own.
struct SampleCase {
    const char* name;
    std::string text;
    cyr::Sample cut;        // as cut at the 128th high-bit byte or the terminating zero
    std::size_t trimmed;    // its length once ended at a word boundary
    Refusal refusal;
};

TEST(CutSample, StartLengthCountsAndWordBoundary) {
    const std::string end = Text(cyr::Cp1251(" конец"));
    // Without a high-bit byte the start is the whole size passed: 4 for "abc" with its zero. In
    // "cut 21 letters in", 105 + 2 high-bit bytes come before the long word, so the 128th is its
    // 21st letter and the cut is 150 bytes long. Dropping 20 leaves 130, with one letter of that
    // word still in.
    const SampleCase cases[] = {
        // Runs to the end, terminating zero included.
        {"short", "abc " + Text(cyr::Cp1251("Привет мир")), {4, 11, 9, 9, 2}, 11, Refusal::None},
        {"frame line", Text(cyr::Cp1251("да ———— нет")), {0, 12, 9, 6, 3}, 12, Refusal::TooFewLetters},
        {"no high-bit byte", "abc", {4, 0, 0, 0, 0}, 0, Refusal::TooFewLetters},
        {"empty", "", {1, 0, 0, 0, 0}, 0, Refusal::EmptyText},
        // The 128th high-bit byte inside a word: at most 20 of its bytes are dropped.
        {"cut 3 letters in", Words(25) + LongWord(30) + end, {0, 153, 128, 128, 25}, 150, Refusal::None},
        {"cut 20 letters in", Words(21) + Text(cyr::Cp1251("абв ")) + LongWord(40) + end, {0, 150, 128, 128, 22}, 130,
         Refusal::None},
        {"cut 21 letters in", Words(21) + Text(cyr::Cp1251("аб ")) + LongWord(40) + end, {0, 150, 128, 128, 22}, 130,
         Refusal::None},
        // The limit at the end of a word takes in the byte after it.
        {"cut at a word end", Words(25) + Text(cyr::Cp1251("абв")) + end, {0, 153, 128, 128, 25}, 154, Refusal::None},
        {"cut at the text end", Words(25) + Text(cyr::Cp1251("абв")), {0, 153, 128, 128, 25}, 154, Refusal::None},
        {"leading English", "Hi! " + Words(25) + LongWord(30), {4, 153, 128, 128, 25}, 150, Refusal::None},
        // One word throughout counts as one word end.
        {"one long word", LongWord(130), {0, 128, 128, 128, 0}, 108, Refusal::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const cyr::Sample got = cyr::CutSample(Bytes(c.text), c.text.size() + 1);
        EXPECT_EQ(got.start, c.cut.start);
        EXPECT_EQ(got.length, c.cut.length);
        EXPECT_EQ(got.highBits, c.cut.highBits);
        EXPECT_EQ(got.letters, c.cut.letters);
        EXPECT_EQ(got.wordEnds, c.cut.wordEnds);
        cyr::Sample prepared{};
        // CutSample gives numbers even for a text that is refused here, so the cut is compared for
        // every case and the trimmed length only for accepted ones.
        ASSERT_EQ(cyr::PrepareSample(Bytes(c.text), c.text.size() + 1, prepared), c.refusal);
        if (c.refusal == Refusal::None) {
            EXPECT_EQ(prepared.start, c.cut.start);
            EXPECT_EQ(prepared.length, c.trimmed);
        }
    }
}

// A prefix reaching one byte past the 128th high-bit byte decides as the whole text.
TEST(ChooseScheme, PrefixDecidesAsTheWholeText) {
    // Each text needs at least 128 high-bit bytes: the search below uses at(), which throws when
    // it runs off the end.
    const std::string texts[] = {
        Words(25) + LongWord(30) + Text(cyr::Cp1251(" конец")),
        Words(21) + Text(cyr::Cp1251("аб ")) + LongWord(40),
        "Hello " + Garble(Fill(SENTENCE, 600), 3),
        Garble(Fill(SENTENCE, 600), 14),
        Fill(Text(cyr::Cp1251("ааааа ")), 400),
        Fill(Text(cyr::Cp1251("щфх жщц ")), 400),
    };
    for (const auto& text : texts) {
        const std::size_t whole = text.size() + 1;
        const cyr::DecodeOutcome expected = cyr::ChooseScheme(Bytes(text), whole);
        const cyr::Sample expectedSample = cyr::CutSample(Bytes(text), whole);
        std::size_t past = 0;
        // Leaves past just after the 128th high-bit byte. For the first text that byte is at index
        // 152, so past is 153 and the shortest prefix tried is 154 bytes, the byte after the limit
        // included, since a word ending at the limit is recognised by it.
        for (std::uint32_t highBits = 0; highBits < 128; ++past)
            if (static_cast<unsigned char>(text.at(past)) >= 0x80) ++highBits;
        for (std::size_t length = past + 1; length < whole; ++length) {
            const cyr::DecodeOutcome got = cyr::ChooseScheme(Bytes(text), length);
            ASSERT_EQ(got.refusal, expected.refusal) << text << " prefix " << length;
            ASSERT_EQ(got.scheme, expected.scheme) << text << " prefix " << length;
            const cyr::Sample sample = cyr::CutSample(Bytes(text), length);
            ASSERT_EQ(sample.length, expectedSample.length) << text << " prefix " << length;
        }
    }
}

// Sizes and end bytes are checked on the oracle's messages first, so a damaged oracle fails by
// itself before the program's texts are compared with it.
struct MessageCase {
    Refusal refusal;
    std::size_t captionSize, textSize;
    unsigned char captionFirst, captionLast, textFirst, textLast;
};

TEST(MessageFor, CaptionsAndTextsInWindows1251) {
    const MessageCase cases[] = {
        {Refusal::EmptyText, 17, 142, 0xCE, 0xF2, 0xD2, '.'},
        {Refusal::TooFewLetters, 32, 945, 0xCD, 0xF3, 0xC2, '.'},
        {Refusal::NoSchemeFound, 32, 312, 0xCD, 0xF3, 0xCD, '.'},
        {Refusal::TooLittleEvidence, 32, 697, 0xCD, 0xF3, 0xCD, '.'},
    };
    for (const auto& c : cases) {
        // The oracle has no entry for None, so the refusal of value 1 is at index 0.
        const auto& expected = oracle::REFUSAL_MESSAGES[static_cast<int>(c.refusal) - 1];
        ASSERT_EQ(expected.captionSize, c.captionSize);
        ASSERT_EQ(expected.textSize, c.textSize);
        ASSERT_EQ(expected.caption[0], c.captionFirst);
        ASSERT_EQ(expected.caption[c.captionSize - 1], c.captionLast);
        ASSERT_EQ(expected.text[0], c.textFirst);
        ASSERT_EQ(expected.text[c.textSize - 1], c.textLast);
        const cyr::RefusalMessage got = cyr::MessageFor(c.refusal);
        EXPECT_EQ(std::string(got.caption), std::string(reinterpret_cast<const char*>(expected.caption), expected.captionSize));
        EXPECT_EQ(std::string(got.text), std::string(reinterpret_cast<const char*>(expected.text), expected.textSize));
    }
    // EXPECT_STREQ tells a null pointer from an empty string, so None must give real empty
    // strings.
    EXPECT_STREQ(cyr::MessageFor(Refusal::None).caption, "");
    EXPECT_STREQ(cyr::MessageFor(Refusal::None).text, "");
}

}  // namespace
