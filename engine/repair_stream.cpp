// The repair itself: a decided outcome applied to a text piece by piece.
#include <cstring>
#include <memory>

#include "cp1251_utf8.h"
#include "reading_pass.h"
#include "repair.h"
#include "transfer.h"

namespace cyr {

// Characters of two UTF-8 bytes, U+0080..U+07FF: under a one-pass 8-bit
// reading each becomes one fixed character, so their repair is looked up.
constexpr char32_t TWO_BYTE_FIRST = 0x80, TWO_BYTE_END = 0x800;
// The characters of three bytes led by E2.
constexpr char32_t PUNCTUATION_FIRST = 0x2000, PUNCTUATION_END = 0x3000;

struct RepairStream::State {
    RepairOutcome outcome;
    TokenReader reader;
    TransferState transfer;
    ReadingState reading;
    ReadingState wordReading;  // of the text encoded-words gave
    bool inWord = false;       // the last token was an encoded-word's
    bool lookUp;     // the reading is one 8-bit pass
    bool utf8Pairs;  // the reading is one UTF-8 pass
    struct Repaired {
        unsigned char bytes[4];
        unsigned char length;
    } twoByte[TWO_BYTE_END - TWO_BYTE_FIRST];
    // Under a UTF-8 reading, the view's bytes of the characters of two bytes
    // and of U+2000..U+2FFF (the punctuation); 0: not in the view.
    unsigned char viewOfTwoByte[TWO_BYTE_END];
    unsigned char viewOfPunctuation[PUNCTUATION_END - PUNCTUATION_FIRST];
};

RepairStream::RepairStream(const RepairOutcome& outcome) : state_(new State) {
    State& s = *state_;
    s.outcome = outcome;
    Restart();
    s.lookUp = s.reading.passCount == 1 && s.reading.passes[0].encoding != CodePage::Utf8;
    s.utf8Pairs = s.reading.passCount == 1 && s.reading.passes[0].encoding == CodePage::Utf8 &&
                  !s.reading.passes[0].punctuation && !s.reading.passes[0].lossy;
    if (s.utf8Pairs) {
        auto viewByte = [&](char32_t cp) {
            const int b = ViewByte(s.reading.passes[0].view, cp);
            return b < 0 ? 0 : static_cast<unsigned char>(b);
        };
        for (char32_t cp = 0; cp < TWO_BYTE_END; ++cp) s.viewOfTwoByte[cp] = cp < TWO_BYTE_FIRST ? 0 : viewByte(cp);
        for (char32_t cp = PUNCTUATION_FIRST; cp < PUNCTUATION_END; ++cp) s.viewOfPunctuation[cp - PUNCTUATION_FIRST] = viewByte(cp);
    }
    if (!s.lookUp) return;
    for (char32_t cp = TWO_BYTE_FIRST; cp < TWO_BYTE_END; ++cp) {
        Token read[PASS_OUTPUT_MAX];
        ReadToken(s.reading, cp, read);  // one token in, one out: an 8-bit pass holds nothing back
        State::Repaired& r = s.twoByte[cp - TWO_BYTE_FIRST];
        r.length = static_cast<unsigned char>(WriteToken(read[0], r.bytes));
    }
}

RepairStream::~RepairStream() { delete state_; }

// The tables of the reading stay: only the stages start again.
void RepairStream::Restart() {
    State& s = *state_;
    s.reader = TokenReader{};
    s.inWord = false;
    StartTransfer(s.transfer, s.outcome.transfer);
    StartReading(s.reading, s.outcome.reading < 0 ? READING_UNCHANGED : s.outcome.reading);
    StartReading(s.wordReading, s.outcome.reading < 0 ? READING_UNCHANGED : s.outcome.wordReading);
}

const RepairOutcome& RepairStream::Outcome() const { return state_->outcome; }

namespace {

// The byte behind the character at `p` in the view of a UTF-8 reading, for a
// character of two bytes or of U+2000..U+2FFF that the view shows, else 0;
// `size` its length. Both lookups are made and one kept, for the two lengths
// alternate in no order a branch could foresee.
[[gnu::always_inline]] inline unsigned char ViewByteAt(const RepairStream::State& s, const unsigned char* p, std::size_t n, std::size_t& size) {
    if (n < 3) {
        size = 2;
        return n == 2 && p[0] >= 0xC2 && p[0] <= 0xDF && (p[1] & 0xC0) == 0x80 ? s.viewOfTwoByte[(p[0] & 0x1F) << 6 | (p[1] & 0x3F)] : 0;
    }
    const unsigned b0 = p[0], b1 = p[1], b2 = p[2];
    const bool continued = (b1 & 0xC0) == 0x80;
    const bool two = (b0 >= 0xC2) & (b0 <= 0xDF) & continued;
    const bool three = (b0 == 0xE2) & continued & ((b2 & 0xC0) == 0x80);
    const unsigned char ofTwo = s.viewOfTwoByte[(b0 & 0x1F) << 6 | (b1 & 0x3F)];
    const unsigned char ofThree = s.viewOfPunctuation[(b1 & 0x3F) << 6 | (b2 & 0x3F)];
    size = two ? 2 : 3;
    return two ? ofTwo : three ? ofThree : 0;
}

// What the reading in use holds back, written at the end of its text.
std::size_t FinishCurrent(RepairStream::State& s, unsigned char* out) {
    Token read[PASS_OUTPUT_MAX];
    const std::size_t m = FinishReading(s.inWord ? s.wordReading : s.reading, read);
    std::size_t written = 0;
    for (std::size_t k = 0; k < m; ++k) written += WriteToken(read[k], out + written);
    return written;
}

// The text encoded-words gave has a reading of its own; where it begins or
// ends, the other reading's text has ended.
std::size_t SwitchReading(RepairStream::State& s, unsigned char* out) {
    const std::size_t written = FinishCurrent(s, out);
    s.inWord = !s.inWord;
    return written;
}

std::size_t Emit(RepairStream::State& s, const Token* tokens, std::size_t n, unsigned char* out) {
    std::size_t written = 0;
    Token read[PASS_OUTPUT_MAX];
    for (std::size_t i = 0; i < n; ++i) {
        if (FromEncodedWord(tokens[i]) != s.inWord) written += SwitchReading(s, out + written);
        const std::size_t m = ReadToken(s.inWord ? s.wordReading : s.reading, WithoutMark(tokens[i]), read);
        for (std::size_t k = 0; k < m; ++k) written += WriteToken(read[k], out + written);
    }
    return written;
}

// Every stage in turn, token by token.
std::size_t FeedTokens(RepairStream::State& s, const unsigned char* in, std::size_t length, unsigned char* out) {
    constexpr std::size_t PIECE = 4096;
    Token tokens[PIECE + 8];
    Token moved[TRANSFER_OUTPUT_MAX];
    std::size_t written = 0;
    for (std::size_t at = 0; at < length; at += PIECE) {
        const std::size_t n = s.reader.Read(in + at, length - at < PIECE ? length - at : PIECE, tokens);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t m = TransferToken(s.transfer, tokens[i], moved);
            if (m > 0) written += Emit(s, moved, m, out + written);  // a token held back gives nothing yet
        }
    }
    return written;
}

// Nothing is held by any stage, so a character may skip them. (When the
// transfer stage holds nothing, the last token it gave was no encoded-word's,
// so the reading in use is the text's own.)
bool Idle(const RepairStream::State& s) {
    return s.reader.heldCount == 0 && TransferIdle(s.transfer);
}

}  // namespace

