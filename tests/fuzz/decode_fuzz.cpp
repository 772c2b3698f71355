// The decode core on arbitrary text: escapes, sample, detection and recoding.
// The input up to its first zero byte (at most 32767 bytes) is the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "check.h"
#include "decode.h"
#include "escape_rule.h"
#include "escapes.h"
#include "random.h"
#include "recode.h"

namespace {

using Bytes = std::vector<unsigned char>;

bool SameOutcome(cyr::DecodeOutcome a, cyr::DecodeOutcome b) {
    return a.refusal == b.refusal && (a.refusal != cyr::Refusal::None || a.scheme == b.scheme);
}

// Steps 2 to 7 of the Decode command as stated: refuse an empty text, cut the
// sample and count, refuse too few letters, end the sample at a word boundary,
// detect. The sample before its end is moved is checked against CutSample.
cyr::DecodeOutcome DecideByRule(const Bytes& work) {
    const std::size_t textLength = work.size();
    if (textLength == 1) return {cyr::Refusal::EmptyText, 0};
    std::size_t start = 0;
    while (start < textLength && work[start] < 0x80) ++start;
    std::size_t length = 0;
    std::uint32_t highBits = 0, letters = 0, wordEnds = 0;
    while (start + length < textLength && highBits < 128) {
        const unsigned char b = work[start + length];
        if (b >= 0x80) {
            ++highBits;
            if (length == 0 || work[start + length - 1] != b) ++letters;
        } else if (highBits > 0 && work[start + length - 1] >= 0x80) {
            ++wordEnds;
        }
        ++length;
    }
    const cyr::Sample cut = cyr::CutSample(work.data(), textLength);
    FUZZ_CHECK(cut.start == start && cut.length == length);
    FUZZ_CHECK(cut.highBits == highBits && cut.letters == letters && cut.wordEnds == wordEnds);

    if (highBits != 0 && wordEnds == 0) wordEnds = 1;
    if (wordEnds == 0 || 3 * wordEnds > letters || 8 * static_cast<std::size_t>(letters) < length)
        return {cyr::Refusal::TooFewLetters, 0};
    if (start + length < textLength) {
        for (std::size_t taken = 0; taken < 20 && length > 0 && work[start + length] >= 0x80; ++taken) --length;
        if (work[start + length] < 0x80) ++length;
    }
    const cyr::SchemeResult result = cyr::DetectScheme(work.data() + start, static_cast<std::uint32_t>(length));
    if (result == cyr::NO_SCHEME_FOUND) return {cyr::Refusal::NoSchemeFound, 0};
    if (result == cyr::TOO_LITTLE_EVIDENCE) return {cyr::Refusal::TooLittleEvidence, 0};
    return {cyr::Refusal::None, result};
}

// Streaming gives the same bytes as one call, wherever the text is cut.
void CheckStreaming(const unsigned char* text, std::size_t length, const Bytes& expected, fuzz::InputRandom& random) {
    Bytes out(length + 2);
    cyr::EscapeState state{};
    std::size_t written = cyr::UndoEscapes(state, text, length, out.data());
    written += cyr::FlushEscapes(state, out.data() + written);
    FUZZ_CHECK(written + 1 == expected.size());
    FUZZ_CHECK(std::memcmp(out.data(), expected.data(), written) == 0);

    // In place, as the header allows when nothing is held.
    Bytes inPlace(text, text + length);
    inPlace.resize(length + 2);
    state = {};
    written = cyr::UndoEscapes(state, inPlace.data(), length, inPlace.data());
    written += cyr::FlushEscapes(state, inPlace.data() + written);
    FUZZ_CHECK(written + 1 == expected.size());
    FUZZ_CHECK(std::memcmp(inPlace.data(), expected.data(), written) == 0);

    Bytes pieces;
    state = {};
    std::size_t at = 0;
    while (at < length) {
        const std::size_t piece = 1 + random.Below(length - at < 8 ? length - at : (length - at) / 2);
        // An exactly sized piece and output, so that ASan sees any overrun.
        const Bytes in(text + at, text + at + piece);
        Bytes part(piece + 2);
        part.resize(cyr::UndoEscapes(state, in.data(), piece, part.data()));
        pieces.insert(pieces.end(), part.begin(), part.end());
        at += piece;
    }
    unsigned char held[2];
    pieces.insert(pieces.end(), held, held + cyr::FlushEscapes(state, held));
    FUZZ_CHECK(pieces.size() + 1 == expected.size());
    FUZZ_CHECK(std::equal(pieces.begin(), pieces.end(), expected.begin()));
}

// Recoding changes only bytes 0x80..0xFF, never into a zero, and only within
// the length given; both forms agree with RecodeByte. Every scheme is tried,
// on a stretch of at most 4096 bytes so that long inputs stay fast.
void CheckApplyScheme(const Bytes& work, fuzz::InputRandom& random) {
    constexpr std::size_t STRETCH = 4096;
    const std::size_t length = work.size() < STRETCH ? work.size() : STRETCH;
    const auto from = work.begin() + static_cast<std::ptrdiff_t>(random.Below(work.size() - length + 1));
    const Bytes original(from, from + static_cast<std::ptrdiff_t>(length));
    for (int scheme = 1; scheme <= cyr::SCHEME_COUNT; ++scheme) {
        Bytes inPlace(original);
        cyr::ApplyScheme(inPlace.data(), length, scheme);
        Bytes copied(length);
        cyr::ApplyScheme(original.data(), copied.data(), length, scheme);
        FUZZ_CHECK(copied == inPlace);
        for (std::size_t i = 0; i < length; ++i) {
            if (original[i] < 0x80) {
                FUZZ_CHECK(inPlace[i] == original[i]);
            } else {
                FUZZ_CHECK(inPlace[i] == cyr::RecodeByte(original[i], scheme));
                FUZZ_CHECK(inPlace[i] != 0);
            }
        }
    }
}

// A prefix that reaches one byte past the 128th high-bit byte decides as the
// whole text does: half the time the shortest such prefix, else a longer one.
// It is copied exactly, so that a read beyond it is caught.
void CheckPrefix(const Bytes& work, cyr::DecodeOutcome whole, fuzz::InputRandom& random) {
    std::size_t at = 0, highBits = 0;
    while (at < work.size() && work[at] < 0x80) ++at;
    for (; at < work.size(); ++at)
        if (work[at] >= 0x80 && ++highBits == cyr::SAMPLE_HIGH_BIT_LIMIT) break;
    if (at + 2 > work.size()) return;
    const std::size_t shortest = at + 2;
    const std::size_t length = random.Below(2) ? shortest : shortest + random.Below(work.size() - shortest + 1);
    const Bytes prefix(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(length));
    FUZZ_CHECK(SameOutcome(cyr::ChooseScheme(prefix.data(), length), whole));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t length = 0;
    while (length < size && length < cyr::TEXT_CAPACITY && data[length] != 0) ++length;
    fuzz::InputRandom random(data, size);

    Bytes work;
    const std::size_t escapes = fuzz::AppendUndoingEscapes(work, data, length);
    work.push_back(0);
    FUZZ_CHECK(work.size() == length + 1 - 2 * escapes);
    CheckStreaming(data, length, work, random);
    CheckApplyScheme(work, random);

    const cyr::DecodeOutcome expected = cyr::ChooseScheme(work.data(), work.size());
    FUZZ_CHECK(SameOutcome(expected, DecideByRule(work)));
    if (expected.refusal == cyr::Refusal::None)
        FUZZ_CHECK(expected.scheme >= 1 && expected.scheme <= cyr::SCHEME_COUNT);
    if (length == 0) FUZZ_CHECK(expected.refusal == cyr::Refusal::EmptyText);
    CheckPrefix(work, expected, random);

    // The text buffer as the window holds it; the bytes behind the terminating
    // zero are filled so that any write past the decoded text shows.
    const auto buffer = std::make_unique<char[]>(cyr::TEXT_BUFFER_SIZE);
    std::memset(buffer.get(), 0xA5, cyr::TEXT_BUFFER_SIZE);
    std::memcpy(buffer.get(), data, length);
    buffer[length] = 0;
    const Bytes before(buffer.get(), buffer.get() + cyr::TEXT_BUFFER_SIZE);

    const cyr::DecodeOutcome outcome = cyr::DecodeInPlace(buffer.get());
    FUZZ_CHECK(SameOutcome(outcome, expected));
    const auto* after = reinterpret_cast<const unsigned char*>(buffer.get());
    if (outcome.refusal != cyr::Refusal::None) {
        FUZZ_CHECK(std::memcmp(after, before.data(), cyr::TEXT_BUFFER_SIZE) == 0);
        return 0;
    }
    Bytes decoded(work);
    cyr::ApplyScheme(decoded.data(), decoded.size(), outcome.scheme);
    FUZZ_CHECK(std::memcmp(after, decoded.data(), decoded.size()) == 0);
    FUZZ_CHECK(std::strlen(buffer.get()) == length - 2 * escapes);
    FUZZ_CHECK(std::memcmp(after + decoded.size(), before.data() + decoded.size(),
                           cyr::TEXT_BUFFER_SIZE - decoded.size()) == 0);
    return 0;
}
