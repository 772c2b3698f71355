// Cases each of which one rule of the decision or the repair stands for: a
// text that comes out wrong when that rule does (rule_cases.h, made by
// make_rule_cases.py from Python's codecs).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repair.h"
#include "rule_cases.h"

namespace {

using cyr::Method;
using cyr::Refusal;
using cyr::RepairOutcome;

const unsigned char* Data(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

RepairOutcome Decide(const std::string& text) { return cyr::DecideText(Data(text), text.size(), true, Method::Decision); }

// The repair of a text fed in pieces of `piece` bytes (all of it at once by default).
std::string Repaired(const RepairOutcome& outcome, const std::string& text, std::size_t piece = 0) {
    if (piece == 0) piece = text.size() + 1;
    cyr::RepairStream stream(outcome);
    std::string result;
    std::vector<unsigned char> out(cyr::RepairRoom(piece));
    for (std::size_t at = 0; at < text.size(); at += piece) {
        const std::size_t n = stream.Feed(Data(text) + at, std::min(piece, text.size() - at), out.data());
        result.append(reinterpret_cast<const char*>(out.data()), n);
    }
    const std::size_t n = stream.Finish(out.data());
    return result.append(reinterpret_cast<const char*>(out.data()), n);
}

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
        for (const std::size_t piece : {0, 1, 2, 3})
            EXPECT_EQ(Repaired(outcome, c.seen, piece), c.original) << "in pieces of " << piece;
    }
}

}  // namespace
