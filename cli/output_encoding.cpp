/*
 * Puts repaired text in the output encoding by two routes: EncodeUtf8 recodes finished UTF-8,
 * while ByteOutputOf builds a table for one reading, through which WriteThrough then maps raw
 * input bytes. Both add to the caller's `lacking` and do not reset it, so one count can run over
 * many pieces.
 */
#include "output_encoding.h"

#include <cctype>

#include "codepage.h"

namespace cyr::cli {

namespace {

constexpr EncodingName ENCODING_ROWS[] = {
    {"utf-8", CodePage::Utf8},          {"utf8", CodePage::Utf8},
    {"windows-1251", CodePage::Cp1251}, {"cp1251", CodePage::Cp1251},
    {"koi8-r", CodePage::Koi8r},        {"koi8r", CodePage::Koi8r},
    {"cp866", CodePage::Cp866},         {"ibm866", CodePage::Cp866},
    {"iso-8859-5", CodePage::Iso88595}, {"maccyrillic", CodePage::MacCyrillic},
};

bool SameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // Equal only if both ended together: "koi8" against "koi8-r" leaves 0 against '-'.
    return *a == *b;
}

}  // namespace

const std::span<const EncodingName> OUTPUT_ENCODINGS(ENCODING_ROWS);

bool FindOutputEncoding(const char* name, CodePage& page) {
    for (const EncodingName& e : OUTPUT_ENCODINGS)
        if (SameName(name, e.name)) {
            page = e.page;
            return true;
        }
    return false;
}

std::size_t EncodeUtf8(CodePage page, unsigned char* text, std::size_t length, std::size_t& lacking) {
    if (page == CodePage::Utf8) return length;
    std::size_t written = 0;
    // Reading and writing share the buffer: each step writes one byte and consumes at least one,
    // so `written` never passes `i`. A two-byte letter moves them by 1 and 2.
    for (std::size_t i = 0; i < length;) {
        char32_t codePoint = 0;
        const int size = DecodeUtf8(text + i, length - i, codePoint);
        if (size == 0) {
            text[written++] = text[i++];
            continue;
        }
        const int byte = ViewByte(page, codePoint);
        lacking += byte < 0;
        text[written++] = byte < 0 ? '?' : static_cast<unsigned char>(byte);
        i += static_cast<std::size_t>(size);
    }
    return written;
}

ByteOutput ByteOutputOf(int reading, CodePage page) {
    ByteOutput table{page, Utf8RepairOf(reading), {}};
    // The byte map stays unfilled here, as WriteThrough uses only `utf8` for this page.
    if (page == CodePage::Utf8) return table;
    for (int b = 0; b < 256; ++b) {
        const detail::Utf8Of& u = table.utf8[b];
        char32_t codePoint = 0;
        // The repair must decode whole as a single character; a longer one has no single byte and
        // becomes '?'.
        const int byte = DecodeUtf8(u.bytes, u.length, codePoint) == u.length ? ViewByte(page, codePoint) : -1;
        table.bytes.bytes[b] = byte < 0 ? '?' : static_cast<unsigned char>(byte);
        table.bytes.lacking[b] = byte < 0 ? LACKING : 0;
        table.bytes.lacks = table.bytes.lacks || byte < 0;
    }
    return table;
}

std::size_t WriteThrough(const ByteOutput& table, const unsigned char* in, std::size_t length, unsigned char* out,
                         std::size_t& lacking) {
    if (table.page == CodePage::Utf8) return BytesToUtf8(table.utf8, in, length, out);
    // Counted from the input, since a '?' in the output may also be a real question mark.
    lacking += CountLacking(table.bytes, in, length);
    ApplyMap(table.bytes.bytes, in, out, length);
    return length;
}

}  // namespace cyr::cli
