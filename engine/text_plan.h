// The plan of a text: its blocks (text_blocks.h), each with the reading it was
// decided to need, and the repair written part by part from it. A block that
// holds enough letters is decided on its own; one too short to decide takes
// the reading of its neighbours where they repair, and keeps its own where
// they leave the text as it is; neighbours of one reading are one part. A text
// of one block is decided exactly as the one decision decides it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "repair_outcome.h"

namespace cyr {

struct RepairStream;  // repair.h

struct PlanPart {
    std::uint64_t begin, end;  // its bytes in the text
    RepairOutcome outcome;
    bool ownDecision;          // decided on its own letters, not taken from a neighbour
};

using Plan = std::vector<PlanPart>;

// A block decides on its own once it holds this many letters above U+007F
// (or escapes of high-bit bytes): about eight words.
inline constexpr std::uint32_t BLOCK_EVIDENCE = 48;

// Plans a UTF-8 text given in pieces that may end anywhere.
struct TextPlanner {
    explicit TextPlanner(Method method);
    ~TextPlanner();
    TextPlanner(const TextPlanner&) = delete;
    TextPlanner& operator=(const TextPlanner&) = delete;

    void Feed(const unsigned char* utf8, std::size_t length);
    Plan Finish();
    // Whether the text so far fills the one decision's window: the rest of it
    // can no longer change that decision.
    bool WindowFull() const;

    struct State;

private:
    State* state_;
};

Plan PlanText(const unsigned char* utf8, std::size_t length, Method method);

// What a plan does to its text, for a front end to tell.
struct PlanSummary {
    bool repaired = false;            // a part is changed
    Refusal refusal = Refusal::None;  // of the first part that looks garbled and has no reading
};
PlanSummary SummaryOf(const Plan& plan);

// Whether an outcome changes letters: a reading other than leaving them as they are.
inline bool ChangesLetters(const RepairOutcome& o) {
    return o.refusal == Refusal::None && o.reading != READING_UNCHANGED;
}

// Writes the repair of a text as its plan says, given in pieces like
// RepairStream (`out` with room for RepairRoom(length) bytes). A refused part
// comes out as it went in.
struct PlanRepair {
    explicit PlanRepair(const Plan& plan);
    ~PlanRepair();
    PlanRepair(const PlanRepair&) = delete;
    PlanRepair& operator=(const PlanRepair&) = delete;

    std::size_t Feed(const unsigned char* in, std::size_t length, unsigned char* out);
    std::size_t Finish(unsigned char* out);

private:
    RepairStream* StreamFor(const RepairOutcome& outcome);

    const Plan& plan_;
    std::size_t part_ = 0;
    std::uint64_t offset_ = 0;
    RepairStream* stream_ = nullptr;
    // One stream for each way the parts are repaired, made once: a letter's
    // parts take turns in a few readings.
    std::vector<std::unique_ptr<RepairStream>> streams_;
};

// The repair of a whole text as its plan says; `partEnds`, where given,
// receives where each part of the plan ends in the repair.
std::size_t RepairByPlan(const Plan& plan, const unsigned char* utf8, std::size_t length, unsigned char* out,
                         std::vector<std::size_t>* partEnds = nullptr);

}  // namespace cyr
