// The command's decision on input of any length: what its detection sink keeps
// of the working text, fed in pieces cut anywhere, must decide as the whole
// working text does, under both detectors. The input is read as Windows-1251,
// and also as UTF-8 when it is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "check.h"
#include "decode.h"
#include "detection.h"
#include "random.h"
#include "rank.h"
#include "working_stream.h"

namespace {

using Bytes = std::vector<unsigned char>;
using cyr::cli::Charset;

bool SameOutcome(cyr::DecodeOutcome a, cyr::DecodeOutcome b) {
    return a.refusal == b.refusal && (a.refusal != cyr::Refusal::None || a.scheme == b.scheme);
}

// The whole working text, a character Windows-1251 lacks as one separator.
struct WholeText final : cyr::cli::WorkingSink {
    void Working(unsigned char* bytes, std::size_t length) override { text.insert(text.end(), bytes, bytes + length); }
    void Foreign(const unsigned char*, std::size_t) override { text.push_back(' '); }
    Bytes text;
};

// Feeds the input as the command does, until the sink holds enough.
bool FeedUntilDone(Charset charset, const Bytes& in, cyr::cli::DetectionSink& sink, fuzz::InputRandom& random) {
    cyr::cli::WorkingStream stream(charset);
    for (std::size_t at = 0; at < in.size() && !sink.done;) {
        const std::size_t left = in.size() - at;
        const std::size_t piece = random.Below(4) == 0 ? left : 1 + random.Below(left < 16 ? left : left / 2);
        if (!stream.Feed(in.data() + at, piece, sink)) return false;
        at += piece;
    }
    return sink.done || stream.Finish(sink);
}

void CheckDecision(Charset charset, const Bytes& in, fuzz::InputRandom& random) {
    WholeText whole;
    cyr::cli::WorkingStream reader(charset);
    if (!reader.Feed(in.data(), in.size(), whole) || !reader.Finish(whole)) return;
    whole.text.push_back(0);
    const cyr::DecodeOutcome expected = cyr::ChooseScheme(whole.text.data(), whole.text.size());
    const cyr::DecodeOutcome expectedRanked = cyr::ChooseSchemeRanked(whole.text.data(), whole.text.size());

    for (const cyr::cli::Method method : {cyr::cli::Method::Ordered, cyr::cli::Method::Ranked}) {
        const auto sink = std::make_unique<cyr::cli::DetectionSink>();
        FUZZ_CHECK(FeedUntilDone(charset, in, *sink, random));
        const cyr::DecodeOutcome outcome = cyr::cli::Decide(*sink, true, method, nullptr, nullptr);
        FUZZ_CHECK(sink->length <= cyr::cli::DETECTION_REACH + 1);
        FUZZ_CHECK(sink->dropped + sink->length <= whole.text.size());
        FUZZ_CHECK(SameOutcome(outcome, method == cyr::cli::Method::Ordered ? expected : expectedRanked));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputRandom random(data, size);
    Bytes in(data, data + size);
    CheckDecision(Charset::Cp1251, in, random);
    CheckDecision(Charset::Utf8, in, random);

    // Now and then the same bytes, repeated past the stretch the sink keeps.
    if (size > 0 && random.Below(16) == 0) {
        while (in.size() <= 2 * cyr::cli::DETECTION_REACH) in.insert(in.end(), data, data + size);
        CheckDecision(Charset::Cp1251, in, random);
        CheckDecision(Charset::Utf8, in, random);
    }
    return 0;
}
