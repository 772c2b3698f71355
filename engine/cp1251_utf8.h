// Windows-1251 to UTF-8 and back, over CP1251_UNICODE; the command line and
// the web page convert their text with it.
#pragma once

#include <array>
#include <cstddef>

#include "codepage.h"

namespace cyr {

namespace detail {

// Every Windows-1251 character lies in U+0000..U+049F or U+2000..U+213F.
inline constexpr char32_t LOW_RANGE_END = 0x4A0;
inline constexpr char32_t PUNCTUATION_START = 0x2000, PUNCTUATION_END = 0x2140;

struct EncodeTables {
    std::array<unsigned char, LOW_RANGE_END> low{};  // 0: not in Windows-1251 (ASCII aside)
    std::array<unsigned char, PUNCTUATION_END - PUNCTUATION_START> punctuation{};
};

consteval EncodeTables MakeEncodeTables() {
    EncodeTables t;
    for (int i = 0; i < 128; ++i) {
        const char32_t cp = CP1251_UNICODE[i];
        if (cp < LOW_RANGE_END) t.low[cp] = static_cast<unsigned char>(0x80 + i);
        else if (cp >= PUNCTUATION_START && cp < PUNCTUATION_END) t.punctuation[cp - PUNCTUATION_START] = static_cast<unsigned char>(0x80 + i);
        else throw "a Windows-1251 character outside the encoding tables";
    }
    return t;
}

struct Utf8Of {
    unsigned char bytes[3];
    unsigned char length;
};

consteval std::array<Utf8Of, 256> MakeDecodeTable() {
    std::array<Utf8Of, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = b < 0x80 ? static_cast<char32_t>(b) : CP1251_UNICODE[b - 0x80];
        Utf8Of& u = t[b];
        if (cp < 0x80) {
            u = {{static_cast<unsigned char>(cp)}, 1};
        } else if (cp < 0x800) {
            u = {{static_cast<unsigned char>(0xC0 | (cp >> 6)), static_cast<unsigned char>(0x80 | (cp & 0x3F))}, 2};
        } else {
            u = {{static_cast<unsigned char>(0xE0 | (cp >> 12)), static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)),
                  static_cast<unsigned char>(0x80 | (cp & 0x3F))},
                 3};
        }
    }
    return t;
}

inline constexpr EncodeTables ENCODE = MakeEncodeTables();
inline constexpr std::array<Utf8Of, 256> UTF8_OF_CP1251 = MakeDecodeTable();

}  // namespace detail

// The Windows-1251 byte of a code point, or -1 when Windows-1251 has none.
constexpr int Cp1251Byte(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    unsigned char b = 0;
    if (cp < detail::LOW_RANGE_END) b = detail::ENCODE.low[cp];
    else if (cp >= detail::PUNCTUATION_START && cp < detail::PUNCTUATION_END) b = detail::ENCODE.punctuation[cp - detail::PUNCTUATION_START];
    return b ? b : -1;
}

// The most UTF-8 bytes one Windows-1251 byte becomes.
inline constexpr std::size_t UTF8_PER_CP1251 = 3;

// The UTF-8 that each byte becomes, ASCII as itself.
using Utf8Table = std::array<detail::Utf8Of, 256>;

// Writes the UTF-8 of `length` bytes through `table` to `out` (room for 3
// bytes each) and returns the bytes written.
std::size_t BytesToUtf8(const Utf8Table& table, const unsigned char* in, std::size_t length, unsigned char* out);

// Writes the UTF-8 form of `length` Windows-1251 bytes to `out` (room for
// 3 bytes each) and returns the bytes written.
std::size_t Cp1251ToUtf8(const unsigned char* in, std::size_t length, unsigned char* out);

}  // namespace cyr
