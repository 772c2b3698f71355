// The two 8-bit code pages the program speaks (Windows-1251 for text, CP866 for
// the word lists), and converters that turn readable UTF-8 literals into their
// bytes at compile time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cyr {

// Unicode code point of each byte 0x80..0xFF. Windows-1251 0x98 is unassigned;
// it is carried as U+0098, as Windows itself does.
inline constexpr char16_t CP1251_UNICODE[128] = {
    /* 0x80 */ 0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    /* 0x90 */ 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    /* 0xA0 */ 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    /* 0xB0 */ 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    /* 0xC0 */ 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    /* 0xD0 */ 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    /* 0xE0 */ 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    /* 0xF0 */ 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

inline constexpr char16_t CP866_UNICODE[128] = {
    /* 0x80 */ 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    /* 0x90 */ 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    /* 0xA0 */ 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    /* 0xB0 */ 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    /* 0xC0 */ 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    /* 0xD0 */ 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    /* 0xE0 */ 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    /* 0xF0 */ 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// The length of the UTF-8 sequence that a byte starts, 1..4, or 0 for a byte
// that starts none (a continuation byte, or a lead of an overlong or
// out-of-range form).
constexpr int Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Reads one UTF-8 character at p (n bytes available). Returns its length, 1..4,
// and stores the code point; returns 0 for an invalid, overlong, truncated or
// surrogate sequence.
constexpr int DecodeUtf8(const unsigned char* p, std::size_t n, char32_t& codePoint) {
    if (n == 0) return 0;
    const unsigned char lead = p[0];
    const int length = Utf8SequenceLength(lead);
    if (length == 1) { codePoint = lead; return 1; }
    if (length == 0) return 0;
    constexpr char32_t LEAD_BITS[5] = {0, 0, 0x1F, 0x0F, 0x07};
    constexpr char32_t MINIMUM[5] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t value = lead & LEAD_BITS[length];
    const char32_t minimum = MINIMUM[length];
    if (n < static_cast<std::size_t>(length)) return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

// The byte of a code point in an 8-bit code page given by its high half, or -1
// when the code page has no such character. ASCII maps to itself.
constexpr int EncodeCodePoint(char32_t codePoint, const char16_t (&highHalf)[128]) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    for (int i = 0; i < 128; ++i)
        if (highHalf[i] == codePoint) return 0x80 + i;
    return -1;
}

// A zero-terminated 8-bit text made at compile time; size excludes the zero.
template <std::size_t Capacity>
struct EncodedText {
    char bytes[Capacity] = {};
    std::size_t size = 0;
    constexpr const char* c_str() const { return bytes; }
    constexpr unsigned char operator[](std::size_t i) const { return static_cast<unsigned char>(bytes[i]); }
};

template <std::size_t N>
consteval EncodedText<N> EncodeLiteral(const char (&utf8)[N], const char16_t (&highHalf)[128]) {
    EncodedText<N> out;
    std::size_t i = 0;
    while (i + 1 < N) {
        unsigned char unit[4] = {};
        const std::size_t available = (N - 1 - i) < 4 ? (N - 1 - i) : 4;
        for (std::size_t k = 0; k < available; ++k) unit[k] = static_cast<unsigned char>(utf8[i + k]);
        char32_t codePoint = 0;
        const int length = DecodeUtf8(unit, available, codePoint);
        if (length == 0) throw "invalid UTF-8 in a literal";
        const int byte = EncodeCodePoint(codePoint, highHalf);
        if (byte < 0) throw "character missing from the target code page";
        out.bytes[out.size++] = static_cast<char>(byte);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Cp1251("Привет") is the Windows-1251 form of the literal, made at compile time.
template <std::size_t N>
consteval EncodedText<N> Cp1251(const char (&utf8)[N]) { return EncodeLiteral(utf8, CP1251_UNICODE); }

template <std::size_t N>
consteval EncodedText<N> Cp866(const char (&utf8)[N]) { return EncodeLiteral(utf8, CP866_UNICODE); }

}  // namespace cyr
