// The input form's checks on arbitrary bytes, fed in pieces cut anywhere:
// the charset rule's UTF-8 check finds the first ill-formed sequence at its
// offset, and tells a character cut off at the end from one that is broken;
// UTF-16 and UTF-32 become the UTF-8 of the characters they hold, each unit
// that holds none U+FFFD.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "check.h"
#include "input_form.h"
#include "random.h"
#include "utf8_rule.h"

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
    cyr::Utf8Check check;
    cyr::Utf8Verdict verdict{true, 0};
    for (std::size_t from = 0; from < in.size() && verdict.valid;) {
        const std::size_t piece = PieceAt(in.size() - from, random);
        verdict = check.Feed(in.data() + from, piece);
        from += piece;
    }
    FUZZ_CHECK(verdict.valid == valid);
    if (!valid) {
        FUZZ_CHECK(verdict.offset == at);
        return;
    }
    FUZZ_CHECK(check.End().valid == (pending == 0));
    FUZZ_CHECK(check.End().offset == in.size() - pending);
    FUZZ_CHECK(check.multibyte == multibyte);
}

// Reads the input as UTF-16 or UTF-32 unit by unit: a unit that holds no
// character is U+FFFD, and so is the end cut off inside a unit or a pair.
Bytes ReadWide(const Bytes& in, cyr::InputForm form) {
    using cyr::InputForm;
    const bool wide32 = form == InputForm::Utf32Le || form == InputForm::Utf32Be;
    const bool little = form == InputForm::Utf16Le || form == InputForm::Utf32Le;
    const std::size_t unit = wide32 ? 4 : 2;
    auto value = [&](std::size_t at) {
        char32_t v = 0;
        for (std::size_t b = 0; b < unit; ++b) v = v << 8 | in[at + (little ? unit - 1 - b : b)];
        return v;
    };
    Bytes utf8;
    for (std::size_t at = 0; at < in.size(); at += unit) {
        if (at + unit > in.size()) {
            AppendUtf8(utf8, 0xFFFD);
            break;
        }
        char32_t cp = value(at);
        if (!wide32 && cp >= 0xD800 && cp <= 0xDBFF) {
            if (at + 2 * unit > in.size()) {
                AppendUtf8(utf8, 0xFFFD);
                break;
            }
            const char32_t low = value(at + unit);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                at += unit;
            } else {
                cp = 0xFFFD;
            }
        } else if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(utf8, cp);
    }
    return utf8;
}

void CheckWide(const Bytes& in, cyr::InputForm form, fuzz::InputRandom& random) {
    cyr::MarkedToUtf8 wide(form);
    Bytes out;
    for (std::size_t from = 0; from < in.size();) {
        const std::size_t piece = PieceAt(in.size() - from, random);
        const std::size_t at = out.size();
        out.resize(at + cyr::Utf8RoomFor(piece));
        out.resize(at + wide.Convert(in.data() + from, piece, out.data() + at));
        from += piece;
    }
    const std::size_t at = out.size();
    out.resize(at + cyr::Utf8RoomFor(0));
    out.resize(at + wide.Finish(out.data() + at));
    FUZZ_CHECK(out == ReadWide(in, form));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using cyr::InputForm;
    fuzz::InputRandom random(data, size);
    const Bytes in(data, data + size);
    CheckUtf8(in, random);
    for (const InputForm form : {InputForm::Utf16Le, InputForm::Utf16Be, InputForm::Utf32Le, InputForm::Utf32Be})
        CheckWide(in, form, random);
    return 0;
}
