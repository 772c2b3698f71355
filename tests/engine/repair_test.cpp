/*
 * Checks the path from a garbled UTF-8 text to its repair: DecideText picks a reading or refuses,
 * and RepairText or RepairStream applies the outcome. Decide and the Repaired helpers wrap these
 * steps, and tables of cases supply the texts with their expected readings and originals. Several
 * tests run the same text under different methods to show where the ordered search, the ranking
 * and the default agree or part. Others go through DecodeBuffer, which works on a zero-terminated
 * Windows-1251 buffer and may leave its result either there or in a separate UTF-8 buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cp1251_utf8.h"
#include "decode.h"
#include "repair.h"
#include "repair_cases.h"
#include "repair_trace.h"
#include "test_text.h"

namespace {

using cyr::Method;
using cyr::Refusal;
using cyr::RepairOutcome;

// The pointer is into the string's own storage, so it is good only while that string lives
// unchanged.
const unsigned char* Data(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The buffer is sized by RepairRoom for the input's length, and the result is cut to the count
// that RepairText returns.
std::string Repaired(const RepairOutcome& outcome, const std::string& text) {
    std::vector<unsigned char> out(cyr::RepairRoom(text.size()));
    const std::size_t n = cyr::RepairText(outcome, Data(text), text.size(), out.data());
    return std::string(reinterpret_cast<const char*>(out.data()), n);
}

// The repair of a text fed in pieces of `piece` bytes.
std::string RepairedInPieces(const RepairOutcome& outcome, const std::string& text, std::size_t piece) {
    cyr::RepairStream stream(outcome);
    std::string result;
    // Sized for one piece and reused, also by Finish, so each output is appended before the next
    // call overwrites it.
    std::vector<unsigned char> out(cyr::RepairRoom(piece));
    for (std::size_t at = 0; at < text.size(); at += piece) {
        const std::size_t n = stream.Feed(Data(text) + at, std::min(piece, text.size() - at), out.data());
        result.append(reinterpret_cast<const char*>(out.data()), n);
    }
    // Finish may still write bytes after the last Feed, so the repair is complete only with them
    // added.
    const std::size_t n = stream.Finish(out.data());
    return result.append(reinterpret_cast<const char*>(out.data()), n);
}

RepairOutcome Decide(const std::string& text, Method method = Method::Decision) {
    return cyr::DecideText(Data(text), text.size(), true, method);
}

// The string is first made as long as the conversion could need, then cut to the length really
// written. Six Cyrillic letters, as in Привет, take 6 bytes before and 12 after.
std::string Utf8(const std::string& cp1251) {
    std::string out(cp1251.size() * cyr::UTF8_PER_CP1251, '\0');
    out.resize(cyr::Cp1251ToUtf8(Data(cp1251), cp1251.size(), reinterpret_cast<unsigned char*>(out.data())));
    return out;
}

TEST(Repair, EachKindOfGarblingComesBackUnderTheDefaultAndTheRanking) {
    for (const auto& c : repair_cases::GARBLED) {
        for (const Method method : {Method::Decision, Method::Ranked}) {
            const RepairOutcome outcome = Decide(c.seen, method);
            ASSERT_EQ(outcome.refusal, Refusal::None) << c.reading << ": " << c.seen;
            // The reading is an index into READINGS. Comparing names keeps the cases independent
            // of the order of that table.
            EXPECT_STREQ(cyr::READINGS[outcome.reading].name, c.reading) << c.seen;
            EXPECT_EQ(Repaired(outcome, c.seen), c.original) << c.reading;
        }
    }
}

TEST(Repair, AStreamCutAnywhereGivesTheWholeRepair) {
    for (const auto& c : repair_cases::GARBLED) {
        const RepairOutcome outcome = Decide(c.seen);
        // Pieces of 1 to 3 bytes cut through UTF-8 characters, so the stream has to carry an
        // unfinished one over to the next Feed.
        for (const std::size_t piece : {1, 2, 3, 5, 64})
            EXPECT_EQ(RepairedInPieces(outcome, c.seen, piece), c.original) << c.reading << " in pieces of " << piece;
    }
    for (const auto& c : repair_cases::TRANSFERRED) {
        const RepairOutcome outcome = Decide(c.seen);
        // The yardstick here is the repair at once, not c.original, because the repaired text may
        // hold more than the original words.
        const std::string whole = Repaired(outcome, c.seen);
        for (const std::size_t piece : {1, 2, 7})
            EXPECT_EQ(RepairedInPieces(outcome, c.seen, piece), whole) << c.name << " in pieces of " << piece;
    }
}

TEST(Repair, MailTransferEncodingsAreUndoneAndTheResultRepaired) {
    for (const auto& c : repair_cases::TRANSFERRED) {
        const RepairOutcome outcome = Decide(c.seen);
        ASSERT_EQ(outcome.refusal, Refusal::None) << c.name;
        const std::string result = Repaired(outcome, c.seen);
        // The original is searched for within the result, since other text may stand around it.
        // The second check looks for "=?", which opens an encoded word in a mail header; none may
        // be left over.
        EXPECT_NE(result.find(c.original), std::string::npos) << c.name << " gave " << result;
        EXPECT_EQ(result.find("=?"), std::string::npos) << c.name;
    }
}

TEST(Repair, QuotedPrintableLosesSoftBreaksAndLowEscapesOnlyOutsideTheOrderedSearch) {
    const std::string koi8 = cyr_test::Text(cyr::Cp1251("Здравствуйте, Иван! Спасибо за письмо."));
    // In quoted-printable, =3D stands for an equals sign and an equals sign at the end of a line
    // is a soft break that joins two lines. The default undoes both, giving "a=b " before the
    // letter; the ordered search decodes the escaped high bytes but keeps these two as they are.
    const std::string qp = "a=3Db =\r\n" + cyr_test::EscapeHighBits(cyr_test::Garble(koi8, 3));
    EXPECT_EQ(Repaired(Decide(qp), qp), "a=b " + Utf8(koi8));
    const RepairOutcome ordered = Decide(qp, Method::Ordered);
    ASSERT_EQ(ordered.refusal, Refusal::None);
    EXPECT_EQ(Repaired(ordered, qp), "a=3Db =\r\n" + Utf8(koi8));
}

TEST(Repair, CorrectTextComesBackUnchangedOrIsRefused) {
    for (const char* text : repair_cases::CORRECT) {
        for (const Method method : {Method::Decision, Method::Ranked}) {
            const RepairOutcome outcome = Decide(text, method);
            // A refusal is a fair answer to correct text. What is not allowed is a reading that
            // alters it by even one byte.
            if (outcome.refusal != Refusal::None) continue;
            EXPECT_EQ(Repaired(outcome, text), text) << cyr::READINGS[outcome.reading].name;
        }
    }
}

TEST(Repair, TheOrderedSearchGivesWayOnlyWhereItIsPlainlyWrong) {
    struct Case {
        std::string text;  // Windows-1251
        // Both numbers are schemes: the one the ordered search must pick and the one the default
        // must settle on. Where they differ, the default overrules the ordered search.
        int ordered, decided;
    };
    const std::string letter = cyr_test::Text(cyr::Cp1251("Привет, уважаемый друг! Посылаю вам письмо с документами."));
    const std::string mail = cyr_test::Text(cyr::Cp1251("Здравствуйте, Иван! Спасибо за ваше письмо."));
    const Case cases[] = {
        {cyr_test::Text(cyr::Cp1251("Мы ищем")), 2, 4},    // correct text the ordered search changes
        {cyr_test::Garble(letter, 3), 2, 3},                // KOI8-R that the ordered search takes for scheme 2
        {cyr_test::Garble(mail, 3), 3, 3},                  // where it is right, it stands
        {cyr_test::Garble(mail, 7), 7, 7},
    };
    for (const Case& c : cases) {
        const std::string utf8 = Utf8(c.text);
        const RepairOutcome ordered = Decide(utf8, Method::Ordered);
        ASSERT_EQ(ordered.refusal, Refusal::None);
        EXPECT_EQ(cyr::READINGS[ordered.reading].scheme, c.ordered) << utf8;
        const RepairOutcome decided = Decide(utf8);
        ASSERT_EQ(decided.refusal, Refusal::None);
        // (a scheme, or the reading that completes it)
        const cyr::Reading& r = cyr::READINGS[decided.reading];
        // A reading beyond the schemes has scheme 0 and names in completes the scheme it extends,
        // so either form of the expected scheme passes.
        EXPECT_EQ(r.scheme ? r.scheme : r.completes, c.decided) << utf8;
    }
}

TEST(Repair, TextWithNoSignOfGarblingIsKeptByteForByte) {
    // DecodeBuffer is given no size for this output, so it gets room for the repair of the largest
    // text buffer.
    std::unique_ptr<unsigned char[]> utf8(new unsigned char[cyr::RepairRoom(cyr::TEXT_BUFFER_SIZE)]);
    for (const auto& k : repair_cases::KEPT) {
        for (const Method method : {Method::Decision, Method::Ranked}) {
            const RepairOutcome outcome = Decide(k.utf8, method);
            // Kept goes together with Refusal::None: leaving a text alone counts as a decision,
            // not as a failure to make one.
            EXPECT_TRUE(outcome.kept) << k.utf8;
            ASSERT_EQ(outcome.refusal, Refusal::None) << k.utf8;
            EXPECT_EQ(Repaired(outcome, k.utf8), k.utf8);
        }
        // Cases without a Windows-1251 form have a null here and skip the buffer half of the test.
        if (!k.cp1251) continue;
        // The Windows program's buffer keeps its bytes.
        std::vector<char> buffer(k.cp1251, k.cp1251 + std::strlen(k.cp1251) + 1);
        EXPECT_TRUE(cyr::DecodeBuffer(buffer.data(), Method::Decision, utf8.get()).kept) << k.utf8;
        EXPECT_STREQ(buffer.data(), k.cp1251);
    }
}

TEST(Repair, TheOrderedSearchAloneKeepsNothingAndRefusesAsTheDecodeCommandDoes) {
    for (const auto& k : repair_cases::KEPT) {
        const RepairOutcome outcome = Decide(k.utf8, Method::Ordered);
        // Without the check for signs of garbling, kept must stay false for the very texts that
        // the other two methods keep.
        EXPECT_FALSE(outcome.kept) << k.utf8;
        if (!k.cp1251) continue;
        // DecodeInPlace writes to its argument, so it gets a copy, with the closing zero included
        // by the + 1.
        std::vector<char> buffer(k.cp1251, k.cp1251 + std::strlen(k.cp1251) + 1);
        EXPECT_EQ(outcome.refusal, cyr::DecodeInPlace(buffer.data()).refusal) << k.utf8;
    }
    // The two Cyrillic letters of да among English words are too few to judge by.
    EXPECT_EQ(Decide(Utf8(cyr_test::Text(cyr::Cp1251("English words and one word да here"))), Method::Ordered).refusal,
              Refusal::TooFewLetters);
}

TEST(Repair, ARefusalSaysWhatWasFound) {
    // Letters that lost their 8th bit are told so; 8-bit text is told that no scheme fits it.
    for (const char* text : repair_cases::STRIPPED) {
        EXPECT_EQ(Decide(text).refusal, Refusal::TooFewLetters) << text;
        EXPECT_FALSE(Decide(text).kept) << text;
    }
    // These are real 8-bit letters, unlike the ones above, but they form no words under any
    // scheme, so the reason given must differ.
    EXPECT_EQ(Decide(Utf8(cyr_test::Text(cyr::Cp1251("щфх жщц фхщ цжф")))).refusal, Refusal::NoSchemeFound);
}

TEST(Repair, CharactersBesideAGarbledTextPassThrough) {
    for (const auto& c : repair_cases::BESIDE) {
        const RepairOutcome outcome = Decide(c.seen);
        ASSERT_EQ(outcome.refusal, Refusal::None) << c.reading << ": " << c.seen;
        EXPECT_STREQ(cyr::READINGS[outcome.reading].name, c.reading) << c.seen;
        EXPECT_EQ(Repaired(outcome, c.seen), c.original) << c.reading;
    }
}

// The Decode command's buffer: under the ordered search exactly what the
// Decode command gives, in place, for every scheme's garbling.
TEST(Repair, DecodeBufferUnderTheOrderedSearchIsTheDecodeCommand) {
    const std::string mail = cyr_test::Text(cyr::Cp1251("Здравствуйте, Иван! Спасибо за ваше письмо. Пожалуйста, пришлите адрес."));
    std::unique_ptr<unsigned char[]> utf8(new unsigned char[cyr::RepairRoom(cyr::TEXT_BUFFER_SIZE)]);
    for (int scheme = 1; scheme <= cyr::SCHEME_COUNT; ++scheme) {
        // Each garbling is tried as raw bytes and with its high bytes written as escapes.
        for (const bool escaped : {false, true}) {
            std::string text = cyr_test::Garble(mail, scheme);
            if (escaped) text = cyr_test::EscapeHighBits(text);
            std::vector<char> expected(text.begin(), text.end());
            expected.push_back(0);
            // DecodeInPlace on one copy sets the expected bytes, and DecodeBuffer works on a
            // second copy. Both change their argument, so they can't share one.
            const cyr::DecodeOutcome old = cyr::DecodeInPlace(expected.data());
            std::vector<char> buffer(text.begin(), text.end());
            buffer.push_back(0);
            const RepairOutcome outcome = cyr::DecodeBuffer(buffer.data(), Method::Ordered, utf8.get());
            ASSERT_EQ(outcome.refusal, old.refusal) << "scheme " << scheme;
            // Where both refuse for the same reason, there is no reading or scheme to compare.
            if (old.refusal != Refusal::None) continue;
            EXPECT_TRUE(cyr::AppliesInPlace(outcome));
            EXPECT_EQ(cyr::READINGS[outcome.reading].scheme, old.scheme);
            // The comparison ends at the first zero, so bytes left behind it in either buffer
            // don't matter.
            EXPECT_STREQ(buffer.data(), expected.data()) << "scheme " << scheme;
        }
    }
}

TEST(Repair, DecodeBufferWritesAReadingBeyondTheSchemesAsUtf8) {
    // UTF-8 shown as Windows-1251 is all Windows-1251 characters, so it reaches the Decode command's buffer.
    const std::string seen = repair_cases::GARBLED[0].seen;
    std::string cp1251;
    // Turns the UTF-8 case back into the Windows-1251 bytes that a buffer would hold, one
    // character at a time. The loop has no fixed step because a character's width varies, and the
    // assertion on n keeps malformed input from looping forever.
    for (std::size_t i = 0; i < seen.size();) {
        char32_t cp = 0;
        const int n = cyr::DecodeUtf8(Data(seen) + i, seen.size() - i, cp);
        ASSERT_GT(n, 0);
        cp1251 += static_cast<char>(cyr::Cp1251Byte(cp));
        i += static_cast<std::size_t>(n);
    }
    std::vector<char> buffer(cp1251.begin(), cp1251.end());
    buffer.push_back(0);
    std::unique_ptr<unsigned char[]> utf8(new unsigned char[cyr::RepairRoom(cyr::TEXT_BUFFER_SIZE)]);
    const RepairOutcome outcome = cyr::DecodeBuffer(buffer.data(), Method::Decision, utf8.get());
    ASSERT_EQ(outcome.refusal, Refusal::None);
    // A false answer tells the caller to take the result from the utf8 buffer. The last check
    // shows that the input buffer was left as it was.
    EXPECT_FALSE(cyr::AppliesInPlace(outcome));
    EXPECT_STREQ(reinterpret_cast<const char*>(utf8.get()), repair_cases::GARBLED[0].original);
    EXPECT_EQ(std::string(buffer.data()), cp1251);
}

TEST(Repair, APlainStartOfAnyLengthDoesNotChangeTheDecision) {
    const std::string koi8 = Utf8(cyr_test::Garble(
        cyr_test::Text(cyr::Cp1251("Здравствуйте, Иван! Спасибо за ваше письмо.")), 3));
    // Three windows' worth of plain letters. If they used up the window, the Cyrillic text behind
    // them would never be weighed and the reading would change.
    const std::string prefix(3 * cyr::WINDOW_TOKENS, 'x');
    const RepairOutcome alone = Decide(koi8);
    const RepairOutcome behind = Decide(prefix + "\n" + koi8);
    ASSERT_EQ(behind.refusal, Refusal::None);
    // The reading is compared with the one found for the text alone, so the test doesn't depend on
    // which reading that is.
    EXPECT_EQ(behind.reading, alone.reading);
}

TEST(Repair, PunctuationIsReadWhereverItStandsAndWhereItsLostByteIsMarked) {
    struct Case {
        std::string seen, repaired;
    };
    const std::string english(3 * 2048, 'a');
    // The apostrophe ’ is E2 80 99 in UTF-8, and Windows-1251 shows these bytes as в, Ђ and ™. The
    // repair has to join those three characters into one again and leave the é and the English
    // around them alone.
    const Case cases[] = {
        // Far behind the first character above U+007F, in the same window.
        {"\u00e9t\u00e9 " + english + " it\u0432\u0402\u2122s", "\u00e9t\u00e9 " + english + " it\u2019s"},
        // The third byte of ‘ (0x98), which Windows-1251 lacks, lost as U+FFFD or a question mark.
        {"\u0432\u0402\ufffdquoted\u0432\u0402\u2122", "\u2018quoted\u2019"},
        {"\u0432\u0402?quoted\u0432\u0402\u2122", "\u2018quoted\u2019"},
    };
    for (const Case& c : cases) {
        const RepairOutcome outcome = Decide(c.seen);
        // The first case is over 6000 characters long, so a failure message shows just its start.
        ASSERT_EQ(outcome.refusal, Refusal::None) << c.seen.substr(0, 40);
        EXPECT_STREQ(cyr::READINGS[outcome.reading].name, "utf8-punctuation-as-cp1251");
        EXPECT_EQ(Repaired(outcome, c.seen), c.repaired);
    }
}

TEST(Repair, ReadingsAreFoundByNumberOrName) {
    EXPECT_EQ(cyr::FindReading("3"), cyr::ReadingOfScheme(3));
    EXPECT_STREQ(cyr::READINGS[cyr::FindReading("utf8-as-cp1251")].name, "utf8-as-cp1251");
    EXPECT_EQ(cyr::FindReading("18"), -1);
    // Names must match in full: "utf8" is the beginning of a known name and still gives -1, as
    // does a number that no scheme has.
    EXPECT_EQ(cyr::FindReading("utf8"), -1);
    // The schemes come first and in order, so index 2 holds scheme 3, and the readings after them
    // have scheme 0. That 0 is what tells a further reading from a scheme.
    for (int r = 0; r < cyr::READING_COUNT; ++r)
        EXPECT_EQ(cyr::READINGS[r].scheme, r < cyr::SCHEME_COUNT ? r + 1 : 0) << cyr::READINGS[r].name;
}

}  // namespace
