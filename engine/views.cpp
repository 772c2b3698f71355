#include "views.h"

#include <array>

#include "code_page_tables.h"
#include "codepage.h"

namespace cyr {

namespace {

struct Entry {
    char16_t codePoint;
    unsigned char byte;
};

// The high half of a code page sorted by code point, for the way back.
using ReverseMap = std::array<Entry, 128>;

consteval ReverseMap Reverse(const char16_t (&high)[128]) {
    ReverseMap map{};
    for (int i = 0; i < 128; ++i) map[i] = {high[i], static_cast<unsigned char>(0x80 + i)};
    for (int i = 1; i < 128; ++i)
        for (int j = i; j > 0 && map[j - 1].codePoint > map[j].codePoint; --j) {
            const Entry t = map[j];
            map[j] = map[j - 1];
            map[j - 1] = t;
        }
    return map;
}

// Characters below U+0800 are looked up directly, the rest searched for.
constexpr char32_t DIRECT_END = 0x800;
using DirectMap = std::array<unsigned char, DIRECT_END>;  // 0: not in the view

consteval DirectMap Direct(const char16_t (&high)[128]) {
    DirectMap map{};
    for (int i = 0; i < 128; ++i)
        if (high[i] < DIRECT_END) map[high[i]] = static_cast<unsigned char>(0x80 + i);
    return map;
}

struct View {
    const char16_t* high;
    ReverseMap reverse;
    DirectMap direct;
    const char* name;
};

constexpr View VIEWS[CODE_PAGE_COUNT] = {
    {CP1251_UNICODE, Reverse(CP1251_UNICODE), Direct(CP1251_UNICODE), "Windows-1251"},
    {CP1252_UNICODE, Reverse(CP1252_UNICODE), Direct(CP1252_UNICODE), "Windows-1252"},
    {LATIN1_UNICODE, Reverse(LATIN1_UNICODE), Direct(LATIN1_UNICODE), "ISO-8859-1"},
    {KOI8R_UNICODE, Reverse(KOI8R_UNICODE), Direct(KOI8R_UNICODE), "KOI8-R"},
    {CP866_UNICODE, Reverse(CP866_UNICODE), Direct(CP866_UNICODE), "CP866"},
    {CP437_UNICODE, Reverse(CP437_UNICODE), Direct(CP437_UNICODE), "CP437"},
    {MAC_CYRILLIC_UNICODE, Reverse(MAC_CYRILLIC_UNICODE), Direct(MAC_CYRILLIC_UNICODE), "MacCyrillic"},
    {MAC_ROMAN_UNICODE, Reverse(MAC_ROMAN_UNICODE), Direct(MAC_ROMAN_UNICODE), "MacRoman"},
    {ISO88595_UNICODE, Reverse(ISO88595_UNICODE), Direct(ISO88595_UNICODE), "ISO-8859-5"},
    {nullptr, {}, {}, "UTF-8"},
};

}  // namespace

const char16_t* HighHalf(CodePage page) { return VIEWS[static_cast<int>(page)].high; }

int ViewByte(CodePage view, char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    if (view == CodePage::Utf8) return -1;
    if (codePoint < DIRECT_END) {
        const unsigned char b = VIEWS[static_cast<int>(view)].direct[codePoint];
        return b ? b : -1;
    }
    const ReverseMap& map = VIEWS[static_cast<int>(view)].reverse;
    std::size_t low = 0, high = map.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (map[middle].codePoint < codePoint) low = middle + 1;
        else high = middle;
    }
    return low < map.size() && map[low].codePoint == codePoint ? map[low].byte : -1;
}

bool InAnyView(char32_t codePoint) {
    for (int v = 0; v < CODE_PAGE_COUNT; ++v)
        if (static_cast<CodePage>(v) != CodePage::Utf8 && ViewByte(static_cast<CodePage>(v), codePoint) >= 0) return true;
    return false;
}

const char* CodePageName(CodePage page) { return VIEWS[static_cast<int>(page)].name; }

}  // namespace cyr
