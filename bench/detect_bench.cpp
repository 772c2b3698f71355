// DetectScheme on the sample the decode core cuts: 128 high-bit bytes, from a
// text that is found early, and from texts that every scheme fails on.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench_text.h"
#include "decode.h"
#include "detect.h"

namespace {

using cyr::bench::Bytes;

// Russian with every word spelled backwards: Russian letters that no scheme
// reads as Russian words, so all seventeen are tried.
Bytes ReversedWords() {
    Bytes text = cyr::bench::RussianText(4096);
    for (auto word = text.begin(); word != text.end();) {
        word = std::find_if(word, text.end(), [](unsigned char b) { return b >= 0x80; });
        const auto end = std::find_if(word, text.end(), [](unsigned char b) { return b < 0x80; });
        std::reverse(word, end);
        word = end;
    }
    return text;
}

// Non-words of three different letters а..п, the only letters that fourteen
// schemes all keep as letters: the most words to score under the most schemes
// that the letter count lets through.
Bytes ShortPseudoWords() {
    constexpr unsigned char SMALL_A = 0xE0;
    Bytes text;
    std::uint32_t seed = 1;
    while (text.size() < 4096) {
        for (int k = 0; k < 3; ++k) {
            unsigned char letter;
            do {
                seed = seed * 1103515245 + 12345;
                letter = static_cast<unsigned char>(SMALL_A + (seed >> 16) % 16);
            } while (k > 0 && letter == text.back());
            text.push_back(letter);
        }
        text.push_back(' ');
    }
    return text;
}

void BM_DetectScheme(benchmark::State& state, const Bytes& text) {
    Bytes terminated = text;
    terminated.push_back(0);
    cyr::Sample sample;
    if (cyr::PrepareSample(terminated.data(), terminated.size(), sample) != cyr::Refusal::None) {
        state.SkipWithError("the text was refused before detection");
        return;
    }
    const unsigned char* start = terminated.data() + sample.start;
    const auto length = static_cast<std::uint32_t>(sample.length);
    for (auto _ : state) benchmark::DoNotOptimize(cyr::DetectScheme(start, length));

    cyr::DetectTrace trace;
    state.counters["result"] = cyr::DetectScheme(start, length, &trace);
    int scored = 0;
    for (const auto& scheme : trace.schemes) scored += scheme.verdict >= cyr::SchemeVerdict::NoTier;
    state.counters["scored"] = scored;
    state.counters["highBits"] = sample.highBits;
}

BENCHMARK_CAPTURE(BM_DetectScheme, Koi8rReadAsCp1251, cyr::bench::Garble(cyr::bench::RussianText(4096), 3));
BENCHMARK_CAPTURE(BM_DetectScheme, ReversedWords, ReversedWords());
BENCHMARK_CAPTURE(BM_DetectScheme, ShortPseudoWords, ShortPseudoWords());

}  // namespace
