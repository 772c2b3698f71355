#include "reading_pass.h"

#include "codepage.h"
#include "cp1251_utf8.h"
#include "letters.h"
#include "recode.h"

namespace cyr {

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr unsigned char CP1251_UNDEFINED = 0x98;

}  // namespace

int ByteBehind(const ReadingPass& pass, Token t, bool inSequence) {
    if (IsRawByte(t)) return -1;
    const bool lostMark = t == REPLACEMENT_CHARACTER || (t == '?' && inSequence);
    if (lostMark && pass.lossy && inSequence) return LOST_BYTE;
    if (lostMark && pass.encoding == CodePage::Utf8 && pass.view == CodePage::Cp1251) return CP1251_UNDEFINED;
    return ViewByte(pass.view, t);
}

namespace {

Token CharOf(CodePage encoding, unsigned char byte) {
    if (byte < 0x80) return byte;
    return HighHalf(encoding)[byte - 0x80];
}

std::size_t Flush(ReadingPass& pass, Token* out) {
    std::size_t n = 0;
    for (std::uint8_t k = 0; k < pass.count; ++k) out[n++] = pass.shown[k];
    pass.count = pass.need = 0;
    return n;
}

// The characters whose UTF-8 a view shows as a sequence that no correct text
// holds: general punctuation (dashes, quotes, the ellipsis, ‰, ‹ ›), €, № and ™
// (вЂ™, в„–, â€œ), and the signs of Latin-1 after Â; after Windows-1251's В,
// which is a Russian word, only ©, ®, ° and ±, since В« or ВІ may be right.
constexpr bool IsPunctuationShown(CodePage view, char32_t cp) {
    if ((cp >= 0x2010 && cp <= 0x2027) || (cp >= 0x2030 && cp <= 0x203A) || cp == 0x20AC || cp == 0x2116 || cp == 0x2122)
        return true;
    if (cp < 0xA0 || cp > 0xBF) return false;
    return view != CodePage::Cp1251 || cp == 0xA9 || cp == 0xAE || cp == 0xB0 || cp == 0xB1;
}

constexpr unsigned char LATIN1_SIGN_LEAD = 0xC2, PUNCTUATION_LEAD = 0xE2;

// A punctuation pass reads a sequence only when it is whole and one of those
// characters; anything else, the characters the view lacks too, passes through.
std::size_t PunctuationPass(ReadingPass& pass, Token t, Token* out) {
    const int byte = ByteBehind(pass, t, pass.count > 0);
    std::size_t n = 0;
    if (pass.count > 0 && (byte < 0x80 || (byte & 0xC0) != 0x80)) n = Flush(pass, out);
    if (pass.count == 0) {
        if (byte != LATIN1_SIGN_LEAD && byte != PUNCTUATION_LEAD) {
            out[n++] = t;
            return n;
        }
        pass.need = static_cast<std::uint8_t>(Utf8SequenceLength(static_cast<unsigned char>(byte)));
    }
    pass.bytes[pass.count] = static_cast<unsigned char>(byte);
    pass.shown[pass.count++] = t;
    if (pass.count < pass.need) return n;
    char32_t cp = 0;
    if (DecodeUtf8(pass.bytes, pass.count, cp) == pass.count && IsPunctuationShown(pass.view, cp)) {
        ++pass.sequences;
        out[n++] = cp;
        pass.count = pass.need = 0;
        return n;
    }
    return n + Flush(pass, out + n);
}

// The Russian letter a completed scheme makes of a token, or 0.
Token SchemeLetter(int scheme, Token t) {
    const int b = Cp1251Byte(t);
    if (b < 0x80) return 0;
    const unsigned char mapped = SCHEME_MAPS[scheme][b];
    return IsRussianLetterByte(mapped) ? CharOf(CodePage::Cp1251, mapped) : 0;
}

// A character that lost bytes under a lossy reading: a letter that lost only
// its last one, else one beyond repair.
std::size_t Lose(ReadingPass& pass, bool lastOnly, Token* out) {
    ++pass.lost;
    out[0] = lastOnly && pass.need <= 3 ? LostLetter(pass.bytes[0], pass.need == 3 ? pass.bytes[1] : 0)
                                        : REPLACEMENT_CHARACTER;
    pass.count = pass.need = pass.missing = 0;
    return 1;
}

// A sequence cut short: under a lossy reading, one that lost bytes shown as
// marks, or only its last one dropped; any other is not UTF-8.
std::size_t Interrupt(ReadingPass& pass, Token* out) {
    if (pass.lossy && (pass.missing || pass.count + 1 == pass.need)) return Lose(pass, !pass.missing, out);
    ++pass.broken;
    return Flush(pass, out);
}

// A token through a pass that is not a punctuation one, `byte` the one
// ByteBehind gives for it.
[[gnu::always_inline]] inline std::size_t PassBehind(ReadingPass& pass, Token t, int byte, Token* out) {
    pass.foreign += byte < 0;
    if (pass.encoding != CodePage::Utf8) {
        // A completion reads what its scheme reads as the scheme does, and
        // only the rest through the whole code page.
        if (pass.completes) {
            if (const Token letter = SchemeLetter(pass.completes, t)) {
                out[0] = letter;
                return 1;
            }
        }
        if (byte < 0x80) {
            out[0] = t;
            return 1;
        }
        const unsigned char b = static_cast<unsigned char>(byte);
        out[0] = pass.scheme ? CharOf(CodePage::Cp1251, SCHEME_MAPS[pass.scheme][b]) : CharOf(pass.encoding, b);
        return 1;
    }
    std::size_t n = 0;
    if (byte == LOST_BYTE) {  // only inside a sequence begun
        pass.shown[pass.count++] = t;
        ++pass.missing;
        return pass.count < pass.need ? 0 : Lose(pass, pass.missing == 1, out);
    }
    if (byte < 0) {
        n = pass.lossy && pass.count > 0 ? Interrupt(pass, out) : Flush(pass, out);
        out[n++] = t;
        return n;
    }
    const unsigned char b = static_cast<unsigned char>(byte);
    if (pass.count > 0 && (b & 0xC0) != 0x80) n = Interrupt(pass, out);
    if (pass.count == 0) {
        const int need = Utf8SequenceLength(b);
        if (need == 1 || need == 0) {
            if (need == 0) ++pass.broken;
            out[n++] = t;
            return n;
        }
        pass.need = static_cast<std::uint8_t>(need);
    }
    pass.bytes[pass.count] = b;
    pass.shown[pass.count++] = t;
    if (pass.count < pass.need) return n;
    if (pass.missing) return n + Lose(pass, false, out + n);
    char32_t cp = 0;
    ++pass.sequences;
    pass.c1Ends += pass.bytes[pass.count - 1] < 0xA0;
    if (DecodeUtf8(pass.bytes, pass.count, cp) == pass.count) {
        out[n++] = cp;
        pass.count = pass.need = 0;
        return n;
    }
    ++pass.broken;
    return n + Flush(pass, out + n);
}

std::size_t Pass(ReadingPass& pass, Token t, Token* out) {
    if (pass.punctuation) return PunctuationPass(pass, t, out);
    return PassBehind(pass, t, ByteBehind(pass, t, pass.count > 0), out);
}

}  // namespace

