/*
 * Lists the readings of a repair trace by score, then uses that list to find which reading came
 * next after the chosen one and by how much. RankedPlaces builds and sorts the list, and
 * RunnerUpOf walks it twice, first for the chosen place and then for the best other text. Nothing
 * is kept between calls.
 */
#include "decision_account.h"

#include <algorithm>

#include "rank.h"

namespace cyr {

std::vector<RankedPlace> RankedPlaces(const RepairTrace& t) {
    std::vector<RankedPlace> places;
    if (t.schemesRanked)
        for (const SchemeRank& r : t.schemes.ranked) places.push_back({ReadingOfScheme(r.scheme), true, WithoutWords(r)});
    for (int r = ReadingOfScheme(SCHEME_COUNT) + 1; r < READING_COUNT; ++r) {
        const ReadingScore& s = t.readings[r];
        places.push_back({r, s.held && s.rank.events > 0, s.held ? WithoutWords(s.rank) : 0});
    }
    // Stable, so on equal scores schemes stay ahead of the other readings.
    std::stable_sort(places.begin(), places.end(), [](const RankedPlace& a, const RankedPlace& b) {
        if (a.scored != b.scored) return a.scored;
        return a.score > b.score;
    });
    return places;
}

namespace {

// A completion is the scheme it completes, as far as the ranking goes.
bool IsChosen(int reading, const RepairOutcome& o) {
    if (o.refusal != Refusal::None || o.reading < 0) return false;
    const int completes = READINGS[o.reading].completes;
    // Without the zero test, a reading that completes nothing would match every reading whose
    // scheme is 0.
    return reading == o.reading || (completes != 0 && READINGS[reading].scheme == completes);
}

int SameAs(const RepairTrace& t, int reading) { return READINGS[reading].scheme ? -1 : t.readings[reading].sameAs; }

}  // namespace

RunnerUp RunnerUpOf(const RepairOutcome& o, const RepairTrace& t) {
    const std::vector<RankedPlace> places = RankedPlaces(t);
    const RankedPlace* chosen = nullptr;
    for (const RankedPlace& p : places)
        if (p.scored && IsChosen(p.reading, o)) {
            chosen = &p;
            break;
        }
    RunnerUp next;
    for (const RankedPlace& p : places) {
        if (!p.scored || &p == chosen || (o.reading >= 0 && SameAs(t, p.reading) == o.reading) ||
            (chosen && SameAs(t, chosen->reading) == p.reading))
            continue;
        if (!READINGS[p.reading].scheme && !t.readings[p.reading].held) continue;
        next.reading = p.reading;
        if (chosen) {
            // Scores are in quarter bits: a difference of 119 gives a lead of 29, which is Middle,
            // and 120 gives 30, which is High.
            next.lead = (chosen->score - p.score) / 4;
            next.certainty = next.lead >= SURE_LEAD_BITS   ? Certainty::High
                             : next.lead >= FAIR_LEAD_BITS ? Certainty::Middle
                                                           : Certainty::Low;
        }
        break;
    }
    return next;
}

}  // namespace cyr
