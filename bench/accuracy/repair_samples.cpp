// Runs the decision and both pure detectors on many UTF-8 samples and says,
// for each, what came back. Reads lines "GARBLED EXPECTED" (UTF-8 in hex) and
// writes one line per sample, three groups "READING OK SAME" (the default
// decision, the ordered search, the ranking), then the decision's step and
// what it gave (UTF-8 in hex, "-" when it refused):
//   READING  the name of the reading chosen, "kept" for a text that needs
//            nothing, or a refusal: -1 empty text, -2 too few letters, -3 no
//            scheme found, -4 too little evidence
//   OK       the repair gave the expected text exactly
//   SAME     the text came back as it was (refused, or repaired into itself)
#include <cstdio>
#include <string>
#include <vector>

#include "hex_lines.h"
#include "repair.h"
#include "repair_trace.h"

namespace {

using cyr_bench::Bytes;
using cyr_bench::ParseSampleLine;

struct Result {
    std::string reading;
    bool ok;
    bool same;
    Bytes out;
};

Result Run(const Bytes& text, const Bytes& expected, cyr::Method method, cyr::RepairTrace* trace) {
    const cyr::RepairOutcome outcome = cyr::DecideText(text.data(), text.size(), true, method, trace);
    if (outcome.refusal != cyr::Refusal::None)
        return {std::to_string(-static_cast<int>(outcome.refusal)), text == expected, true, {}};
    Bytes out(cyr::RepairRoom(text.size()));
    out.resize(cyr::RepairText(outcome, text.data(), text.size(), out.data()));
    return {outcome.kept ? "kept" : cyr::READINGS[outcome.reading].name, out == expected, out == text, out};
}

}  // namespace

int main() {
    Bytes text, expected;
    static cyr::RepairTrace trace;
    char buffer[1 << 16];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        if (!ParseSampleLine(buffer, text, expected)) {
            std::fprintf(stderr, "repair_samples: bad input line\n");
            return 2;
        }
        const Result decision = Run(text, expected, cyr::Method::Decision, &trace);
        const int step = static_cast<int>(trace.step);
        for (const Result& r : {decision, Run(text, expected, cyr::Method::Ordered, nullptr),
                                Run(text, expected, cyr::Method::Ranked, nullptr)})
            std::printf("%s %d %d ", r.reading.c_str(), r.ok, r.same);
        std::printf("%d ", step);
        for (const unsigned char c : decision.out) std::printf("%02x", c);
        std::printf("%s\n", decision.out.empty() ? "-" : "");
    }
    return 0;
}
