// The one decision on arbitrary bytes, under each method: a refusal or a
// reading, never a crash; the same outcome whether the text reaches the
// decision window whole or in pieces; a repair given in pieces cut anywhere
// that equals the repair of the whole text; valid UTF-8 out wherever the
// input was valid UTF-8, under the decision's reading and under every other;
// and a kept text (never under the ordered search alone) out byte for byte.
// The bytes also go through the Decode command's buffer as Windows-1251 text;
// and below a Subject of an encoded-word, whose text comes out once decoded
// unless the decision reads it again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base64.h"
#include "check.h"
#include "decode.h"
#include "random.h"
#include "repair.h"
#include "repair_trace.h"
#include "tokens.h"
#include "utf8_rule.h"
#include "views.h"

namespace {

using Bytes = std::vector<unsigned char>;

// 1 + a random piece length, now and then the whole rest.
std::size_t Piece(fuzz::InputRandom& random, std::size_t left) {
    return random.Below(4) == 0 ? left : 1 + random.Below(left < 16 ? left : left / 2);
}

bool SameOutcome(const cyr::RepairOutcome& a, const cyr::RepairOutcome& b) {
    return a.refusal == b.refusal && a.reading == b.reading && a.transfer == b.transfer && a.wordReading == b.wordReading;
}

cyr::RepairOutcome DecideInPieces(const Bytes& in, cyr::Method method, fuzz::InputRandom& random) {
    const auto window = std::make_unique<cyr::DecisionWindow>();
    for (std::size_t at = 0; at < in.size() && !window->Full();) {
        const std::size_t piece = Piece(random, in.size() - at);
        window->Feed(in.data() + at, piece);
        at += piece;
    }
    return cyr::Decide(*window, true, method);
}

Bytes RepairInPieces(const cyr::RepairOutcome& outcome, const Bytes& in, fuzz::InputRandom& random) {
    cyr::RepairStream stream(outcome);
    Bytes out;
    for (std::size_t at = 0; at < in.size();) {
        const std::size_t piece = Piece(random, in.size() - at);
        // Exactly the room promised, so that ASan catches a write past it.
        const auto room = std::make_unique<unsigned char[]>(cyr::RepairRoom(piece));
        const std::size_t n = stream.Feed(in.data() + at, piece, room.get());
        FUZZ_CHECK(n <= cyr::RepairRoom(piece));
        out.insert(out.end(), room.get(), room.get() + n);
        at += piece;
    }
    const auto room = std::make_unique<unsigned char[]>(cyr::RepairRoom(0));
    const std::size_t n = stream.Finish(room.get());
    out.insert(out.end(), room.get(), room.get() + n);
    return out;
}

Bytes CheckRepair(const cyr::RepairOutcome& outcome, const Bytes& in, fuzz::InputRandom& random) {
    const auto room = std::make_unique<unsigned char[]>(cyr::RepairRoom(in.size()));
    const std::size_t length = cyr::RepairText(outcome, in.data(), in.size(), room.get());
    FUZZ_CHECK(length <= cyr::RepairRoom(in.size()));
    const Bytes whole(room.get(), room.get() + length);
    FUZZ_CHECK(RepairInPieces(outcome, in, random) == whole);
    if (fuzz::IsWellFormed(in)) FUZZ_CHECK(fuzz::IsWellFormed(whole));
    return whole;
}

void CheckDecision(const Bytes& in, cyr::Method method, fuzz::InputRandom& random) {
    const auto trace = std::make_unique<cyr::RepairTrace>();
    const cyr::RepairOutcome outcome = cyr::DecideText(in.data(), in.size(), true, method, trace.get());
    FUZZ_CHECK(SameOutcome(outcome, DecideInPieces(in, method, random)));
    if (outcome.refusal != cyr::Refusal::None) {
        FUZZ_CHECK(outcome.reading == -1);
        return;
    }
    FUZZ_CHECK(outcome.reading >= 0 && outcome.reading < cyr::READING_COUNT);
    FUZZ_CHECK(outcome.wordReading >= 0 && outcome.wordReading < cyr::READING_COUNT);
    const Bytes whole = CheckRepair(outcome, in, random);
    if (outcome.kept) {
        FUZZ_CHECK(method != cyr::Method::Ordered);
        FUZZ_CHECK(outcome.reading == cyr::READING_UNCHANGED && outcome.transfer == 0);
        FUZZ_CHECK(whole == in);
    }
}

// Every reading, whether or not the decision would take it, with transfer
// encodings undone or not: the same guarantees.
void CheckEveryReading(const Bytes& in, fuzz::InputRandom& random) {
    for (int reading = 0; reading < cyr::READING_COUNT; ++reading)
        CheckRepair({cyr::Refusal::None, reading, static_cast<std::uint8_t>(random.Below(8))}, in, random);
}

void CheckDecodeBuffer(const std::uint8_t* data, std::size_t size, fuzz::InputRandom& random) {
    Bytes buffer(data, data + (size < cyr::TEXT_CAPACITY ? size : cyr::TEXT_CAPACITY));
    buffer.push_back(0);
    const Bytes before = buffer;
    const auto utf8 = std::make_unique<unsigned char[]>(cyr::RepairRoom(cyr::TEXT_BUFFER_SIZE));
    utf8[0] = 0;
    const cyr::Method methods[] = {cyr::Method::Decision, cyr::Method::Ordered, cyr::Method::Ranked};
    const cyr::RepairOutcome outcome =
        cyr::DecodeBuffer(reinterpret_cast<char*>(buffer.data()), methods[random.Below(3)], utf8.get());
    if (outcome.refusal != cyr::Refusal::None || !cyr::AppliesInPlace(outcome)) {
        FUZZ_CHECK(std::memcmp(buffer.data(), before.data(), before.size()) == 0);
        if (outcome.refusal == cyr::Refusal::None) {
            const Bytes out(utf8.get(), utf8.get() + std::strlen(reinterpret_cast<const char*>(utf8.get())));
            FUZZ_CHECK(fuzz::IsWellFormed(out));
        }
    }
}

// A Subject of one KOI8-R or Windows-1251 word made from the input's first
// bytes, a blank line, then the input: the word's text stands first in the
// repair, as its charset gives it, wherever the decision leaves it unchanged.
void CheckSubjectAbove(const Bytes& in, fuzz::InputRandom& random) {
    const bool koi8 = random.Below(2);
    const std::size_t n = in.size() < 45 ? in.size() : 45;
    const std::string head = std::string("Subject: =?") + (koi8 ? "koi8-r" : "windows-1251") + "?B?" +
                             fuzz::Base64(in.data(), n) + "?=\r\n\r\n";
    Bytes text(head.begin(), head.end());
    text.insert(text.end(), in.begin(), in.end());
    for (const cyr::Method method : {cyr::Method::Decision, cyr::Method::Ranked}) {
        const cyr::RepairOutcome outcome = cyr::DecideText(text.data(), text.size(), true, method);
        if (outcome.refusal != cyr::Refusal::None || outcome.wordReading != cyr::READING_UNCHANGED) continue;
        Bytes expected{'S', 'u', 'b', 'j', 'e', 'c', 't', ':', ' '};
        for (std::size_t k = 0; k < n; ++k) {
            const unsigned char b = in[k];
            unsigned char utf8[4];
            const cyr::Token t = b < 0x80 ? cyr::Token{b} : cyr::HighHalf(koi8 ? cyr::CodePage::Koi8r : cyr::CodePage::Cp1251)[b - 0x80];
            expected.insert(expected.end(), utf8, utf8 + cyr::WriteToken(t, utf8));
        }
        const auto room = std::make_unique<unsigned char[]>(cyr::RepairRoom(text.size()));
        const std::size_t length = cyr::RepairText(outcome, text.data(), text.size(), room.get());
        FUZZ_CHECK(length >= expected.size() && std::memcmp(room.get(), expected.data(), expected.size()) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputRandom random(data, size);
    const Bytes in(data, data + size);
    for (const cyr::Method method : {cyr::Method::Decision, cyr::Method::Ordered, cyr::Method::Ranked})
        CheckDecision(in, method, random);
    CheckEveryReading(in, random);
    CheckDecodeBuffer(data, size, random);
    CheckSubjectAbove(in, random);
    return 0;
}
