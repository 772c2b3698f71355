/*
 * Splits text into one Windows-1251 byte per character plus a side store of UTF-8 for the
 * characters without such a byte, and joins the two again. The nth PASSED_THROUGH in bytes owns
 * the nth sequence in passed, and only this order links them. Between the two calls bytes may be
 * changed or cut at the end, but no marker may be added, moved or dropped from the middle.
 */
#include "cp1251_text.h"

#include "codepage.h"
#include "cp1251_utf8.h"

namespace cyr::web {

void FromUtf8(const unsigned char* utf8, std::size_t length, Cp1251Text& text) {
    text.bytes.clear();
    text.passed.clear();
    std::size_t i = 0;
    while (i < length) {
        char32_t codePoint = 0;
        const int size = DecodeUtf8(utf8 + i, length - i, codePoint);
        if (size == 0) {  // cannot come from the browser; keep going with a replacement character
            static constexpr unsigned char REPLACEMENT[] = {0xEF, 0xBF, 0xBD};
            text.bytes.push_back(PASSED_THROUGH);
            text.passed.insert(text.passed.end(), REPLACEMENT, REPLACEMENT + sizeof REPLACEMENT);
            ++i;
            continue;
        }
        // PASSED_THROUGH itself is carried too, so that every such byte stands for a character kept aside.
        const int byte = codePoint == PASSED_THROUGH ? -1 : Cp1251Byte(codePoint);
        if (byte >= 0) {
            text.bytes.push_back(static_cast<unsigned char>(byte));
        } else {
            // For "a中b" bytes becomes 61 1A 62 and passed becomes E4 B8 AD.
            text.bytes.push_back(PASSED_THROUGH);
            text.passed.insert(text.passed.end(), utf8 + i, utf8 + i + size);
        }
        i += static_cast<std::size_t>(size);
    }
}

void ToUtf8(const Cp1251Text& text, std::size_t length, std::vector<unsigned char>& utf8) {
    utf8.clear();
    utf8.reserve(length * UTF8_PER_CP1251 + text.passed.size());
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < length) {
        std::size_t run = i;
        while (run < length && text.bytes[run] != PASSED_THROUGH) ++run;
        const std::size_t at = utf8.size();
        utf8.resize(at + (run - i) * UTF8_PER_CP1251);
        // Cp1251ToUtf8 writes through a raw pointer, so the run is first given its largest
        // possible size and then cut to the count returned.
        utf8.resize(at + Cp1251ToUtf8(text.bytes.data() + i, run - i, utf8.data() + at));
        if (run == length) break;
        // The size is read from the first byte, so next must stand at the start of a sequence.
        const auto size = static_cast<std::size_t>(Utf8SequenceLength(text.passed[next]));
        utf8.insert(utf8.end(), text.passed.begin() + static_cast<std::ptrdiff_t>(next),
                    text.passed.begin() + static_cast<std::ptrdiff_t>(next + size));
        next += size;
        i = run + 1;
    }
}

}  // namespace cyr::web
