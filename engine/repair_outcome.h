// What the decision gives a front end: a reading, a refusal or a kept text,
// and the room its repair needs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "readings.h"
#include "refusal.h"

namespace cyr {

enum class Method : std::uint8_t {
    Decision,  // the default: the ordered search, overruled by the ranking where plainly wrong
    Ordered,   // the Decode command's own detector alone, with its own escape rule
    Ranked,    // the ranking of every reading alone
};

// A repair, a refusal, or a kept text: one with no sign of garbling, which
// needs nothing (its reading is then READING_UNCHANGED with nothing to undo,
// so that applying it gives the text back as it is).
struct RepairOutcome {
    Refusal refusal;
    int reading;            // index into READINGS when refusal is None, else -1
    std::uint8_t transfer;  // Transfer bits to undo
    bool kept = false;      // nothing to repair
    // The reading of what encoded-words gave, which is already text in their
    // declared charset: unchanged, unless that charset is plainly wrong.
    int wordReading = READING_UNCHANGED;
};

// Room enough for the repair of `length` input bytes (what is held back included).
constexpr std::size_t RepairRoom(std::size_t length) { return 3 * length + 4096; }

}  // namespace cyr
