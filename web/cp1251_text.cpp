#include "cp1251_text.h"

#include "codepage.h"

namespace cyr::web {

namespace {

// Byte of each code point that Windows-1251 holds, found once instead of by
// a search of the table for every character.
struct ReverseTable {
    char32_t codePoint[128];
    unsigned char byte[128];
};

constexpr ReverseTable MakeReverseTable() {
    ReverseTable t{};
    for (int i = 0; i < 128; ++i) {
        t.codePoint[i] = CP1251_UNICODE[i];
        t.byte[i] = static_cast<unsigned char>(0x80 + i);
    }
    for (int i = 1; i < 128; ++i)
        for (int j = i; j > 0 && t.codePoint[j - 1] > t.codePoint[j]; --j) {
            const char32_t c = t.codePoint[j];
            t.codePoint[j] = t.codePoint[j - 1];
            t.codePoint[j - 1] = c;
            const unsigned char b = t.byte[j];
            t.byte[j] = t.byte[j - 1];
            t.byte[j - 1] = b;
        }
    return t;
}

constexpr ReverseTable REVERSE = MakeReverseTable();

int Cp1251Byte(char32_t codePoint) {
    if (codePoint < 0x80) return codePoint == PASSED_THROUGH ? -1 : static_cast<int>(codePoint);
    int low = 0, high = 127;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (REVERSE.codePoint[middle] == codePoint) return REVERSE.byte[middle];
        if (REVERSE.codePoint[middle] < codePoint) low = middle + 1;
        else high = middle - 1;
    }
    return -1;
}

void AppendUtf8(char32_t c, std::vector<unsigned char>& out) {
    if (c < 0x80) {
        out.push_back(static_cast<unsigned char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<unsigned char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<unsigned char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<unsigned char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

void FromUtf8(const unsigned char* utf8, std::size_t length, Cp1251Text& text) {
    text.bytes.clear();
    text.passed.clear();
    std::size_t i = 0;
    while (i < length) {
        char32_t c = 0;
        int step = DecodeUtf8(utf8 + i, length - i, c);
        if (step == 0) {  // cannot come from the browser; keep going rather than stop
            c = 0xFFFD;
            step = 1;
        }
        i += static_cast<std::size_t>(step);
        const int byte = Cp1251Byte(c);
        if (byte >= 0) {
            text.bytes.push_back(static_cast<unsigned char>(byte));
        } else {
            text.bytes.push_back(PASSED_THROUGH);
            text.passed.push_back(c);
        }
    }
}

void ToUtf8(const Cp1251Text& text, std::size_t length, std::vector<unsigned char>& utf8) {
    std::size_t next = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char b = text.bytes[i];
        if (b == PASSED_THROUGH && next < text.passed.size()) AppendUtf8(text.passed[next++], utf8);
        else if (b < 0x80) utf8.push_back(b);
        else AppendUtf8(CP1251_UNICODE[b - 0x80], utf8);
    }
}

}  // namespace cyr::web
