// Each view's two directions agree: every byte shows as a character that
// leads back to that byte, and every character a view gives a byte for is
// the character that byte shows. The input is read as bytes and, three at a
// time, as code points anywhere in Unicode.
#include <cstddef>
#include <cstdint>

#include "check.h"
#include "views.h"

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr int CP1251_UNDEFINED = 0x98;

char32_t Shown(const char16_t* high, unsigned char b) { return b < 0x80 ? char32_t{b} : char32_t{high[b - 0x80]}; }

void CheckView(cyr::CodePage view, const std::uint8_t* data, std::size_t size) {
    const char16_t* high = cyr::HighHalf(view);
    FUZZ_CHECK(high != nullptr);
    for (std::size_t i = 0; i < size; ++i) FUZZ_CHECK(cyr::ViewByte(view, Shown(high, data[i])) == data[i]);
    for (std::size_t i = 0; i + 3 <= size; i += 3) {
        const char32_t cp = (char32_t{data[i]} << 16 | char32_t{data[i + 1]} << 8 | data[i + 2]) % 0x110000;
        const int b = cyr::ViewByte(view, cp);
        FUZZ_CHECK(b >= -1 && b <= 0xFF);
        if (b < 0) continue;
        // Windows-1251 has no character for 0x98; a program that lost it shows the replacement character.
        const bool lost = view == cyr::CodePage::Cp1251 && cp == REPLACEMENT_CHARACTER && b == CP1251_UNDEFINED;
        FUZZ_CHECK(lost || Shown(high, static_cast<unsigned char>(b)) == cp);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (int page = 0; page < cyr::CODE_PAGE_COUNT; ++page) {
        const auto view = static_cast<cyr::CodePage>(page);
        if (view == cyr::CodePage::Utf8) {
            FUZZ_CHECK(cyr::HighHalf(view) == nullptr);
            for (std::size_t i = 0; i < size; ++i) FUZZ_CHECK(cyr::ViewByte(view, data[i]) == (data[i] < 0x80 ? data[i] : -1));
            continue;
        }
        CheckView(view, data, size);
    }
    return 0;
}
