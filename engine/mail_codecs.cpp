/*
 * Turns mail bytes into UTF-8 text and UTF-8 text back into mail bytes. On the way in, a charset
 * name gives a code page, a body's base64 or quoted-printable is undone, and the bytes go with
 * that page through ToUtf8. On the way out, UTF-8 is encoded as a body or as encoded-words, which
 * are built on the base64 encoder with an empty line end. The functions share constant tables only
 * and keep nothing between calls. Malformed input is not reported: it is skipped or passed
 * through.
 */
#include "mail_codecs.h"

#include <cstdint>

#include "codepage.h"
#include "escapes.h"
#include "tokens.h"

namespace cyr {

namespace {

struct CharsetName {
    // Must be in lower case: CharsetPage lowers only the name it is given, not this one.
    const char* name;
    CodePage page;
};

// Names as mail programs write them, compared without case.
constexpr CharsetName CHARSETS[] = {
    {"utf-8", CodePage::Utf8},           {"utf8", CodePage::Utf8},
    {"koi8-r", CodePage::Koi8r},         {"koi8r", CodePage::Koi8r},
    {"koi8-u", CodePage::Koi8r},         {"cskoi8r", CodePage::Koi8r},
    {"windows-1251", CodePage::Cp1251},  {"cp1251", CodePage::Cp1251},
    {"x-cp1251", CodePage::Cp1251},      {"win-1251", CodePage::Cp1251},
    {"iso-8859-5", CodePage::Iso88595},  {"iso8859-5", CodePage::Iso88595},
    {"iso_8859-5", CodePage::Iso88595},  {"cyrillic", CodePage::Iso88595},
    {"ibm866", CodePage::Cp866},         {"cp866", CodePage::Cp866},
    {"866", CodePage::Cp866},            {"csibm866", CodePage::Cp866},
    {"x-mac-cyrillic", CodePage::MacCyrillic}, {"maccyrillic", CodePage::MacCyrillic},
    {"x-mac-ukrainian", CodePage::MacCyrillic},
    {"iso-8859-1", CodePage::Latin1},    {"iso8859-1", CodePage::Latin1},
    {"latin1", CodePage::Latin1},        {"us-ascii", CodePage::Latin1},
    {"windows-1252", CodePage::Cp1252},  {"cp1252", CodePage::Cp1252},
};

// Moves A-Z alone, 'K' (75) to 'k' (107); bytes of 0x80 and above pass unchanged, whatever the
// locale.
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// A body's quoted-printable: an '=' that ends it, after any blanks, is a soft
// line break too.
constexpr EscapeRule BODY_ESCAPES{true, true, SIZE_MAX};

// The inverse of BASE64: 'A' is 0, 'a' 26, '0' 52. Line ends, blanks and '=' give -1.
constexpr int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

constexpr char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char HEX[] = "0123456789ABCDEF";
// A multiple of 4, so a base64 line is filled by exactly 19 groups, which is 57 bytes.
constexpr std::size_t ENCODED_LINE_MAX = 76;

}  // namespace

// "KOI8-R*ru" is cut to "KOI8-R" and then found. `page` is written only when a name matches.
bool CharsetPage(std::string_view name, CodePage& page) {
    const std::size_t star = name.find('*');
    if (star != std::string_view::npos) name = name.substr(0, star);
    for (const CharsetName& c : CHARSETS) {
        const std::string_view n = c.name;
        if (n.size() != name.size()) continue;
        std::size_t k = 0;
        while (k < n.size() && Lower(name[k]) == n[k]) ++k;
        if (k == n.size()) {
            page = c.page;
            return true;
        }
    }
    return false;
}

// Each character adds 6 bits below those held, and a byte is taken off the top once 8 are there.
// "QQ==" gives 16 and 16, so bits is 1040 with 12 held; 1040 >> 4 is 65, 'A', and the 4 bits left
// over are dropped. At most 12 bits are in use at once, so old bits shifted out of `bits` do not
// matter.
Bytes DecodeBase64(std::string_view text) {
    Bytes out;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        if (c == '=') break;
        const int v = Base64Value(c);
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    return out;
}

Bytes DecodeQuotedPrintable(std::string_view text) {
    Bytes out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '=') {
            out += text[i++];
            continue;
        }
        std::size_t length = 0;
        int byte = 0;
        switch (ParseEscape(text.data() + i, text.size() - i, BODY_ESCAPES, true, length, byte)) {
            case EscapeKind::Byte:
                out += static_cast<char>(byte);
                i += length;
                break;
            case EscapeKind::SoftBreak:
                i += length;
                break;
            // Only the '=' is taken, so the characters after it are read again as ordinary text.
            default:
                out += '=';
                ++i;
        }
    }
    return out;
}

