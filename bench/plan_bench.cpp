// The plan of parts beside the one decision: a letter of ten paragraphs in
// two mix-ups in turn, and the same letter in one, planned and repaired.
#include <benchmark/benchmark.h>

#include "bench_text.h"
#include "cp1251_utf8.h"
#include "repair.h"
#include "text_plan.h"
#include "tokens.h"
#include "views.h"

namespace {

using cyr::bench::Bytes;

constexpr int KOI8R_READ_AS_CP1251 = 3;
constexpr std::size_t PARAGRAPHS = 10;

Bytes Utf8Of(const Bytes& cp1251) {
    Bytes out(cp1251.size() * cyr::UTF8_PER_CP1251);
    out.resize(cyr::Cp1251ToUtf8(cp1251.data(), cp1251.size(), out.data()));
    return out;
}

Bytes ShownAsCp1251(const Bytes& utf8) {
    Bytes out(utf8.size() * 3);
    std::size_t n = 0;
    for (const unsigned char b : utf8)
        n += cyr::WriteToken(b < 0x80 ? cyr::Token{b} : cyr::Token{cyr::HighHalf(cyr::CodePage::Cp1251)[b - 0x80]},
                             out.data() + n);
    out.resize(n);
    return out;
}

// Ten paragraphs of `length` bytes in all: KOI8-R shown as Windows-1251 and,
// where `mixed`, every other one UTF-8 shown as Windows-1251.
Bytes Letter(std::size_t length, bool mixed) {
    Bytes out;
    for (std::size_t p = 0; p < PARAGRAPHS; ++p) {
        const Bytes russian = cyr::bench::RussianText(length / PARAGRAPHS);
        const Bytes part = mixed && p % 2 ? ShownAsCp1251(Utf8Of(russian))
                                          : Utf8Of(cyr::bench::Garble(russian, KOI8R_READ_AS_CP1251));
        out.insert(out.end(), part.begin(), part.end());
        out.push_back('\n');
        out.push_back('\n');
    }
    return out;
}

void BM_PlanAndRepair(benchmark::State& state, bool mixed) {
    const Bytes text = Letter(static_cast<std::size_t>(state.range(0)), mixed);
    Bytes out(cyr::RepairRoom(text.size()));
    for (auto _ : state) {
        const cyr::Plan plan = cyr::PlanText(text.data(), text.size(), cyr::Method::Decision);
        benchmark::DoNotOptimize(cyr::RepairByPlan(plan, text.data(), text.size(), out.data()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_DecideAndRepair(benchmark::State& state) {
    const Bytes text = Letter(static_cast<std::size_t>(state.range(0)), false);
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
