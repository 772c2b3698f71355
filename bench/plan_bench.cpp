// The plan of parts beside the one decision: a letter of ten paragraphs in
// two mix-ups in turn, and the same letter in one, planned and repaired.
#include <benchmark/benchmark.h>

#include "plan_letter.h"
#include "repair.h"
#include "text_plan.h"

namespace {

using cyr::bench::Bytes;

void BM_PlanAndRepair(benchmark::State& state, bool mixed) {
    const Bytes text = cyr::bench::PlanLetter(static_cast<std::size_t>(state.range(0)), mixed);
    Bytes out(cyr::RepairRoom(text.size()));
    for (auto _ : state) {
        const cyr::Plan plan = cyr::PlanText(text.data(), text.size(), cyr::Method::Decision);
        benchmark::DoNotOptimize(cyr::RepairByPlan(plan, text.data(), text.size(), out.data()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_DecideAndRepair(benchmark::State& state) {
    const Bytes text = cyr::bench::PlanLetter(static_cast<std::size_t>(state.range(0)), false);
    Bytes out(cyr::RepairRoom(text.size()));
    for (auto _ : state) {
        const cyr::RepairOutcome outcome = cyr::DecideText(text.data(), text.size(), true, cyr::Method::Decision);
        benchmark::DoNotOptimize(cyr::RepairText(outcome, text.data(), text.size(), out.data()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK_CAPTURE(BM_PlanAndRepair, ten_parts_two_mixups, true)->Arg(4096)->Arg(32768);
BENCHMARK_CAPTURE(BM_PlanAndRepair, ten_paragraphs_one_mixup, false)->Arg(4096)->Arg(32768);
BENCHMARK(BM_DecideAndRepair)->Arg(4096)->Arg(32768);
