// The one decision on a text as a front end makes it (DecideText: transfer
// encodings found, the ordered search, every reading ranked), under each
// method, and the repair of a long text once decided.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_text.h"
#include "cp1251_utf8.h"
#include "repair.h"
#include "tokens.h"
#include "views.h"

namespace {

using cyr::bench::Bytes;
using cyr::CodePage;
using cyr::Method;

// Handed to Garble as the scheme, so the bytes it gives are those that this scheme turns back into
// the Russian text.
constexpr int KOI8R_READ_AS_CP1251 = 3;

Bytes Utf8Of(const Bytes& cp1251) {
    Bytes out(cp1251.size() * cyr::UTF8_PER_CP1251);
    out.resize(cyr::Cp1251ToUtf8(cp1251.data(), cp1251.size(), out.data()));
    return out;
}

// What a view shows for the bytes, as UTF-8.
Bytes Shown(const Bytes& bytes, CodePage view) {
    // Three bytes are allowed for each input byte, the most that a code point below 0x10000 takes
    // in UTF-8; the buffer is cut to the written length afterwards.
    Bytes out(bytes.size() * 3);
    std::size_t n = 0;
    // Each byte becomes a character of its own, so a letter of two UTF-8 bytes shows as two: D0 9F
    // looks up entries 0x50 and 0x1F of the view's high half.
    for (const unsigned char b : bytes)
        n += cyr::WriteToken(b < 0x80 ? cyr::Token{b} : cyr::Token{cyr::HighHalf(view)[b - 0x80]}, out.data() + n);
    out.resize(n);
    return out;
}

enum class Kind { Utf8AsCp1251, Utf8AsKoi8r, Koi8rAsCp1251, Cp1251AsCp1252, QuotedPrintableKoi8r, CorrectRussian };

// The business letter of `length` Windows-1251 bytes, garbled as `kind` says.
Bytes Text(Kind kind, std::size_t length) {
    const Bytes russian = cyr::bench::RussianText(length);
    switch (kind) {
        case Kind::Utf8AsCp1251: return Shown(Utf8Of(russian), CodePage::Cp1251);
        case Kind::Utf8AsKoi8r: return Shown(Utf8Of(russian), CodePage::Koi8r);
        case Kind::Koi8rAsCp1251: return Utf8Of(cyr::bench::Garble(russian, KOI8R_READ_AS_CP1251));
        case Kind::Cp1251AsCp1252: return Shown(russian, CodePage::Cp1252);
        // Needs no UTF-8 conversion: the escapes leave only ASCII bytes, which are the same in
        // both encodings.
        case Kind::QuotedPrintableKoi8r: return cyr::bench::QuotedPrintable(cyr::bench::Garble(russian, KOI8R_READ_AS_CP1251));
        case Kind::CorrectRussian: return Utf8Of(russian);
    }
    return {};
}

// range(0): the length of the Russian text in Windows-1251 bytes.
void BM_DecideText(benchmark::State& state, Kind kind, Method method) {
    // Built before the timed loop, so that loading and garbling the letter do not count.
    const Bytes text = Text(kind, static_cast<std::size_t>(state.range(0)));
    cyr::RepairOutcome outcome{};
    for (auto _ : state) {
        outcome = cyr::DecideText(text.data(), text.size(), true, method);
        benchmark::DoNotOptimize(outcome);
    }
    // A refusal is reported as -1 in place of a reading number.
    state.counters["reading"] = outcome.refusal == cyr::Refusal::None ? outcome.reading : -1;
    state.counters["utf8_bytes"] = static_cast<double>(text.size());
}

void BM_RepairText(benchmark::State& state, Kind kind) {
    const Bytes text = Text(kind, 1 << 20);
    const cyr::RepairOutcome outcome = cyr::DecideText(text.data(), text.size(), true, Method::Decision);
    // SkipWithError does not leave the function; it makes the timed loop below run no iterations.
    if (outcome.refusal != cyr::Refusal::None) state.SkipWithError("the text was refused");
    const auto out = std::make_unique<unsigned char[]>(cyr::RepairRoom(text.size()));
    for (auto _ : state) benchmark::DoNotOptimize(cyr::RepairText(outcome, text.data(), text.size(), out.get()));
    state.counters["reading"] = outcome.reading;
    // Throughput counts the garbled input's own bytes, not the 1 << 20 Windows-1251 bytes it was
    // made from.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Registers six runs for a kind, three methods at two lengths; the last line has no semicolon
// because the place of use supplies it.
#define CYR_DECIDE(kind)                                                                                      \
    BENCHMARK_CAPTURE(BM_DecideText, kind##_Decision, Kind::kind, Method::Decision)->Arg(256)->Arg(2048);    \
    BENCHMARK_CAPTURE(BM_DecideText, kind##_Ranked, Kind::kind, Method::Ranked)->Arg(256)->Arg(2048);        \
    BENCHMARK_CAPTURE(BM_DecideText, kind##_Ordered, Kind::kind, Method::Ordered)->Arg(256)->Arg(2048)

CYR_DECIDE(Utf8AsCp1251);
CYR_DECIDE(Utf8AsKoi8r);
CYR_DECIDE(Koi8rAsCp1251);
CYR_DECIDE(Cp1251AsCp1252);
CYR_DECIDE(QuotedPrintableKoi8r);
CYR_DECIDE(CorrectRussian);

BENCHMARK_CAPTURE(BM_RepairText, Utf8AsCp1251, Kind::Utf8AsCp1251);
BENCHMARK_CAPTURE(BM_RepairText, Koi8rAsCp1251, Kind::Koi8rAsCp1251);
// The correct letter goes through the same check: if the decision refused it, the run would show
// an error instead of a time.
BENCHMARK_CAPTURE(BM_RepairText, CorrectRussian, Kind::CorrectRussian);

}  // namespace
