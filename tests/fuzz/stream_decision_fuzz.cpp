// The command's decision and repair on input of any length: the decision
// window, fed the text in pieces cut anywhere as the command reads it, must
// decide as when it takes the text at once (and as the whole text does, when
// the window holds all of it) under every method, and the repair streamed in
// pieces must give the whole text's repair. The input is read as
// Windows-1251 (converted to UTF-8 piece by piece) and as UTF-8 as it is; on
// Windows-1251 bytes a scheme's repair is also made the Decode command's way,
// as the command makes it, and must give the same text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "check.h"
#include "cp1251_utf8.h"
#include "escapes.h"
#include "random.h"
#include "recode.h"
#include "repair.h"

namespace {

using Bytes = std::vector<unsigned char>;

bool SameOutcome(const cyr::RepairOutcome& a, const cyr::RepairOutcome& b) {
    return a.refusal == b.refusal && a.kept == b.kept &&
           (a.refusal != cyr::Refusal::None || (a.reading == b.reading && a.transfer == b.transfer));
}

std::size_t PieceAt(std::size_t left, fuzz::InputRandom& random) {
    return random.Below(4) == 0 ? left : 1 + random.Below(left < 16 ? left : left / 2);
}

// The text as the command hands it to the engine, in the pieces it reads.
std::vector<Bytes> Pieces(const Bytes& in, bool cp1251, fuzz::InputRandom& random) {
    std::vector<Bytes> pieces;
    for (std::size_t at = 0; at < in.size();) {
        const std::size_t n = PieceAt(in.size() - at, random);
        Bytes piece(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + n));
        if (cp1251) {
            Bytes utf8(n * cyr::UTF8_PER_CP1251);
            utf8.resize(cyr::Cp1251ToUtf8(piece.data(), n, utf8.data()));
            piece.swap(utf8);
        }
        pieces.push_back(piece);
        at += n;
    }
    return pieces;
}

// Escapes of high-bit bytes undone, the scheme's byte map applied, and the
// result in UTF-8.
Bytes ByteRepair(const Bytes& in, const cyr::RepairOutcome& outcome) {
    Bytes work(in.size() + 2);
    cyr::EscapeState escapes{};
    std::size_t length = cyr::UndoEscapes(escapes, in.data(), in.size(), work.data());
    length += cyr::FlushEscapes(escapes, work.data() + length);
    cyr::ApplyScheme(work.data(), length, cyr::READINGS[outcome.reading].scheme);
    Bytes utf8(length * cyr::UTF8_PER_CP1251);
    utf8.resize(cyr::Cp1251ToUtf8(work.data(), length, utf8.data()));
    return utf8;
}

void CheckDecision(const Bytes& in, bool cp1251, fuzz::InputRandom& random) {
    Bytes whole;
    for (const Bytes& piece : Pieces(in, cp1251, random)) whole.insert(whole.end(), piece.begin(), piece.end());
    for (const cyr::Method method : {cyr::Method::Decision, cyr::Method::Ordered, cyr::Method::Ranked}) {
        // The window takes the whole text at once, as the reference. (A full
        // window does not always decide as the whole text would: see the
        // command-line tests' known failures.)
        const auto reference = std::make_unique<cyr::DecisionWindow>();
        const bool referenceFull = reference->Feed(whole.data(), whole.size());
        const cyr::RepairOutcome expected = cyr::Decide(*reference, !referenceFull, method);
        if (!referenceFull) FUZZ_CHECK(SameOutcome(expected, cyr::DecideText(whole.data(), whole.size(), true, method)));
        const auto window = std::make_unique<cyr::DecisionWindow>();
        bool full = false;
        for (const Bytes& piece : Pieces(in, cp1251, random))
            if (!full) full = window->Feed(piece.data(), piece.size());
        FUZZ_CHECK(full == referenceFull);
        const cyr::RepairOutcome outcome = cyr::Decide(*window, !full, method);
        FUZZ_CHECK(SameOutcome(outcome, expected));
        if (outcome.refusal != cyr::Refusal::None) continue;

        Bytes repaired(cyr::RepairRoom(whole.size()));
        repaired.resize(cyr::RepairText(outcome, whole.data(), whole.size(), repaired.data()));
        cyr::RepairStream stream(outcome);
        Bytes streamed;
        for (const Bytes& piece : Pieces(in, cp1251, random)) {
            const std::size_t at = streamed.size();
            streamed.resize(at + cyr::RepairRoom(piece.size()));
            streamed.resize(at + stream.Feed(piece.data(), piece.size(), streamed.data() + at));
        }
        const std::size_t at = streamed.size();
        streamed.resize(at + cyr::RepairRoom(0));
        streamed.resize(at + stream.Finish(streamed.data() + at));
        FUZZ_CHECK(streamed == repaired);
        if (outcome.kept) FUZZ_CHECK(repaired == whole);  // a kept text comes out as it went in
        if (cp1251 && cyr::AppliesInPlace(outcome)) FUZZ_CHECK(ByteRepair(in, outcome) == repaired);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputRandom random(data, size);
    Bytes in(data, data + size);
    CheckDecision(in, true, random);
    CheckDecision(in, false, random);

    // Now and then the same bytes, repeated past what the window holds.
    if (size > 0 && random.Below(16) == 0) {
        while (in.size() <= 2 * cyr::WINDOW_TOKENS) in.insert(in.end(), data, data + size);
        CheckDecision(in, true, random);
        CheckDecision(in, false, random);
    }
    return 0;
}