std::size_t RepairStream::Feed(const unsigned char* in, std::size_t length, unsigned char* out) {
    State& s = *state_;
    std::size_t written = 0, i = 0;
    while (i < length) {
        const unsigned char b = in[i];
        // While no stage holds anything, a character goes straight to the reading.
        if (Idle(s)) {
            if (b < 0x80 && b != '=') {
                std::size_t end = i + 1;
                while (end < length && in[end] < 0x80 && in[end] != '=') ++end;
                if (s.lookUp || !Holds(s.reading)) {
                    std::memcpy(out + written, in + i, end - i);
                    written += end - i;
                    i = end;
                    continue;
                }
            }
            if (s.lookUp && b >= 0xC2 && b <= 0xDF && i + 1 < length && (in[i + 1] & 0xC0) == 0x80) {
                const State::Repaired& r = s.twoByte[(static_cast<char32_t>(b & 0x1F) << 6 | (in[i + 1] & 0x3F)) - TWO_BYTE_FIRST];
                std::memcpy(out + written, r.bytes, sizeof r.bytes);  // out has room to spare
                written += r.length;
                i += 2;
                continue;
            }
            // Under a UTF-8 reading, a character whose view shows a lead byte
            // and the next, a continuation byte: those two bytes are the repair.
            if (s.utf8Pairs && s.reading.passes[0].count == 0) {
                const std::size_t start = i;
                for (;;) {
                    std::size_t leadSize = 0, trailSize = 0;
                    const unsigned char lead = ViewByteAt(s, in + i, length - i, leadSize);
                    if (lead < 0xC2 || lead > 0xDF) break;
                    const unsigned char trail = ViewByteAt(s, in + i + leadSize, length - i - leadSize, trailSize);
                    if (trail < 0x80 || trail > 0xBF) break;
                    out[written++] = lead;
                    out[written++] = trail;
                    i += leadSize + trailSize;
                }
                if (i > start) continue;
            }
            char32_t cp = 0;
            const int n = b == '=' ? 0 : DecodeUtf8(in + i, length - i, cp);
            if (n > 0) {
                Token read[PASS_OUTPUT_MAX];
                const std::size_t m = ReadToken(s.reading, cp, read);
                for (std::size_t k = 0; k < m; ++k) written += WriteToken(read[k], out + written);
                i += static_cast<std::size_t>(n);
                continue;
            }
        }
        written += FeedTokens(s, in + i, 1, out + written);
        ++i;
    }
    return written;
}

