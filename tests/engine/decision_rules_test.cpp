/*
 * Checks the tables of rule texts and that the rules are within reach. One test requires each
 * listed step to have its own name and description. The other runs the shared repair cases through
 * the decision, gathers the steps the trace reports, and then looks for each listed step among
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "decision_rules.h"
#include "repair_cases.h"
#include "repair_text.h"
#include "repair_trace.h"
#include "rule_cases.h"

namespace {

using cyr::DecisionStep;
using cyr::Method;
using cyr::RankingStep;

// Listed by hand: both tests walk these arrays, so a new step goes unchecked until it is added
// here.
constexpr DecisionStep STEPS[] = {
    DecisionStep::OrderedSearch, DecisionStep::RankingKeeps, DecisionStep::RankingOverrules,
    DecisionStep::RankingDecides, DecisionStep::Refused, DecisionStep::MethodAlone,
    DecisionStep::PunctuationOnly, DecisionStep::MacCapitals,
};

constexpr RankingStep RANKING_STEPS[] = {
    RankingStep::ShortText, RankingStep::LossyTwin, RankingStep::ReadingLeads, RankingStep::SchemesStand,
    RankingStep::Refused,
};

// N is deduced from the array, so it follows the list's length. A null text must end the function
// before strlen reads it.
template <typename Step, std::size_t N>
void ExpectOwnTexts(const Step (&steps)[N]) {
    // Sets of strings compare contents rather than pointers, so two rules with the same text leave
    // the set smaller than N.
    std::set<std::string> names, descriptions;
    for (const Step step : steps) {
        const cyr::RuleText& rule = cyr::RuleOf(step);
        ASSERT_NE(rule.name, nullptr);
        ASSERT_NE(rule.description, nullptr);
        EXPECT_GT(std::strlen(rule.description), std::strlen(rule.name));
        names.insert(rule.name);
        descriptions.insert(rule.description);
    }
    EXPECT_EQ(names.size(), N);
    EXPECT_EQ(descriptions.size(), N);
}

TEST(DecisionRules, EachRuleHasItsOwnNameAndDescription) {
    ExpectOwnTexts(STEPS);
    ExpectOwnTexts(RANKING_STEPS);
}

// Every rule of the tables decides some text: a rule placed where the ones
// before it always take the outcome would never be seen.
TEST(DecisionRules, EachRuleDecidesSomeText) {
    std::set<DecisionStep> seen;
    std::set<RankingStep> ranked;
    cyr::RepairTrace trace;
    // One trace serves every call, so its steps are put into the sets right after each decision,
    // before the next one.
    auto decide = [&](const char* text, Method method) {
        cyr_test::Decide(text, method, &trace);
        seen.insert(trace.step);
        ranked.insert(trace.rankingStep);
    };
    for (const auto& c : repair_cases::GARBLED) decide(c.seen, Method::Decision);
    for (const auto& c : repair_cases::BESIDE) decide(c.seen, Method::Decision);
    for (const auto& c : repair_cases::LOSSY) decide(c.seen, Method::Decision);
    for (const auto& c : repair_cases::TRANSFERRED) decide(c.seen, Method::Decision);
    for (const char* c : repair_cases::CORRECT) decide(c, Method::Decision);
    for (const char* c : repair_cases::STRIPPED) decide(c, Method::Decision);
    for (const auto& c : repair_cases::KEPT) decide(c.utf8, Method::Decision);
    for (const auto& c : rule_cases::DECIDED) decide(c.seen, Method::Decision);
    // The only text here run by another method, so that a step reached only outside
    // Method::Decision can be seen too.
    decide(repair_cases::GARBLED[0].seen, Method::Ranked);
    for (const DecisionStep step : STEPS) EXPECT_TRUE(seen.count(step)) << cyr::RuleOf(step).name;
    for (const RankingStep step : RANKING_STEPS) EXPECT_TRUE(ranked.count(step)) << cyr::RuleOf(step).name;
}

}  // namespace
