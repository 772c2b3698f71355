// The mail transfer stage on arbitrary text: never more tokens out than in,
// nothing changed without an '=', the same output whether the text comes in
// whole or in pieces cut anywhere; and the input's bytes, written as
// quoted-printable with soft line breaks (CR LF, LF or CR) and MIME boundary
// lines between, or as a Subject of encoded-words (B and Q, charset names in
// any case, folded), come back exactly, what the words gave marked as theirs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base64.h"
#include "check.h"
#include "random.h"
#include "repair.h"
#include "tokens.h"
#include "transfer.h"
#include "views.h"

namespace {

using Tokens = std::vector<cyr::Token>;
using Bytes = std::vector<unsigned char>;

constexpr std::uint8_t ALL_TRANSFERS =
    cyr::TRANSFER_HIGH_ESCAPES | cyr::TRANSFER_QUOTED_PRINTABLE | cyr::TRANSFER_ENCODED_WORDS;

std::size_t Piece(fuzz::InputRandom& random, std::size_t left) {
    return random.Below(4) == 0 ? left : 1 + random.Below(left < 16 ? left : left / 2);
}

// The tokens of UTF-8 given in pieces.
Tokens Read(const Bytes& in, fuzz::InputRandom& random) {
    cyr::TokenReader reader;
    Tokens out(in.size() + 4);
    std::size_t n = 0;
    for (std::size_t at = 0; at < in.size();) {
        const std::size_t piece = Piece(random, in.size() - at);
        n += reader.Read(in.data() + at, piece, out.data() + n);
        at += piece;
        out.resize(n + in.size() - at + 4);
    }
    n += reader.Finish(out.data() + n);
    out.resize(n);
    return out;
}

Tokens Transfer(const Tokens& in, std::uint8_t transfer) {
    cyr::TransferState state;
    cyr::StartTransfer(state, transfer);
    Tokens out;
    // Exactly the room promised, so that ASan catches a write past it.
    const auto room = std::make_unique<cyr::Token[]>(cyr::TRANSFER_OUTPUT_MAX);
    for (const cyr::Token t : in) {
        const std::size_t n = cyr::TransferToken(state, t, room.get());
        FUZZ_CHECK(n <= cyr::TRANSFER_OUTPUT_MAX);
        out.insert(out.end(), room.get(), room.get() + n);
    }
    const std::size_t n = cyr::FinishTransfer(state, room.get());
    FUZZ_CHECK(n <= cyr::TRANSFER_OUTPUT_MAX);
    out.insert(out.end(), room.get(), room.get() + n);
    return out;
}

Tokens Ascii(const std::string& text) { return Tokens(text.begin(), text.end()); }

cyr::Token Shown(cyr::CodePage page, unsigned char b) {
    return b < 0x80 ? cyr::Token{b} : cyr::Token{cyr::HighHalf(page)[b - 0x80]};
}

const char HEX_UPPER[] = "0123456789ABCDEF";
const char HEX_LOWER[] = "0123456789abcdef";

std::string Escape(unsigned char b, fuzz::InputRandom& random) {
    const char* hex = random.Below(2) ? HEX_UPPER : HEX_LOWER;
    return {'=', hex[b >> 4], hex[b & 15]};
}

// Quoted-printable: printable ASCII as itself, anything else and '=' escaped,
// soft line breaks (after trailing blanks now and then) between any two units
// and at the end; now and then a MIME boundary line, which stays as it is.
void CheckQuotedPrintable(const Bytes& payload, fuzz::InputRandom& random) {
    static const char* const SOFT_BREAKS[] = {"=\r\n", "=\n", "=\r", "= \r\n", "=\t \n", "= \r"};
    static const char* const BOUNDARIES[] = {"\r\n--===============0123456789==\r\n", "\n--==\n", "\r--===============9876543210==--\r"};
    constexpr std::size_t SOFT_BREAK_COUNT = sizeof SOFT_BREAKS / sizeof SOFT_BREAKS[0];
    std::string text;
    Tokens expected;
    for (const unsigned char b : payload) {
        if (random.Below(16) == 0) {
            const std::string boundary = BOUNDARIES[random.Below(3)];
            text += boundary;
            expected.insert(expected.end(), boundary.begin(), boundary.end());
        }
        if (random.Below(8) == 0) text += SOFT_BREAKS[random.Below(SOFT_BREAK_COUNT)];
        if (b >= 0x21 && b <= 0x7E && b != '=') text += static_cast<char>(b);
        else text += Escape(b, random);
        expected.push_back(Shown(cyr::CodePage::Cp1251, b));
    }
    if (random.Below(4) == 0) text += SOFT_BREAKS[random.Below(SOFT_BREAK_COUNT)];
    const auto transfer = static_cast<std::uint8_t>(cyr::TRANSFER_QUOTED_PRINTABLE | (random.Below(2) ? cyr::TRANSFER_ENCODED_WORDS : 0));
    FUZZ_CHECK(Transfer(Ascii(text), transfer) == expected);
}

struct Charset {
    const char* name;
    cyr::CodePage page;
};
const Charset CHARSETS[] = {
    {"koi8-r", cyr::CodePage::Koi8r}, {"KOI8-R", cyr::CodePage::Koi8r}, {"Koi8-R", cyr::CodePage::Koi8r},
    {"windows-1251", cyr::CodePage::Cp1251}, {"Windows-1251", cyr::CodePage::Cp1251}, {"CP1251", cyr::CodePage::Cp1251},
    {"iso-8859-5", cyr::CodePage::Iso88595}, {"IBM866", cyr::CodePage::Cp866},
};

std::string QEncoding(const unsigned char* b, std::size_t n, fuzz::InputRandom& random) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = b[i];
        if (c == ' ') out += '_';
        else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += static_cast<char>(c);
        else out += Escape(c, random);
    }
    return out;
}