std::size_t RepairStream::Finish(unsigned char* out) {
    State& s = *state_;
    Token tokens[8];
    Token moved[TRANSFER_OUTPUT_MAX];
    std::size_t written = 0;
    const std::size_t n = s.reader.Finish(tokens);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t m = TransferToken(s.transfer, tokens[i], moved);
        written += Emit(s, moved, m, out + written);
    }
    written += Emit(s, moved, FinishTransfer(s.transfer, moved), out + written);
    return written + FinishCurrent(s, out + written);
}

std::size_t RepairText(const RepairOutcome& outcome, const unsigned char* utf8, std::size_t length, unsigned char* out) {
    RepairStream stream(outcome);
    const std::size_t n = stream.Feed(utf8, length, out);
    return n + stream.Finish(out + n);
}

RepairOutcome DecodeBuffer(char* text, Method method, unsigned char* utf8Out) {
    const std::size_t length = strnlen(text, TEXT_CAPACITY);
    std::unique_ptr<unsigned char[]> utf8(new unsigned char[length * UTF8_PER_CP1251 + 1]);
    const std::size_t utf8Length = Cp1251ToUtf8(reinterpret_cast<const unsigned char*>(text), length, utf8.get());
    const RepairOutcome outcome = DecideText(utf8.get(), utf8Length, true, method);
    if (outcome.refusal != Refusal::None || outcome.kept) return outcome;
    if (AppliesInPlace(outcome)) {
        ApplyToBuffer(text, READINGS[outcome.reading].scheme);
    } else {
        const std::size_t n = RepairText(outcome, utf8.get(), utf8Length, utf8Out);
        utf8Out[n] = 0;
    }
    return outcome;
}

}  // namespace cyr
