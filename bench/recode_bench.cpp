// ApplyScheme against memcpy of the same buffers, so that the two bandwidths
// can be compared within one run.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_text.h"
#include "recode.h"

namespace {

using cyr::bench::Bytes;

// Garble makes the input with this number and ApplyScheme must undo it with the same one.
constexpr int KOI8R_READ_AS_CP1251 = 3;

// Counts each buffer once, not once read and once written, for both benchmarks alike, so their
// rates compare directly.
void SetBandwidth(benchmark::State& state, std::size_t length) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

void BM_Memcpy(benchmark::State& state) {
    const Bytes in = cyr::bench::Garble(cyr::bench::RussianText(state.range(0)), KOI8R_READ_AS_CP1251);
    Bytes out(in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size());
        // Nothing reads the copy, so without these two calls the compiler could drop it.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetBandwidth(state, in.size());
}

void BM_ApplyScheme(benchmark::State& state) {
    const Bytes in = cyr::bench::Garble(cyr::bench::RussianText(state.range(0)), KOI8R_READ_AS_CP1251);
    Bytes out(in.size());
    for (auto _ : state) {
        cyr::ApplyScheme(in.data(), out.data(), in.size(), KOI8R_READ_AS_CP1251);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetBandwidth(state, in.size());
    // Checked once, after the timing: a wrong table must not pass for a fast one.
    if (out != cyr::bench::RussianText(in.size())) state.SkipWithError("the text did not come back");
}

// 32 KiB and 16 MiB, so that the rates show how the work scales with the buffer.
constexpr std::int64_t SMALL = 32 << 10;
constexpr std::int64_t LARGE = 16 << 20;

BENCHMARK(BM_Memcpy)->Arg(SMALL)->Arg(LARGE);
BENCHMARK(BM_ApplyScheme)->Arg(SMALL)->Arg(LARGE);

}  // namespace