// A Subject line: the bytes in words of up to 45, all in one charset as mail
// programs write them, or each in a charset of its own; folded or not
// between them; the white space between words goes.
void CheckEncodedWords(const Bytes& payload, fuzz::InputRandom& random) {
    static const char* const GAPS[] = {" ", "\r\n ", "\n\t", "  \t"};
    constexpr std::size_t CHARSET_COUNT = sizeof CHARSETS / sizeof CHARSETS[0];
    const bool oneCharset = random.Below(2);
    const Charset& first = CHARSETS[random.Below(CHARSET_COUNT)];
    std::string text = "Subject: ";
    Tokens expected = Ascii(text);
    for (std::size_t at = 0; at < payload.size();) {
        const std::size_t n = 1 + random.Below(payload.size() - at < 45 ? payload.size() - at : 45);
        const Charset& charset = oneCharset ? first : CHARSETS[random.Below(CHARSET_COUNT)];
        const bool base64 = random.Below(2);
        if (at > 0) text += GAPS[random.Below(4)];
        text += std::string("=?") + charset.name + "?" + (base64 ? "Bb" : "Qq")[random.Below(2)] + "?" +
                (base64 ? fuzz::Base64(payload.data() + at, n) : QEncoding(payload.data() + at, n, random)) + "?=";
        for (std::size_t k = 0; k < n; ++k) expected.push_back(Shown(charset.page, payload[at + k]) | cyr::ENCODED_WORD_BIT);
        at += n;
    }
    text += " end";
    for (const char c : std::string(" end")) expected.push_back(static_cast<unsigned char>(c));
    const auto transfer = static_cast<std::uint8_t>(cyr::TRANSFER_ENCODED_WORDS | (random.Below(2) ? cyr::TRANSFER_QUOTED_PRINTABLE : 0));
    FUZZ_CHECK(Transfer(Ascii(text), transfer) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputRandom random(data, size);
    const Bytes in(data, data + size);
    const Tokens whole = Read(in, random);
    bool plain = true;
    for (const cyr::Token t : whole) plain = plain && t != '=';
    FUZZ_CHECK(Transfer(whole, 0) == whole);
    for (std::uint8_t transfer = 1; transfer <= ALL_TRANSFERS; ++transfer) {
        const Tokens out = Transfer(whole, transfer);
        FUZZ_CHECK(out.size() <= whole.size());
        if (plain) FUZZ_CHECK(out == whole);
        FUZZ_CHECK(Transfer(Read(in, random), transfer) == out);
    }
    CheckQuotedPrintable(in, random);
    CheckEncodedWords(in, random);
    return 0;
}
