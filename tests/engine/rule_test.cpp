// Cases each of which one rule of the decision or the repair stands for: a
// text that comes out wrong when that rule does (rule_cases.h, made by
// make_rule_cases.py from Python's codecs).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repair.h"
#include "repair_text.h"
#include "rule_cases.h"

namespace {

using cyr::Refusal;
using cyr::RepairOutcome;

using cyr_test::Decide;
using cyr_test::Repaired;
using cyr_test::RepairedInPieces;

// What the decision makes of a text: the text itself when it refuses.
std::string Outcome(const std::string& text) {
    const RepairOutcome outcome = Decide(text);
    return outcome.refusal == Refusal::None ? Repaired(outcome, text) : text;
}

TEST(Rules, EachTextIsDecidedAsTheReadingThatMadeIt) {
    for (const auto& c : rule_cases::DECIDED) {
        const RepairOutcome outcome = Decide(c.seen);
        ASSERT_EQ(outcome.refusal, Refusal::None) << c.original;
        EXPECT_STREQ(cyr::READINGS[outcome.reading].name, c.reading) << c.original;
        EXPECT_EQ(Repaired(outcome, c.seen), c.original) << c.reading;
    }
}

TEST(Rules, CorrectRussianBeforeEnglishQuotesIsKept) {
    for (const char* text : rule_cases::UNCHANGED) EXPECT_EQ(Outcome(text), text);
}

TEST(Rules, AnUncertainTextIsKeptOrRepairedButNeverMadeWrong) {
    for (const auto& c : rule_cases::KEPT_OR_RIGHT) {
        const std::string result = Outcome(c.seen);
        EXPECT_TRUE(result == c.seen || result == c.original) << c.original << " gave " << result;
    }
}

TEST(Rules, AnEncodedWordsCharsetIsReadWithoutItsLanguage) {
    for (const auto& c : rule_cases::LANGUAGE_TAGGED) EXPECT_EQ(Outcome(c.seen), c.original) << c.seen;
}

TEST(Rules, ALetterCutInsideACharacterKeepsAllThatCame) {
    for (const auto& c : rule_cases::CUT_LETTERS) {
        const RepairOutcome outcome = Decide(c.seen);
        ASSERT_EQ(outcome.refusal, Refusal::None) << c.original;
        ASSERT_STREQ(cyr::READINGS[outcome.reading].name, "utf8-as-cp1251");
        // Piece 0: the whole text at once.
        for (const std::size_t piece : {0, 1, 2, 3})
            EXPECT_EQ(piece ? RepairedInPieces(outcome, c.seen, piece) : Repaired(outcome, c.seen), c.original)
                << "in pieces of " << piece;
    }
}

}  // namespace
