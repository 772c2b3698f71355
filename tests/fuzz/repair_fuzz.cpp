// The one decision on arbitrary bytes, under each method: a refusal or a
// reading, never a crash; the same outcome whether the text reaches the
// decision window whole or in pieces; a repair given in pieces cut anywhere
// that equals the repair of the whole text; valid UTF-8 out wherever the
// input was valid UTF-8; and a kept text (never under the ordered search
// alone) out byte for byte. The bytes also go through the Decode command's
// buffer as Windows-1251 text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "check.h"
#include "decode.h"
#include "random.h"
#include "repair.h"
#include "repair_trace.h"
#include "utf8_rule.h"

namespace {

using Bytes = std::vector<unsigned char>;

// 1 + a random piece length, now and then the whole rest.
std::size_t Piece(fuzz::InputRandom& random, std::size_t left) {
    return random.Below(4) == 0 ? left : 1 + random.Below(left < 16 ? left : left / 2);
}

bool SameOutcome(const cyr::RepairOutcome& a, const cyr::RepairOutcome& b) {
    return a.refusal == b.refusal && a.reading == b.reading && a.transfer == b.transfer && a.kept == b.kept;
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

void CheckDecision(const Bytes& in, cyr::Method method, fuzz::InputRandom& random) {
    const auto trace = std::make_unique<cyr::RepairTrace>();
    const cyr::RepairOutcome outcome = cyr::DecideText(in.data(), in.size(), true, method, trace.get());
    FUZZ_CHECK(SameOutcome(outcome, DecideInPieces(in, method, random)));
    if (outcome.refusal != cyr::Refusal::None) {
        FUZZ_CHECK(outcome.reading == -1);
        return;
    }
    FUZZ_CHECK(outcome.reading >= 0 && outcome.reading < cyr::READING_COUNT);

    const auto room = std::make_unique<unsigned char[]>(cyr::RepairRoom(in.size()));
    const std::size_t length = cyr::RepairText(outcome, in.data(), in.size(), room.get());
    FUZZ_CHECK(length <= cyr::RepairRoom(in.size()));
    const Bytes whole(room.get(), room.get() + length);
    FUZZ_CHECK(RepairInPieces(outcome, in, random) == whole);
    if (fuzz::IsWellFormed(in)) FUZZ_CHECK(fuzz::IsWellFormed(whole));
    if (outcome.kept) {
        FUZZ_CHECK(method != cyr::Method::Ordered);
        FUZZ_CHECK(outcome.reading == cyr::READING_UNCHANGED && outcome.transfer == 0);
        FUZZ_CHECK(whole == in);
    }
}

// A reading given by name, as the command's --scheme gives it: the same
// rules as a decided one.
void CheckGivenReading(const Bytes& in, fuzz::InputRandom& random) {
    const cyr::RepairOutcome outcome{cyr::Refusal::None, static_cast<int>(random.Below(cyr::READING_COUNT)),
                                     cyr::TRANSFER_HIGH_ESCAPES};
    const auto room = std::make_unique<unsigned char[]>(cyr::RepairRoom(in.size()));
    const std::size_t length = cyr::RepairText(outcome, in.data(), in.size(), room.get());
    FUZZ_CHECK(length <= cyr::RepairRoom(in.size()));
    const Bytes whole(room.get(), room.get() + length);
    FUZZ_CHECK(RepairInPieces(outcome, in, random) == whole);
    if (fuzz::IsWellFormed(in)) FUZZ_CHECK(fuzz::IsWellFormed(whole));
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
        if (outcome.kept) FUZZ_CHECK(utf8[0] == 0);
        if (outcome.refusal == cyr::Refusal::None) {
            const Bytes out(utf8.get(), utf8.get() + std::strlen(reinterpret_cast<const char*>(utf8.get())));
            FUZZ_CHECK(fuzz::IsWellFormed(out));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputRandom random(data, size);
    const Bytes in(data, data + size);
    for (const cyr::Method method : {cyr::Method::Decision, cyr::Method::Ordered, cyr::Method::Ranked})
        CheckDecision(in, method, random);
    CheckGivenReading(in, random);
    CheckDecodeBuffer(data, size, random);
    return 0;
}
