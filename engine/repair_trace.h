// What the decision saw and weighed, for --explain, the web page and the tests.
#pragma once

#include <cstdint>

#include "decision_rules.h"
#include "repair.h"

namespace cyr {

// How one reading beyond the schemes read the stretch.
struct ReadingScore {
    SchemeRank rank;          // its score as Russian (scheme 0)
    std::uint32_t cyrillic;   // Cyrillic letters it gives in the stretch
    std::uint32_t mixedWords; // words in which they meet Latin letters
    std::uint32_t sequences;  // UTF-8 sequences read, for a UTF-8 reading
    std::uint32_t broken;     // of which were not UTF-8
    std::uint32_t lost;       // sequences that lost their last byte, under a lossy reading
    bool held;                // its view shows every character of the stretch
    bool eligible;            // held, its UTF-8 intact, its words Cyrillic, and it changes something
    int sameAs;               // an earlier reading giving the same text, or -1
};

struct RepairTrace {
    std::uint8_t transfer;   // Transfer bits found and undone
    // The ordered search, on the Windows-1251 form of the text.
    bool orderedRan;
    DecodeOutcome ordered;
    DetectTrace orderedTrace;
    Sample orderedSample;
    // The ranking of the seventeen schemes on the same form.
    bool schemesRanked;
    DecodeOutcome schemesOutcome;
    Ranking schemes;
    bool schemeLatin;        // the schemes' choice left Latin letters in the majority
    // The readings beyond the schemes, indexed like READINGS (schemes unused).
    ReadingScore readings[READING_COUNT];
    // The ranking of every reading, and the decision.
    int rankedReading;       // -1 when the ranking refused
    Refusal rankedRefusal;
    RankingStep rankingStep; // the ranking's rule that chose
    DecisionStep step;       // the rule that decided
};

}  // namespace cyr
