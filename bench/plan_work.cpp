// The work of the plan beside the one decision, as a count a loaded machine
// does not disturb: plans (or decides) and repairs the benchmark letter RUNS
// times, to be counted by `perf stat -e instructions:u` (bench/plan_ratio.py).
//   cyr_plan_work two|one|decide LENGTH RUNS
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plan_letter.h"
#include "repair.h"
#include "text_plan.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: cyr_plan_work two|one|decide LENGTH RUNS\n");
        return 2;
    }
    const bool decide = std::strcmp(argv[1], "decide") == 0;
    const cyr::bench::Bytes text =
        cyr::bench::PlanLetter(std::strtoul(argv[2], nullptr, 10), std::strcmp(argv[1], "two") == 0);
    cyr::bench::Bytes out(cyr::RepairRoom(text.size()));
    std::size_t written = 0;
    for (unsigned long run = std::strtoul(argv[3], nullptr, 10); run > 0; --run) {
        if (decide) {
            const cyr::RepairOutcome o = cyr::DecideText(text.data(), text.size(), true, cyr::Method::Decision);
            written += cyr::RepairText(o, text.data(), text.size(), out.data());
        } else {
            const cyr::Plan plan = cyr::PlanText(text.data(), text.size(), cyr::Method::Decision);
            written += cyr::RepairByPlan(plan, text.data(), text.size(), out.data());
        }
    }
    std::printf("%zu\n", written);
    return 0;
}
