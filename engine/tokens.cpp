#include "tokens.h"

#include "codepage.h"

namespace cyr {

namespace {

// Reads one token at p (n bytes left); returns its length in bytes, or 0 when
// the bytes may be the start of a character cut off by the end of the piece.
std::size_t ReadOne(const unsigned char* p, std::size_t n, Token& t) {
    char32_t cp = 0;
    const int length = DecodeUtf8(p, n, cp);
    if (length > 0) {
        t = cp;
        return static_cast<std::size_t>(length);
    }
    const int expected = Utf8SequenceLength(p[0]);
    if (expected > 1 && n < static_cast<std::size_t>(expected)) {
        bool continuing = true;
        for (std::size_t i = 1; i < n; ++i) continuing = continuing && (p[i] & 0xC0) == 0x80;
        if (continuing) return 0;
    }
    t = RawByte(p[0]);
    return 1;
}

}  // namespace

std::size_t TokenReader::Read(const unsigned char* in, std::size_t length, Token* out) {
    std::size_t written = 0, i = 0;
    // Tokens that begin in the bytes held from the last piece are read from
    // those bytes joined with the start of this one.
    if (heldCount > 0) {
        unsigned char joined[8];
        const std::size_t take = length < 3 ? length : 3;
        for (std::size_t k = 0; k < heldCount; ++k) joined[k] = held[k];
        for (std::size_t k = 0; k < take; ++k) joined[heldCount + k] = in[k];
        const std::size_t total = heldCount + take;
        std::size_t p = 0;
        while (p < heldCount) {
            Token t;
            const std::size_t used = ReadOne(joined + p, total - p, t);
            if (used == 0) {  // still cut off: this piece was too short to finish it
                heldCount = 0;
                while (p < total) held[heldCount++] = joined[p++];
                return written;
            }
            out[written++] = t;
            p += used;
        }
        i = p - heldCount;
        heldCount = 0;
    }
    while (i < length) {
        if (in[i] < 0x80) {
            out[written++] = in[i++];
            continue;
        }
        // Two bytes, as Cyrillic and Latin-1 letters are: a lead of C2..DF
        // before a continuation byte is always a character.
        if (in[i] >= 0xC2 && in[i] <= 0xDF && i + 1 < length && (in[i + 1] & 0xC0) == 0x80) {
            out[written++] = static_cast<Token>((in[i] & 0x1F) << 6 | (in[i + 1] & 0x3F));
            i += 2;
            continue;
        }
        Token t;
        const std::size_t used = ReadOne(in + i, length - i, t);
        if (used == 0) {
            while (i < length) held[heldCount++] = in[i++];
            break;
        }
        out[written++] = t;
        i += used;
    }
    return written;
}

std::size_t TokenReader::Finish(Token* out) {
    std::size_t written = 0;
    for (std::uint8_t k = 0; k < heldCount; ++k) out[written++] = RawByte(held[k]);
    heldCount = 0;
    return written;
}

std::size_t WriteToken(Token t, unsigned char* out) {
    if (IsRawByte(t)) {
        out[0] = static_cast<unsigned char>(t - RAW_BYTE_BASE);
        return 1;
    }
    if (t < 0x80) {
        out[0] = static_cast<unsigned char>(t);
        return 1;
    }
    if (t < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (t >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (t & 0x3F));
        return 2;
    }
    if (t < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (t >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((t >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (t & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (t >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((t >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((t >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (t & 0x3F));
    return 4;
}

}  // namespace cyr
