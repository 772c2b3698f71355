/*
 * Narrows a stream of working text to the stretch detection reads: Working skips plain bytes, then
 * stores until enough is held, and Decide runs the chosen search on it.
 */
#include "detection.h"

namespace cyr::cli {

void DetectionSink::Working(unsigned char* bytes, std::size_t count) {
    std::size_t i = 0;
    if (!started_) {
        while (i < count && bytes[i] < 0x80) ++i;
        if (i > 0) {
            // Plain chunks of 10 and 5 bytes give 9, then 9 + 1 + 5 - 1 = 14, with one byte still
            // held.
            dropped += length + i - 1;
            text[0] = bytes[i - 1];
            length = 1;
        }
        if (i == count) return;
        started_ = true;
    }
    for (; i < count && !done; ++i) {
        // Tested before the byte is stored, so one byte past the limit is kept.
        if (highBits_ == SAMPLE_HIGH_BIT_LIMIT) done = true;
        text[length++] = bytes[i];
        if (bytes[i] >= 0x80) ++highBits_;
        if (length == DETECTION_REACH) done = true;
    }
}

// A character that Windows-1251 lacks is a separator for detection.
void DetectionSink::Foreign(const unsigned char*, std::size_t) {
    unsigned char separator = ' ';
    Working(&separator, 1);
}

DecodeOutcome Decide(DetectionSink& sink, bool atEnd, Method method, DetectTrace* trace, Ranking* ranking) {
    // A sink that is done holds a cut text, which must not look ended.
    if (atEnd && !sink.done) sink.text[sink.length++] = 0;
    if (method == Method::Ranked) return ChooseSchemeRanked(sink.text, sink.length, ranking);
    return ChooseScheme(sink.text, sink.length, trace);
}

}  // namespace cyr::cli
