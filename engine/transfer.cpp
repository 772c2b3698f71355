#include "transfer.h"

#include "codepage.h"
#include "escapes.h"
#include "mail_codecs.h"
#include "views.h"

namespace cyr {

namespace {

// Quoted-printable as mail carries it, and the Q escapes of encoded-words; a
// soft line break's blanks are held only so far.
constexpr EscapeRule MAIL_ESCAPES{true, false, ENCODED_WORD_GAP_MAX};

constexpr bool IsBlank(Token c) { return c == ' ' || c == '\t'; }
constexpr bool IsSpace(Token c) { return IsBlank(c) || c == '\r' || c == '\n'; }

// A byte of an escape stands in the text as the character Windows-1251 shows.
Token ByteToken(unsigned char b) { return b < 0x80 ? Token{b} : Token{CP1251_UNICODE[b - 0x80]}; }

// ---- charsets of encoded-words ----

constexpr Token Lower(Token c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// The code page a charset name stands for, as its number, or -1 (the names
// as mail programs write them: mail_codecs.h).
int FindCharset(const Token* name, std::size_t length) {
    char ascii[32];
    if (length >= sizeof ascii) return -1;
    for (std::size_t k = 0; k < length; ++k) ascii[k] = static_cast<char>(name[k]);  // token characters: ASCII
    CodePage page;
    return CharsetPage(std::string_view(ascii, length), page) ? static_cast<int>(page) : -1;
}

constexpr int Base64Value(Token c) {
    if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0' + 52);
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

constexpr bool IsTokenChar(Token c) { return c > 0x20 && c < 0x7F && c != '?'; }

// How an encoded-word at the start of `t` stands: not one, one still open
// (more tokens may complete it), or one complete.
enum class WordState { Not, Open, Complete };

struct EncodedWord {
    int charset;
    bool base64;
    std::size_t textStart, textEnd, length;  // the text between "?X?" and "?="
};

WordState ParseEncodedWord(const Token* t, std::size_t n, EncodedWord& w) {
    // A word cut off by the end of what is held may still complete, unless
    // it has already run to the longest taken.
    const bool full = n >= ENCODED_WORD_MAX;
    if (full) n = ENCODED_WORD_MAX;
    const WordState cut = full ? WordState::Not : WordState::Open;
    if (n < 1) return cut;
    if (t[0] != '=') return WordState::Not;
    if (n < 2) return cut;
    if (t[1] != '?') return WordState::Not;
    std::size_t i = 2;
    while (i < n && IsTokenChar(t[i])) ++i;
    if (i == n) return cut;
    if (t[i] != '?' || i == 2) return WordState::Not;
    const int charset = FindCharset(t + 2, i - 2);
    if (charset < 0) return WordState::Not;
    if (++i == n) return cut;
    const Token e = Lower(t[i]);
    if (e != 'b' && e != 'q') return WordState::Not;
    if (++i == n) return cut;
    if (t[i] != '?') return WordState::Not;
    const std::size_t textStart = ++i;
    while (i < n && IsTokenChar(t[i])) ++i;
    if (i == n) return cut;
    if (t[i] != '?') return WordState::Not;
    if (i + 1 == n) return cut;
    if (t[i + 1] != '=') return WordState::Not;
    w = {charset, e == 'b', textStart, i, i + 2};
    return WordState::Complete;
}

// The bytes an encoded-word's text stands for; false when they are malformed.
bool WordBytes(const Token* t, const EncodedWord& w, unsigned char* out, std::size_t& count) {
    count = 0;
    if (w.base64) {
        std::uint32_t bits = 0;
        int held = 0;
        for (std::size_t i = w.textStart; i < w.textEnd; ++i) {
            if (t[i] == '=') break;
            const int v = Base64Value(t[i]);
            if (v < 0) return false;
            bits = (bits << 6) | static_cast<std::uint32_t>(v);
            held += 6;
            if (held >= 8) {
                held -= 8;
                out[count++] = static_cast<unsigned char>(bits >> held);
            }
        }
        return true;
    }
    for (std::size_t i = w.textStart; i < w.textEnd; ++i) {
        if (t[i] == '_') {
            out[count++] = ' ';
        } else if (t[i] == '=') {
            std::size_t length = 0;
            int byte = 0;
            if (ParseEscape(t + i, w.textEnd - i, MAIL_ESCAPES, true, length, byte) != EscapeKind::Byte) return false;
            out[count++] = static_cast<unsigned char>(byte);
            i += length - 1;
        } else {
            out[count++] = static_cast<unsigned char>(t[i]);
        }
    }
    return true;
}

// Decodes the bytes of the run so far, marked as an encoded-word's; `ends`
// when the run is over.
std::size_t FlushRun(TransferState& s, Token* out, bool ends = true) {
    if (s.runCharset < 0) return 0;
    const CodePage page = static_cast<CodePage>(s.runCharset);
    std::size_t n = 0;
    if (page == CodePage::Utf8) {
        n = s.runReader.Read(s.runBytes, s.runCount, out);
        if (ends) n += s.runReader.Finish(out + n);
    } else {
        for (std::size_t k = 0; k < s.runCount; ++k) {
            const unsigned char b = s.runBytes[k];
            out[n++] = b < 0x80 ? Token{b} : Token{HighHalf(page)[b - 0x80]};
        }
    }
    for (std::size_t k = 0; k < n; ++k) out[k] |= ENCODED_WORD_BIT;
    s.runCount = 0;
    if (ends) s.runCharset = -1;
    return n;
}

// Resolves what is pending from its start, as far as it can be; with `atEnd`
// everything is resolved.
std::size_t Resolve(TransferState& s, Token* out, bool atEnd) {
    std::size_t n = 0, at = 0;
    const bool words = s.transfer & TRANSFER_ENCODED_WORDS;
    const bool all = s.transfer & TRANSFER_QUOTED_PRINTABLE;
    const bool escapes = s.transfer & (TRANSFER_QUOTED_PRINTABLE | TRANSFER_HIGH_ESCAPES);
    while (at < s.pendingCount) {
        const Token* t = s.pending + at;
        const std::size_t left = s.pendingCount - at;
        if (s.afterEncodedWord) {
            // White space after an encoded-word is dropped when another follows.
            std::size_t gap = 0;
            while (gap < left && IsSpace(t[gap])) ++gap;
            if (gap == left && !atEnd && left < ENCODED_WORD_GAP_MAX) break;
            EncodedWord w{};
            const WordState next = gap < left ? ParseEncodedWord(t + gap, left - gap, w) : WordState::Not;
            if (next == WordState::Open && !atEnd) break;
            if (next == WordState::Complete) {
                at += gap;  // the run goes on with the next word, read below
                s.afterEncodedWord = false;
                continue;
            }
            n += FlushRun(s, out + n);
            s.afterEncodedWord = false;
            for (std::size_t k = 0; k < gap; ++k) out[n++] = t[k];
            at += gap;
            continue;
        }
        if (t[0] != '=') {
            n += FlushRun(s, out + n);
            out[n++] = t[0];
            ++at;
            continue;
        }
        if (words) {
            EncodedWord w{};
            const WordState state = ParseEncodedWord(t, left, w);
            if (state == WordState::Open && !atEnd) break;
            unsigned char bytes[ENCODED_WORD_MAX];
            std::size_t count = 0;
            if (state == WordState::Complete && WordBytes(t, w, bytes, count)) {
                if (s.runCharset >= 0 && s.runCharset != w.charset) n += FlushRun(s, out + n);
                if (s.runCount + count > sizeof s.runBytes) n += FlushRun(s, out + n, false);
                s.runCharset = w.charset;
                for (std::size_t k = 0; k < count; ++k) s.runBytes[s.runCount++] = bytes[k];
                s.afterEncodedWord = true;
                at += w.length;
                continue;
            }
            n += FlushRun(s, out + n);
        }
        // Quoted-printable writes every '=' of its text as =3D, so an '='
        // right after another (a MIME boundary's "--====...==") is text. It
        // is held until the next token, so that the stage holds nothing only
        // after a token other than '='.
        const bool afterEquals = at > 0 ? s.pending[at - 1] == '=' : s.afterEquals;
        if (all && afterEquals) {
            if (left < 2 && !atEnd) break;
        } else if (escapes) {
            std::size_t length = 0;
            int byte = 0;
            const EscapeKind kind = ParseEscape(t, left, all ? MAIL_ESCAPES : HIGH_ESCAPES, atEnd, length, byte);
            if (kind == EscapeKind::Open && !atEnd) break;
            if (kind == EscapeKind::Byte) {
                out[n++] = ByteToken(static_cast<unsigned char>(byte));
                at += length;
                continue;
            }
            if (kind == EscapeKind::SoftBreak) {
                at += length;
                continue;
            }
        }
        out[n++] = '=';
        ++at;
    }
    if (atEnd) n += FlushRun(s, out + n);
    if (at > 0) s.afterEquals = s.pending[at - 1] == '=';
    for (std::size_t k = at; k < s.pendingCount; ++k) s.pending[k - at] = s.pending[k];
    s.pendingCount -= at;
    return n;
}

}  // namespace

void StartTransfer(TransferState& state, std::uint8_t transfer) {
    state.transfer = transfer;
    state.runReader = TokenReader{};
    state.pendingCount = 0;
    state.afterEncodedWord = false;
    state.afterEquals = false;
    state.runCount = 0;
    state.runCharset = -1;
}

std::size_t TransferToken(TransferState& s, Token t, Token* out) {
    if (s.pendingCount == 0 && !s.afterEncodedWord && t != '=') {
        s.afterEquals = false;
        out[0] = t;
        return 1;
    }
    s.pending[s.pendingCount++] = t;
    const std::size_t n = Resolve(s, out, false);
    // Nothing open can grow past the hold: parsing gives up at its limits.
    return n;
}

std::size_t FinishTransfer(TransferState& s, Token* out) {
    const std::size_t n = Resolve(s, out, true);
    s.afterEncodedWord = false;
    return n;
}

std::uint8_t FindTransfers(const Token* t, std::size_t count) {
    std::uint8_t found = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (t[i] != '=') continue;
        EncodedWord w{};
        if (ParseEncodedWord(t + i, count - i, w) == WordState::Complete) {
            unsigned char bytes[ENCODED_WORD_MAX];
            std::size_t n = 0;
            if (WordBytes(t + i, w, bytes, n)) found |= TRANSFER_ENCODED_WORDS;
            i += w.length - 1;  // its Q escapes are the word's, not quoted-printable
            continue;
        }
        // A soft line break, or two escapes of high-bit bytes in a row: a
        // lone =Ac in "Comment=Access" is a word, not an escape, and an '='
        // after another is text, as where the escapes are undone.
        if (i > 0 && t[i - 1] == '=') continue;
        std::size_t length = 0, next = 0;
        int byte = 0, second = 0;
        const EscapeKind kind = ParseEscape(t + i, count - i, MAIL_ESCAPES, false, length, byte);
        if (kind == EscapeKind::SoftBreak ||
            (kind == EscapeKind::Byte && byte >= 0x80 && i + length < count && t[i + length] == '=' &&
             ParseEscape(t + i + length, count - i - length, MAIL_ESCAPES, false, next, second) == EscapeKind::Byte &&
             second >= 0x80))
            found |= TRANSFER_QUOTED_PRINTABLE;
    }
    return found;
}

}  // namespace cyr
