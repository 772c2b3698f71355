// The rules of the one decision, each a row of one table (decide.cpp): the
// trace names the row that decided, and a front end tells it by the row's
// name and description.
#pragma once

#include <cstdint>

namespace cyr {

enum class DecisionStep : std::uint8_t {
    OrderedSearch,
    RankingKeeps,
    RankingOverrules,
    RankingDecides,
    Refused,
    MethodAlone,
    PunctuationOnly,
    MacCapitals,
};

// How the ranking of every reading chose, within the decision.
enum class RankingStep : std::uint8_t {
    ShortText,
    LossyTwin,
    ReadingLeads,
    SchemesStand,
    Refused,
};

struct RuleText {
    const char* name;         // a short name, as the page and the tests know it
    const char* description;  // what the rule found, in a sentence
};

const RuleText& RuleOf(DecisionStep step);
const RuleText& RuleOf(RankingStep step);

}  // namespace cyr
