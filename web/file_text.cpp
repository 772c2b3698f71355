/*
 * Chooses an encoding by byte-order mark, then by whether all the bytes decode as UTF-8, and
 * otherwise takes them as Windows-1251, so there is no failure result. Marked text loses its mark
 * and goes code point by code point through Append, while unmarked UTF-8 is copied unchanged.
 * Damage costs marked text only the damaged places, but one bad sequence in unmarked text makes
 * the whole file Windows-1251.
 */
#include "file_text.h"

#include <cstring>

#include "codepage.h"
#include "cp1251_utf8.h"
#include "tokens.h"

namespace cyr::web {

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

bool StartsWith(const unsigned char* bytes, std::size_t length, const char* mark, std::size_t markLength) {
    return length >= markLength && std::memcmp(bytes, mark, markLength) == 0;
}

// Empty input passes, so an empty file is reported as Utf8.
bool IsUtf8(const unsigned char* bytes, std::size_t length) {
    std::size_t i = 0;
    while (i < length) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        const int size = DecodeUtf8(bytes + i, length - i, codePoint);
        if (size == 0) return false;
        i += static_cast<std::size_t>(size);
    }
    return true;
}

// Appends a code point, a surrogate included, as (generalised) UTF-8.
void Append(char32_t codePoint, std::vector<unsigned char>& utf8) {
    unsigned char bytes[4];
    // Surrogates are put together by hand and do not reach WriteToken. All of them share the top
    // four bits D, hence the fixed ED: D83D gives ED A0 BD.
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
        bytes[0] = 0xED;
        bytes[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        utf8.insert(utf8.end(), bytes, bytes + 3);
        return;
    }
    utf8.insert(utf8.end(), bytes, bytes + WriteToken(codePoint, bytes));
}

// UTF-8 that its mark vouches for: a damaged sequence becomes U+FFFD.
void FromUtf8(const unsigned char* p, std::size_t length, std::vector<unsigned char>& utf8) {
    std::size_t i = 0;
    while (i < length) {
        char32_t codePoint = 0;
        const int size = DecodeUtf8(p + i, length - i, codePoint);
        Append(size ? codePoint : REPLACEMENT_CHARACTER, utf8);
        // After a failure only one byte is skipped, so a good sequence right behind it is still
        // found; a longer damaged stretch can give several U+FFFD.
        i += size ? static_cast<std::size_t>(size) : 1;
    }
}

std::uint32_t Unit(const unsigned char* p, std::size_t size, bool bigEndian) {
    std::uint32_t value = 0;
    // Builds the value from its lowest byte up, big-endian input being read from its far end: 04
    // 16 gives 16, then 04 << 8, so 0x0416. The cast comes before the shift so that a top byte of
    // 0x80 or more does not overflow an int.
    for (std::size_t k = 0; k < size; ++k) value |= static_cast<std::uint32_t>(p[bigEndian ? size - 1 - k : k]) << (8 * k);
    return value;
}

void FromUtf16(const unsigned char* p, std::size_t length, bool bigEndian, std::vector<unsigned char>& utf8) {
    std::size_t i = 0;
    for (; i + 2 <= length; i += 2) {
        const std::uint32_t unit = Unit(p + i, 2, bigEndian);
        // The length test guarantees a second unit to read. A high surrogate without its low one
        // falls through and is written alone, and the unit after it is then read afresh.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 4 <= length) {
            const std::uint32_t low = Unit(p + i + 2, 2, bigEndian);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step below, with
                // the loop's own, moves past all four bytes.
                Append(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), utf8);
                i += 2;
                continue;
            }
        }
        Append(unit, utf8);
    }
    if (i < length) Append(REPLACEMENT_CHARACTER, utf8);
}

void FromUtf32(const unsigned char* p, std::size_t length, bool bigEndian, std::vector<unsigned char>& utf8) {
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        const std::uint32_t unit = Unit(p + i, 4, bigEndian);
        // Only values beyond Unicode's range are replaced here; a surrogate value goes on to
        // Append and keeps its three-byte form.
        Append(unit <= 0x10FFFF ? unit : REPLACEMENT_CHARACTER, utf8);
    }
    if (i < length) Append(REPLACEMENT_CHARACTER, utf8);
}

}  // namespace

FileForm FileToUtf8(const unsigned char* bytes, std::size_t length, std::vector<unsigned char>& utf8) {
    utf8.clear();
    // UTF-32's little-endian mark begins with UTF-16's, so it is looked for first.
    if (StartsWith(bytes, length, "\xFF\xFE\x00\x00", 4)) {
        FromUtf32(bytes + 4, length - 4, false, utf8);
        return FileForm::Utf32Le;
    }
    if (StartsWith(bytes, length, "\x00\x00\xFE\xFF", 4)) {
        FromUtf32(bytes + 4, length - 4, true, utf8);
        return FileForm::Utf32Be;
    }
    if (StartsWith(bytes, length, "\xFF\xFE", 2)) {
        FromUtf16(bytes + 2, length - 2, false, utf8);
        return FileForm::Utf16Le;
    }
    if (StartsWith(bytes, length, "\xFE\xFF", 2)) {
        FromUtf16(bytes + 2, length - 2, true, utf8);
        return FileForm::Utf16Be;
    }
    if (StartsWith(bytes, length, "\xEF\xBB\xBF", 3)) {
        FromUtf8(bytes + 3, length - 3, utf8);
        return FileForm::Utf8Bom;
    }
    // Comes before the fallback because Windows-1251 would accept these bytes too and turn each
    // non-ASCII character into several wrong ones.
    if (IsUtf8(bytes, length)) {
        utf8.assign(bytes, bytes + length);
        return FileForm::Utf8;
    }
    utf8.resize(length * UTF8_PER_CP1251);
    utf8.resize(Cp1251ToUtf8(bytes, length, utf8.data()));
    return FileForm::Cp1251;
}

}  // namespace cyr::web
