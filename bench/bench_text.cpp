/*
 * Turns a UTF-8 letter on disk into Windows-1251 bytes and derives the benchmark inputs from it.
 * RussianText loads the letter on its first call and repeats it afterwards; Garble and
 * QuotedPrintable work on whatever bytes they are given, so one's result can be fed to the other.
 * A letter that cannot be used ends the process with code 2.
 */
#include "bench_text.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "codepage.h"
#include "recode.h"

namespace cyr::bench {
namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "bench: %s: %s\n", CYR_BENCH_LETTER, what);
    std::exit(2);
}

Bytes LoadLetter() {
    std::ifstream file(CYR_BENCH_LETTER, std::ios::binary);
    if (!file) Fail("cannot open");
    const std::string utf8{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    Bytes letter;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t codePoint = 0;
        const int length = DecodeUtf8(p + i, utf8.size() - i, codePoint);
        // A length of 0 means undecodable bytes; the -1 ends the run, since i would otherwise
        // never advance.
        const int byte = length ? EncodeCodePoint(codePoint, CP1251_UNICODE) : -1;
        if (byte < 0) Fail("not UTF-8 text that Windows-1251 can hold");
        if (byte == '\n') letter.push_back('\r');
        letter.push_back(static_cast<unsigned char>(byte));
        i += static_cast<std::size_t>(length);
    }
    if (letter.empty()) Fail("empty");
    return letter;
}

}  // namespace

Bytes RussianText(std::size_t length) {
    static const Bytes letter = LoadLetter();
    Bytes text(length);
    for (std::size_t i = 0; i < length; ++i) text[i] = letter[i % letter.size()];
    return text;
}

Bytes Garble(const Bytes& text, int scheme) {
    std::array<unsigned char, 256> inverse;
    for (int b = 0; b < 256; ++b) inverse[b] = static_cast<unsigned char>(b);
    // Codes run downwards so that the lowest is written last and wins: if 0x90 and 0xA0 both
    // mapped onto 0xC0, inverse[0xC0] would end as 0x90.
    for (int code = 0xFF; code >= 0x80; --code) {
        const unsigned char target = SCHEME_MAPS[scheme][code];
        if (target >= 0x80) inverse[target] = static_cast<unsigned char>(code);
    }
    Bytes garbled(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) garbled[i] = inverse[text[i]];
    return garbled;
}

Bytes QuotedPrintable(const Bytes& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    Bytes escaped;
    for (const unsigned char byte : text) {
        if (byte < 0x80) {
            escaped.push_back(byte);
        } else {
            // High nibble first: 0xCF becomes the three bytes "=CF".
            escaped.insert(escaped.end(), {'=', static_cast<unsigned char>(HEX[byte >> 4]), static_cast<unsigned char>(HEX[byte & 0xF])});
        }
    }
    return escaped;
}

}  // namespace cyr::bench
