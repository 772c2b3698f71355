// Runs the plan of parts and the one decision on many UTF-8 letters and says,
// for each, what came back. Reads lines "GARBLED EXPECTED" (UTF-8 in hex) and
// writes one line per letter: "PLAN_OK PLAN_PARTS DECISION_OK PLAN_REFUSED",
// where PLAN_OK and DECISION_OK say that the repair gave the expected text
// exactly, and PLAN_REFUSED that a part of the plan was refused (the command
// then exits 1, so a letter that is neither exact nor refused is one the user
// is told is done while a part is still garbled).
#include <cstdio>
#include <string>

#include "hex_lines.h"
#include "repair.h"
#include "text_plan.h"

int main() {
    using cyr_bench::Bytes;
    Bytes text, expected;
    char buffer[1 << 17];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        if (!cyr_bench::ParseSampleLine(buffer, text, expected)) {
            std::fprintf(stderr, "plan_samples: bad input line\n");
            return 2;
        }
        const cyr::Plan plan = cyr::PlanText(text.data(), text.size(), cyr::Method::Decision);
        Bytes out(cyr::RepairRoom(text.size()));
        out.resize(cyr::RepairByPlan(plan, text.data(), text.size(), out.data()));
        const cyr::RepairOutcome one = cyr::DecideText(text.data(), text.size(), true, cyr::Method::Decision);
        Bytes single(cyr::RepairRoom(text.size()));
        single.resize(one.refusal == cyr::Refusal::None ? cyr::RepairText(one, text.data(), text.size(), single.data())
                                                        : 0);
        if (one.refusal != cyr::Refusal::None) single = text;
        bool refused = false;
        for (const cyr::PlanPart& part : plan) refused |= part.outcome.refusal != cyr::Refusal::None;
        std::printf("%d %zu %d %d\n", out == expected, plan.size(), single == expected, refused);
    }
    return 0;
}
