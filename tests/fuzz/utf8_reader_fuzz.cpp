// The command's input checks on arbitrary bytes, fed in pieces cut anywhere:
// the charset rule's UTF-8 check finds the first ill-formed sequence at its
// offset, and tells a character cut off at the end from one that is broken;
// UTF-16 and UTF-32 become the UTF-8 of the characters they hold.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "check.h"
#include "random.h"
#include "utf8_check.h"
#include "utf8_rule.h"
#include "wide_input.h"

namespace {

using Bytes = std::vector<unsigned char>;

void AppendUtf8(Bytes& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<unsigned char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<unsigned char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<unsigned char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<unsigned char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
    }
}

// A piece length for the next cut: the rest now and then, else anything shorter.
std::size_t PieceAt(std::size_t left, fuzz::InputRandom& random) {
    return random.Below(4) == 0 ? left : 1 + random.Below(left < 16 ? left : left / 2);
}

// Whether the well-formed characters from `at` to the end could be the start
// of one: a lead whose bytes so far are a well-formed prefix.
bool CutOffCharacter(const Bytes& in, std::size_t at) {
    for (const unsigned char filler : {0x80, 0xBF}) {
        Bytes whole(in.begin() + static_cast<std::ptrdiff_t>(at), in.end());
        whole.resize(4, filler);
        char32_t cp = 0;
        const std::size_t length = fuzz::WellFormedLength(whole, 0, cp);
        if (length > in.size() - at) return true;
    }
    return false;
}

void CheckUtf8(const Bytes& in, fuzz::InputRandom& random) {
    bool valid = true, multibyte = false;
    std::size_t at = 0, pending = 0;
    while (at < in.size()) {
        char32_t cp = 0;
        const std::size_t length = fuzz::WellFormedLength(in, at, cp);
        if (length == 0) {
            valid = CutOffCharacter(in, at);
            pending = valid ? in.size() - at : 0;
            break;
        }
        multibyte = multibyte || cp >= 0x80;
        at += length;
    }
    cyr::cli::Utf8Check check;
    bool fed = true;
    for (std::size_t from = 0; from < in.size() && fed;) {
        const std::size_t piece = PieceAt(in.size() - from, random);
        fed = check.Feed(in.data() + from, piece);
        from += piece;
    }
    FUZZ_CHECK(fed == valid);
    if (!valid) {
        FUZZ_CHECK(check.invalidAt == at);
        return;
    }
    FUZZ_CHECK(check.pending == pending);
    FUZZ_CHECK(check.multibyte == multibyte);
}

// Reads the input as UTF-16 or UTF-32 unit by unit; false at the first unit
// that holds no character, whose offset is then `invalidAt`.
bool ReadWide(const Bytes& in, cyr::cli::WideForm form, Bytes& utf8, std::size_t& invalidAt) {
    using cyr::cli::WideForm;
    const bool wide32 = form == WideForm::Utf32Le || form == WideForm::Utf32Be;
    const bool little = form == WideForm::Utf16Le || form == WideForm::Utf32Le;
    const std::size_t unit = wide32 ? 4 : 2;
    auto value = [&](std::size_t at) {
        char32_t v = 0;
        for (std::size_t b = 0; b < unit; ++b) v = v << 8 | in[at + (little ? unit - 1 - b : b)];
        return v;
    };
    for (std::size_t at = 0; at < in.size(); at += unit) {
        invalidAt = at;
        if (at + unit > in.size()) return false;
        char32_t cp = value(at);
        if (!wide32 && cp >= 0xD800 && cp <= 0xDBFF) {
            if (at + 2 * unit > in.size()) return false;
            const char32_t low = value(at + unit);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            at += unit;
        } else if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            return false;
        }
        AppendUtf8(utf8, cp);
    }
    return true;
}

void CheckWide(const Bytes& in, cyr::cli::WideForm form, fuzz::InputRandom& random) {
    Bytes expected;
    std::size_t invalidAt = 0;
    const bool valid = ReadWide(in, form, expected, invalidAt);
    cyr::cli::WideToUtf8 wide(form);
    Bytes out;
    bool fed = true;
    for (std::size_t from = 0; from < in.size() && fed;) {
        const std::size_t piece = PieceAt(in.size() - from, random);
        const std::size_t at = out.size();
        out.resize(at + cyr::cli::Utf8RoomFor(piece));
        out.resize(at + wide.Convert(in.data() + from, piece, out.data() + at, fed));
        from += piece;
    }
    fed = fed && wide.Finish();
    FUZZ_CHECK(fed == valid);
    if (valid) FUZZ_CHECK(out == expected);
    else FUZZ_CHECK(wide.invalidAt == invalidAt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using cyr::cli::WideForm;
    fuzz::InputRandom random(data, size);
    const Bytes in(data, data + size);
    CheckUtf8(in, random);
    for (const WideForm form : {WideForm::Utf16Le, WideForm::Utf16Be, WideForm::Utf32Le, WideForm::Utf32Be})
        CheckWide(in, form, random);
    return 0;
}
