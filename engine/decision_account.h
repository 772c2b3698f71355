// A decision told to a person: every reading in the order the ranking put
// them, the reading that came next with another text, and how sure the
// choice is by its lead over that one.
#pragma once

#include <cstdint>
#include <vector>

#include "repair.h"
#include "repair_trace.h"

namespace cyr {

// One line of the ranking: a reading and its score without the word lists'
// part, the measure on which the decision compares schemes and other readings.
struct RankedPlace {
    int reading;
    bool scored;
    std::int32_t score;  // quarter bits
};

// Best first; the readings the ranking could not score last.
std::vector<RankedPlace> RankedPlaces(const RepairTrace& trace);

// A lead of this many bits over the next reading is a sure choice, of the
// second a fair one; below it the next reading reads almost as well.
inline constexpr std::int32_t SURE_LEAD_BITS = 30;
inline constexpr std::int32_t FAIR_LEAD_BITS = 8;

enum class Certainty : std::uint8_t { High, Middle, Low, Unknown };

struct RunnerUp {
    int reading = -1;       // the next reading whose text differs, or -1 when none was scored
    std::int32_t lead = 0;  // the chosen reading's lead over it, in bits (none on a refusal)
    Certainty certainty = Certainty::Unknown;
};

// The reading after the chosen one (on a refusal, the best one) whose text
// differs, and the chosen one's lead over it.
RunnerUp RunnerUpOf(const RepairOutcome& outcome, const RepairTrace& trace);

}  // namespace cyr
