// Collects from the working text what the decision needs: the stretch from
// the first high-bit byte that the sample can reach, and the one byte before it
// (so that a text with a long plain prefix is still seen as not empty). Bytes
// further before are counted, not kept.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decode.h"
#include "rank.h"
#include "working_stream.h"

namespace cyr::cli {

// A sample longer than eight bytes per letter is refused, and it holds at most
// 128 letters, so a stretch this long decides as the whole text would.
inline constexpr std::size_t DETECTION_REACH = 4096;

struct DetectionSink final : WorkingSink {
    void Working(unsigned char* bytes, std::size_t length) override;
    void Foreign(const unsigned char* utf8, std::size_t length) override;

    // Enough is held to decide: one byte past the 128th high-bit byte, or the reach.
    bool done = false;
    unsigned char text[DETECTION_REACH + 1];  // room for the terminating zero
    std::size_t length = 0;
    std::uint64_t dropped = 0;  // working-text bytes before text[0]

private:
    bool started_ = false;
    std::uint32_t highBits_ = 0;
};

// Which detector decides: the Decode command's own, or the ranking of all schemes.
enum class Method { Ordered, Ranked };

// Decides on what the sink holds; `atEnd` says the whole input has been read,
// and the text's terminating zero is then added to it. The trace is filled
// under Method::Ordered, the ranking under Method::Ranked; both are optional.
DecodeOutcome Decide(DetectionSink& sink, bool atEnd, Method method, DetectTrace* trace, Ranking* ranking);

}  // namespace cyr::cli