void StartReading(ReadingState& state, int reading) {
    const Reading& r = READINGS[reading];
    state.passCount = r.passes;
    for (int p = 0; p < r.passes; ++p) {
        state.passes[p] = ReadingPass{};
        // The last view shown is undone first.
        state.passes[p].view = p == 0 ? r.view : r.firstView;
        state.passes[p].encoding = r.scheme ? CodePage::Cp1251 : r.encoding;
        state.passes[p].scheme = r.scheme;
        state.passes[p].punctuation = r.punctuation;
        state.passes[p].completes = r.completes;
        state.passes[p].lossy = r.lossy;
    }
    state.letters = LostLetters{};
    state.letters.view = r.view;
}

std::size_t ReadToken(ReadingState& state, Token t, Token* out) {
    if (state.passes[0].lossy) {
        Token read[8];
        const std::size_t n = Pass(state.passes[0], t, read);
        std::size_t written = 0;
        for (std::size_t k = 0; k < n; ++k) written += TakeLetter(state.letters, read[k], out + written);
        return written;
    }
    if (state.passCount == 1) return Pass(state.passes[0], t, out);
    Token first[4];
    const std::uint32_t foreign = state.passes[0].foreign;
    const std::size_t n = Pass(state.passes[0], t, first);
    std::size_t written = 0;
    // A character the first view does not show was never shown through it:
    // it passes the second as well, after what that one holds.
    const std::size_t through = state.passes[0].foreign > foreign ? n - 1 : n;
    for (std::size_t k = 0; k < through; ++k) written += Pass(state.passes[1], first[k], out + written);
    if (through < n) {
        written += Flush(state.passes[1], out + written);
        out[written++] = first[n - 1];
    }
    return written;
}

bool ReadsByteByByte(const ReadingState& state) {
    const ReadingPass& pass = state.passes[0];
    return state.passCount == 1 && !pass.lossy && !pass.punctuation;
}

std::size_t ReadBehind(ReadingState& state, Token t, int byte, Token* out) {
    return PassBehind(state.passes[0], t, byte, out);
}

std::size_t FinishReading(ReadingState& state, Token* out) {
    if (state.passes[0].lossy) {
        Token read[8];
        const std::size_t n = state.passes[0].count ? Interrupt(state.passes[0], read) : 0;
        std::size_t written = 0;
        for (std::size_t k = 0; k < n; ++k) written += TakeLetter(state.letters, read[k], out + written);
        return written + FinishLetters(state.letters, out + written);
    }
    if (state.passCount == 1) return Flush(state.passes[0], out);
    Token first[4];
    const std::size_t n = Flush(state.passes[0], first);
    std::size_t written = 0;
    for (std::size_t k = 0; k < n; ++k) written += Pass(state.passes[1], first[k], out + written);
    return written + Flush(state.passes[1], out + written);
}

Punctuation PunctuationFound(int reading, const Token* text, std::size_t count) {
    ReadingState state;
    StartReading(state, reading);
    Token out[PASS_OUTPUT_MAX];
    Punctuation found;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t before = state.passes[0].sequences;
        ReadToken(state, text[i], out);
        if (state.passes[0].sequences > before) found.shown += Utf8SequenceLength(state.passes[0].bytes[0]);
    }
    found.sequences = state.passes[0].sequences;
    return found;
}

}  // namespace cyr
