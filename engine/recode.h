// The six code tables between Cyrillic code pages and the seventeen recoding
// schemes that chain them. Only bytes 0x80..0xFF are ever recoded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "codepage.h"

namespace cyr {

// Stands for a code that carries no letter (the degree sign in Windows-1251).
inline constexpr unsigned char NO_LETTER = 0xB0;

constexpr bool IsHighBit(unsigned char byte) { return byte >= 0x80; }

inline constexpr int SCHEME_COUNT = 17;
inline constexpr int SCHEME_UNCHANGED = 4;  // the text is already right

// Entry i is the target code of source code 0x80 + i, or NO_LETTER.
using CodeTable = std::array<unsigned char, 128>;

namespace detail {

// Small and capital letters of KOI8-R, in the order of its codes 0xC0..0xFF.
inline constexpr auto KOI8R_LETTERS =
    Cp1251("юабцдефгхийклмнопярстужвьызшэщчъЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ");

consteval CodeTable EmptyTable() {
    CodeTable t{};
    for (auto& entry : t) entry = NO_LETTER;
    return t;
}

consteval CodeTable MakeCp1251ToKoi8r() {
    CodeTable t = EmptyTable();
    for (int k = 0; k < 64; ++k) t[KOI8R_LETTERS[k] - 0x80] = static_cast<unsigned char>(0xC0 + k);
    t[0xA8 - 0x80] = 0xA4;  // Ё
    t[0xB8 - 0x80] = 0xC5;  // ё becomes е
    for (unsigned char quote : {0x93, 0x94, 0xAB, 0xBB}) t[quote - 0x80] = 0x22;
    return t;
}

consteval CodeTable MakeKoi8rToCp1251() {
    CodeTable t = EmptyTable();
    for (int k = 0; k < 64; ++k) t[0x40 + k] = KOI8R_LETTERS[k];
    t[0xA4 - 0x80] = 0xB8;  // ё
    return t;
}

consteval CodeTable MakeCp1251ToCp866() {
    CodeTable t = EmptyTable();
    for (int k = 0; k < 48; ++k) t[0x40 + k] = static_cast<unsigned char>(0x80 + k);  // А..п
    for (int k = 0; k < 16; ++k) t[0x70 + k] = static_cast<unsigned char>(0xE0 + k);  // р..я
    t[0xA8 - 0x80] = 0x85;  // Ё loses its dots
    t[0xB8 - 0x80] = 0xA5;  // ё loses its dots
    return t;
}

consteval CodeTable MakeCp866ToCp1251() {
    CodeTable t = EmptyTable();
    for (int k = 0; k < 48; ++k) t[k] = static_cast<unsigned char>(0xC0 + k);
    for (int k = 0; k < 16; ++k) t[0x60 + k] = static_cast<unsigned char>(0xF0 + k);
    return t;
}

consteval CodeTable MakeIso88595ToCp1251() {
    CodeTable t = EmptyTable();
    for (int k = 0; k < 64; ++k) t[0x30 + k] = static_cast<unsigned char>(0xC0 + k);
    t[0xF1 - 0x80] = 0xB8;  // ё
    return t;
}

consteval CodeTable MakeMacToCp1251() {
    CodeTable t = EmptyTable();
    for (int k = 0; k < 32; ++k) t[k] = static_cast<unsigned char>(0xC0 + k);
    for (int k = 0; k < 32; ++k) t[0x60 + k] = static_cast<unsigned char>(0xE0 + k);
    t[0xDF - 0x80] = 0xFF;  // MacCyrillic keeps я apart from а..ю
    return t;
}

}  // namespace detail

inline constexpr CodeTable CP1251_TO_KOI8R = detail::MakeCp1251ToKoi8r();
inline constexpr CodeTable KOI8R_TO_CP1251 = detail::MakeKoi8rToCp1251();
inline constexpr CodeTable CP1251_TO_CP866 = detail::MakeCp1251ToCp866();
inline constexpr CodeTable CP866_TO_CP1251 = detail::MakeCp866ToCp1251();
inline constexpr CodeTable ISO88595_TO_CP1251 = detail::MakeIso88595ToCp1251();
inline constexpr CodeTable MAC_TO_CP1251 = detail::MakeMacToCp1251();

// One scheme: up to three lookups; with firstStepHighOnly the first lookup is
// taken only for bytes 0xC0..0xFF.
struct SchemeChain {
    const CodeTable* steps[3];
    int stepCount;
    bool firstStepHighOnly;
    const char* description;  // short English, for the command line
};

inline constexpr SchemeChain SCHEME_CHAINS[SCHEME_COUNT + 1] = {
    {{}, 0, false, ""},
    {{&CP1251_TO_KOI8R}, 1, false, "Windows-1251 taken for KOI8-R, converted to Windows-1251"},
    {{&KOI8R_TO_CP1251, &KOI8R_TO_CP1251}, 2, false, "KOI8-R taken for Windows-1251, converted to KOI8-R once more"},
    {{&KOI8R_TO_CP1251}, 1, false, "KOI8-R read as Windows-1251"},
    {{}, 0, false, "already Windows-1251, unchanged"},
    {{&CP1251_TO_KOI8R, &CP1251_TO_KOI8R}, 2, false, "Windows-1251 taken for KOI8-R, converted to Windows-1251 twice"},
    {{&KOI8R_TO_CP1251, &KOI8R_TO_CP1251, &KOI8R_TO_CP1251}, 3, false, "KOI8-R taken for Windows-1251, converted to KOI8-R twice more"},
    {{&CP866_TO_CP1251}, 1, false, "CP866 read as Windows-1251"},
    {{&CP1251_TO_KOI8R, &CP866_TO_CP1251}, 2, true, "CP866 taken for KOI8-R, letters converted to Windows-1251"},
    {{&KOI8R_TO_CP1251, &CP866_TO_CP1251}, 2, true, "CP866 taken for Windows-1251, letters converted to KOI8-R"},
    {{&CP866_TO_CP1251, &CP1251_TO_KOI8R}, 2, false, "Windows-1251 taken for KOI8-R, converted to CP866"},
    {{&CP866_TO_CP1251, &KOI8R_TO_CP1251}, 2, false, "KOI8-R taken for Windows-1251, converted to CP866"},
    {{&ISO88595_TO_CP1251}, 1, false, "ISO-8859-5 read as Windows-1251"},
    {{&CP1251_TO_KOI8R, &ISO88595_TO_CP1251}, 2, true, "ISO-8859-5 taken for KOI8-R, letters converted to Windows-1251"},
    {{&MAC_TO_CP1251}, 1, false, "MacCyrillic read as Windows-1251"},
    {{&CP1251_TO_KOI8R, &MAC_TO_CP1251}, 2, true, "MacCyrillic taken for KOI8-R, letters converted to Windows-1251"},
    {{&ISO88595_TO_CP1251, &CP1251_TO_KOI8R}, 2, false, "Windows-1251 taken for KOI8-R, converted to ISO-8859-5"},
    {{&MAC_TO_CP1251, &CP1251_TO_KOI8R}, 2, false, "Windows-1251 taken for KOI8-R, converted to MacCyrillic"},
};

// A MacCyrillic scheme and its twin: the scheme that reads MacCyrillic's small
// letters а..ю alike but leaves its capitals without a letter. Both detectors
// weigh a twin against its MacCyrillic partner by the capitals.
struct MacTwin {
    int plain, mac;
};
inline constexpr MacTwin MAC_TWINS[] = {{1, 15}, {SCHEME_UNCHANGED, 14}, {10, 17}};

// The MacCyrillic partner of a plain twin, or 0.
constexpr int MacPartnerOf(int plain) {
    for (const MacTwin& twin : MAC_TWINS)
        if (twin.plain == plain) return twin.mac;
    return 0;
}

// Maps one byte 0x80..0xFF through scheme 1..17. Every intermediate value is
// masked with 0x7F before the next lookup; the last value is returned as is.
constexpr unsigned char RecodeByte(unsigned char byte, int scheme) {
    const SchemeChain& chain = SCHEME_CHAINS[scheme];
    unsigned char value = byte;
    for (int step = 0; step < chain.stepCount; ++step) {
        if (step == 0 && chain.firstStepHighOnly && byte < 0xC0) continue;
        value = (*chain.steps[step])[value & 0x7F];
    }
    return value;
}

// Whole-byte tables of every scheme, so that a buffer is recoded with one read
// per byte. Row 0 is the identity.
using ByteMap = std::array<unsigned char, 256>;
namespace detail {
consteval std::array<ByteMap, SCHEME_COUNT + 1> MakeSchemeMaps() {
    std::array<ByteMap, SCHEME_COUNT + 1> maps{};
    for (int s = 0; s <= SCHEME_COUNT; ++s)
        for (int b = 0; b < 256; ++b)
            maps[s][b] = (s == 0 || b < 0x80) ? static_cast<unsigned char>(b)
                                              : RecodeByte(static_cast<unsigned char>(b), s);
    return maps;
}
}  // namespace detail
inline constexpr std::array<ByteMap, SCHEME_COUNT + 1> SCHEME_MAPS = detail::MakeSchemeMaps();

// Maps `length` bytes from `in` to `out` (which may be the same buffer).
void ApplyMap(const ByteMap& map, const unsigned char* in, unsigned char* out, std::size_t length);

// Recodes exactly `length` bytes in place; a zero byte does not end the work.
void ApplyScheme(unsigned char* buffer, std::size_t length, int scheme);

// The same, from `in` to `out` (which may be the same buffer).
void ApplyScheme(const unsigned char* in, unsigned char* out, std::size_t length, int scheme);

}  // namespace cyr