// Three bytes become four characters, and a last group of n bytes gives n + 1 characters and '='
// for the rest: 'A' alone is 0x410000, which gives "QQ==". Output that is not empty ends with
// `lineEnd`; empty input gives nothing, not even a line end.
Bytes EncodeBase64(std::string_view bytes, std::string_view lineEnd) {
    Bytes out;
    std::size_t column = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? BASE64[(v >> (18 - 6 * k)) & 0x3F] : '=';
        column += 4;
        if (column >= ENCODED_LINE_MAX) {
            out += lineEnd;
            column = 0;
        }
    }
    // A line that was just filled has had its line end already.
    if (column > 0) out += lineEnd;
    return out;
}

Bytes EncodeQuotedPrintable(std::string_view bytes, std::string_view lineEnd) {
    Bytes out;
    std::size_t column = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // The text's own line end: blanks before it are escaped, as they would be lost.
        if (c == '\n' || (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
            // CR LF is one line end, so its LF is passed over here. A CR without LF does not get
            // this far and is escaped as "=0D".
            if (c == '\r') ++i;
            out += lineEnd;
            column = 0;
            continue;
        }
        const bool atLineEnd = i + 1 == bytes.size() || bytes[i + 1] == '\n' || bytes[i + 1] == '\r';
        const bool plain = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !atLineEnd);
        const std::size_t width = plain ? 1 : 3;
        // One column is kept for the '=' of a soft break. At column 73 an escape would reach 76,
        // so the line is broken first and the escape stays whole.
        if (column + width > ENCODED_LINE_MAX - 1) {
            out += '=';
            out += lineEnd;
            column = 0;
        }
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '=';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
        column += width;
    }
    return out;
}

std::string ToUtf8(std::string_view bytes, CodePage page) {
    std::string out;
    // For UTF-8 this table serves only the bytes that DecodeUtf8 does not accept.
    const char16_t* high = page == CodePage::Utf8 ? CP1251_UNICODE : HighHalf(page);
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (page == CodePage::Utf8) {
            char32_t cp = 0;
            const int n = DecodeUtf8(reinterpret_cast<const unsigned char*>(bytes.data()) + i, bytes.size() - i, cp);
            // A well-formed sequence is copied as it stands. Otherwise one byte is converted and
            // reading goes on at the next: a stray 0xCF is looked up at index 79.
            if (n > 0) {
                out.append(bytes.substr(i, static_cast<std::size_t>(n)));
                i += static_cast<std::size_t>(n);
                continue;
            }
        }
        unsigned char utf8[4];
        out.append(reinterpret_cast<const char*>(utf8), WriteToken(high[b - 0x80], utf8));
        ++i;
    }
    return out;
}

std::string EncodedWordsOf(std::string_view utf8, std::string_view fold) {
    // "=?utf-8?B?" and "?=" around at most 45 bytes (60 characters of base64).
    constexpr std::size_t WORD_BYTES = 45;
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // A word takes 45 bytes, but steps back when the next byte continues a character. With
        // two-byte Cyrillic letters, byte 45 is the second half of one, so the word ends at 44,
        // after 22 letters.
        std::size_t end = i + WORD_BYTES < utf8.size() ? i + WORD_BYTES : utf8.size();
        while (end < utf8.size() && end > i && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
        // No fold comes before the first word: what precedes it is up to the caller.
        if (!out.empty()) out += fold;
        std::string word = EncodeBase64(utf8.substr(i, end - i), "");
        out += "=?utf-8?B?" + word + "?=";
        i = end;
    }
    return out;
}

}  // namespace cyr
