// Scrambled text tables made from arbitrary texts: what the table maker is
// given comes back out of UnscrambleTextFrom, or the maker names the fault.
// Zero bytes part the input into texts; each text is cut into pieces, mostly
// where markup allows (after '^' or a line feed, or at a space written as '~').
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "make_table.h"
#include "random.h"
#include "scrambled_text.h"

namespace {

constexpr std::size_t MOST_TEXTS = 64;

struct Text {
    std::vector<std::string> pieces;
    std::string expected;  // what the unscrambler gives
    cyr::TableError fault = cyr::TableError::None;
};

std::vector<std::string> CutIntoPieces(std::string_view plain, fuzz::InputRandom& random) {
    std::vector<std::string> pieces(1);
    for (const char c : plain) {
        const bool markupCut = c == '^' || c == '\n' || c == ' ';
        if (c == ' ' && random.Below(2)) {
            pieces.back() += '~';
            pieces.emplace_back();
            continue;
        }
        pieces.back() += c;
        if ((markupCut && random.Below(2)) || random.Below(32) == 0) pieces.emplace_back();
        if (random.Below(64) == 0) pieces.emplace_back();  // an empty piece
    }
    if (pieces.size() == 1 && pieces[0].empty() && random.Below(2)) pieces.clear();  // no pieces: the empty text
    return pieces;
}

// The unscrambling rules, piece by piece: '^' is CR LF; after a piece the text
// goes on when it ends in a line feed, or in '~', which becomes a space.
void Expect(Text& text) {
    for (std::size_t i = 0; i < text.pieces.size(); ++i) {
        for (const char c : text.pieces[i]) {
            if (c == '^') text.expected += "\r\n";
            else text.expected += c;
        }
        const bool last = i + 1 == text.pieces.size();
        const char end = text.expected.empty() ? '\0' : text.expected.back();
        const bool goesOn = end == '\n' || end == '~';
        if (end == '~') text.expected.back() = ' ';
        if (last && goesOn && text.fault == cyr::TableError::None) text.fault = cyr::TableError::TextRunsOn;
        if (!last && !goesOn && text.fault == cyr::TableError::None) text.fault = cyr::TableError::PieceEndsText;
    }
}

bool BeginsLikeEndMark(const std::string& piece) {
    return piece.size() >= 4 && piece.find_first_not_of(static_cast<char>(cyr::TEXT_CHAIN_START)) >= 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputRandom random(data, size);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<Text> texts;
    for (std::size_t from = 0; from <= size && texts.size() < MOST_TEXTS;) {
        std::size_t to = input.find('\0', from);
        if (to == std::string_view::npos) to = size;
        Text& text = texts.emplace_back();
        text.pieces = CutIntoPieces(input.substr(from, to - from), random);
        Expect(text);
        from = to + 1;
    }

    std::vector<std::vector<std::string_view>> views;
    std::vector<cyr::MarkupText> markup;
    std::size_t tableSize = 4;
    for (const Text& text : texts) {
        auto& pieces = views.emplace_back(text.pieces.begin(), text.pieces.end());
        markup.emplace_back(pieces);
        for (const std::string& piece : text.pieces) tableSize += piece.size() + 1;
        if (text.pieces.empty()) tableSize += 1;
    }
    // Exactly as large as the table, so that a write past it is caught.
    const auto table = std::make_unique<unsigned char[]>(tableSize);
    const cyr::TableResult made = cyr::MakeScrambledTable(markup, table.get(), tableSize);

    std::size_t faulty = 0;
    while (faulty < texts.size() && texts[faulty].fault == cyr::TableError::None) ++faulty;
    if (faulty < texts.size()) {
        FUZZ_CHECK(made.error == texts[faulty].fault);
        FUZZ_CHECK(made.textNumber == faulty + 1);
        return 0;
    }
    if (made.error == cyr::TableError::LooksLikeEndMark) {
        const Text& text = texts[made.textNumber - 1];
        bool found = false;
        for (const std::string& piece : text.pieces) found = found || BeginsLikeEndMark(piece);
        FUZZ_CHECK(found);
        return 0;
    }
    FUZZ_CHECK(made.error == cyr::TableError::None);
    FUZZ_CHECK(made.size == tableSize);
    for (const Text& text : texts)
        for (const std::string& piece : text.pieces) FUZZ_CHECK(!BeginsLikeEndMark(piece));

    // One byte too few is refused, and nothing is written past it.
    const auto small = std::make_unique<unsigned char[]>(tableSize - 1);
    FUZZ_CHECK(cyr::MakeScrambledTable(markup, small.get(), tableSize - 1).error == cyr::TableError::NoRoom);

    std::size_t longest = 0;
    for (std::size_t n = 1; n <= texts.size(); ++n) {
        const std::string& expected = texts[n - 1].expected;
        longest = expected.size() > longest ? expected.size() : longest;
        // The texts before it are walked, not stored: room for this one suffices.
        const auto buffer = std::make_unique<char[]>(expected.size() + 1);
        const std::int32_t length = cyr::UnscrambleTextFrom(table.get(), buffer.get(), static_cast<std::uint32_t>(n));
        FUZZ_CHECK(length == static_cast<std::int32_t>(expected.size()));
        FUZZ_CHECK(std::memcmp(buffer.get(), expected.c_str(), expected.size() + 1) == 0);
    }
    const auto buffer = std::make_unique<char[]>(longest + 1);
    FUZZ_CHECK(cyr::UnscrambleTextFrom(table.get(), buffer.get(), 0) == 0);
    FUZZ_CHECK(cyr::UnscrambleTextFrom(table.get(), buffer.get(), static_cast<std::uint32_t>(texts.size() + 1)) == 0);
    return 0;
}
