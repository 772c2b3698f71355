// Ranking all seventeen schemes of one 128-high-bit-byte sample, beside the
// Decode command's own detector on the same sample.
#include <benchmark/benchmark.h>

#include "bench_text.h"
#include "decode.h"
#include "rank.h"

namespace {

using cyr::bench::Bytes;

// The sample of a garbled letter, as the decode core cuts it.
struct SampleOf {
    Bytes text;
    cyr::Sample sample{};
    explicit SampleOf(int scheme) : text(cyr::bench::Garble(cyr::bench::RussianText(4096), scheme)) {
        text.push_back(0);
        cyr::PrepareSample(text.data(), text.size(), sample);
    }
    const unsigned char* data() const { return text.data() + sample.start; }
    std::uint32_t length() const { return static_cast<std::uint32_t>(sample.length); }
};

void BM_RankSchemes(benchmark::State& state) {
    const SampleOf s(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(cyr::RankSchemes(s.data(), s.length()));
    if (cyr::RankSchemes(s.data(), s.length()).chosen != state.range(0)) state.SkipWithError("wrong scheme");
    state.counters["high_bit_bytes"] = s.sample.highBits;
}

void BM_DetectScheme(benchmark::State& state) {
    const SampleOf s(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(cyr::DetectScheme(s.data(), s.length()));
    state.counters["high_bit_bytes"] = s.sample.highBits;
}

// 3: a single misread found early by the ordered search; 4: text already right;
// 17: the last scheme.
BENCHMARK(BM_RankSchemes)->Arg(3)->Arg(4)->Arg(17);
BENCHMARK(BM_DetectScheme)->Arg(3)->Arg(4)->Arg(17);

}  // namespace
