/*
 * Translates between bytes and characters for the 8-bit code pages. The 128 high characters of
 * each are turned at compile time into three lookup structures kept in one table row, so nothing
 * is built at run time. Going from byte to character hands out the row's raw table; going back
 * tries ASCII, then the direct maps, then a binary search of the sorted one. The code page's
 * number is the row index throughout, with no range check.
 */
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

// Insertion sort, whose quadratic cost falls on the compiler alone. The byte travels with its code
// point, since position no longer tells it after sorting.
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

// Characters below U+0800 and the punctuation, symbols and box drawing of
// U+2000..U+25FF are looked up directly, the rest searched for.
constexpr char32_t DIRECT_END = 0x800;
constexpr char32_t SYMBOLS_START = 0x2000, SYMBOLS_END = 0x2600;
using DirectMap = std::array<unsigned char, DIRECT_END>;  // 0: not in the view
using SymbolMap = std::array<unsigned char, SYMBOLS_END - SYMBOLS_START>;

// Indexes bytes by code point less `start`, skipping those outside the map. In Windows-1251 byte
// 0xC0 is U+0410, so direct[0x410] is 0xC0; 0x97 is U+2014, so symbols[0x14] is 0x97. Zero can
// mark a gap because stored bytes start at 0x80.
template <typename Map>
consteval Map Direct(const char16_t (&high)[128], char32_t start) {
    Map map{};
    for (int i = 0; i < 128; ++i)
        if (high[i] >= start && high[i] - start < map.size()) map[high[i] - start] = static_cast<unsigned char>(0x80 + i);
    return map;
}

struct View {
    const char16_t* high;
    ReverseMap reverse;
    DirectMap direct;
    SymbolMap symbols;
    const char* name;
};

// Rows must stand in the order of CodePage's enumerators, which index them. The UTF-8 row has only
// a name, so its null `high` must not be indexed.
constexpr View VIEWS[CODE_PAGE_COUNT] = {
    {CP1251_UNICODE, Reverse(CP1251_UNICODE), Direct<DirectMap>(CP1251_UNICODE, 0), Direct<SymbolMap>(CP1251_UNICODE, SYMBOLS_START), "Windows-1251"},
    {CP1252_UNICODE, Reverse(CP1252_UNICODE), Direct<DirectMap>(CP1252_UNICODE, 0), Direct<SymbolMap>(CP1252_UNICODE, SYMBOLS_START), "Windows-1252"},
    {LATIN1_UNICODE, Reverse(LATIN1_UNICODE), Direct<DirectMap>(LATIN1_UNICODE, 0), Direct<SymbolMap>(LATIN1_UNICODE, SYMBOLS_START), "ISO-8859-1"},
    {KOI8R_UNICODE, Reverse(KOI8R_UNICODE), Direct<DirectMap>(KOI8R_UNICODE, 0), Direct<SymbolMap>(KOI8R_UNICODE, SYMBOLS_START), "KOI8-R"},
    {CP866_UNICODE, Reverse(CP866_UNICODE), Direct<DirectMap>(CP866_UNICODE, 0), Direct<SymbolMap>(CP866_UNICODE, SYMBOLS_START), "CP866"},
    {CP437_UNICODE, Reverse(CP437_UNICODE), Direct<DirectMap>(CP437_UNICODE, 0), Direct<SymbolMap>(CP437_UNICODE, SYMBOLS_START), "CP437"},
    {MAC_CYRILLIC_UNICODE, Reverse(MAC_CYRILLIC_UNICODE), Direct<DirectMap>(MAC_CYRILLIC_UNICODE, 0), Direct<SymbolMap>(MAC_CYRILLIC_UNICODE, SYMBOLS_START), "MacCyrillic"},
    {MAC_ROMAN_UNICODE, Reverse(MAC_ROMAN_UNICODE), Direct<DirectMap>(MAC_ROMAN_UNICODE, 0), Direct<SymbolMap>(MAC_ROMAN_UNICODE, SYMBOLS_START), "MacRoman"},
    {ISO88595_UNICODE, Reverse(ISO88595_UNICODE), Direct<DirectMap>(ISO88595_UNICODE, 0), Direct<SymbolMap>(ISO88595_UNICODE, SYMBOLS_START), "ISO-8859-5"},
    {nullptr, {}, {}, {}, "UTF-8"},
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
    if (codePoint >= SYMBOLS_START && codePoint < SYMBOLS_END) {
        const unsigned char b = VIEWS[static_cast<int>(view)].symbols[codePoint - SYMBOLS_START];
        return b ? b : -1;
    }
    // What is left is U+0800..U+1FFF and U+2600 upwards. The search finds the first entry not
    // below the code point; one above every entry, such as an emoji, leaves `low` at 128, hence
    // the bound test before reading.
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
    // ASCII counts as shown: the first view already returns it.
    for (int v = 0; v < CODE_PAGE_COUNT; ++v)
        if (static_cast<CodePage>(v) != CodePage::Utf8 && ViewByte(static_cast<CodePage>(v), codePoint) >= 0) return true;
    return false;
}

const char* CodePageName(CodePage page) { return VIEWS[static_cast<int>(page)].name; }

}  // namespace cyr
