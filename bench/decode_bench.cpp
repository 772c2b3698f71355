// The decode core on a full text of 32767 bytes. Every iteration first puts
// the garbled text back, which costs one 32 KiB memcpy.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

#include "bench_text.h"
#include "decode.h"

namespace {

using cyr::bench::Bytes;

// One number serves both ways: Garble makes the text with it, and the scheme counter should show
// it again.
constexpr int KOI8R_READ_AS_CP1251 = 3;

// Quoted-printable writes a high-bit byte as three characters, so the escaped letter outgrows the
// buffer and is cut here.
Bytes FullText(Bytes text) {
    text.resize(cyr::TEXT_CAPACITY);
    return text;
}

void BM_DecodeInPlace(benchmark::State& state, const Bytes& text) {
    // The zeros left behind the copied text end it, since DecodeInPlace is given no length.
    std::array<char, cyr::TEXT_BUFFER_SIZE> garbled{}, buffer;
    std::memcpy(garbled.data(), text.data(), text.size());
    cyr::DecodeOutcome outcome{};
    for (auto _ : state) {
        // The call overwrites its input; without this, later iterations would time text already
        // repaired.
        buffer = garbled;
        outcome = cyr::DecodeInPlace(buffer.data());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    if (outcome.refusal != cyr::Refusal::None) state.SkipWithError("the text was refused");
    state.counters["scheme"] = outcome.scheme;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Must stay above the captures, whose arguments read it during static initialization, in order of
// definition.
const Bytes RUSSIAN = cyr::bench::RussianText(cyr::TEXT_CAPACITY);

BENCHMARK_CAPTURE(BM_DecodeInPlace, Koi8rReadAsCp1251, cyr::bench::Garble(RUSSIAN, KOI8R_READ_AS_CP1251));
BENCHMARK_CAPTURE(BM_DecodeInPlace, QuotedPrintableKoi8r,
                  FullText(cyr::bench::QuotedPrintable(cyr::bench::Garble(RUSSIAN, KOI8R_READ_AS_CP1251))));
BENCHMARK_CAPTURE(BM_DecodeInPlace, AlreadyCp1251, RUSSIAN);
BENCHMARK_CAPTURE(BM_DecodeInPlace, MacCyrillicReadAsCp1251, cyr::bench::Garble(RUSSIAN, 14));

}  // namespace
