#include "repair.h"

#include <cstring>
#include <memory>

#include "cp1251_utf8.h"
#include "reading_pass.h"
#include "repair_trace.h"
#include "transfer.h"

namespace cyr {

namespace {

// The ordered search and the scheme ranking read the Windows-1251 form of the
// text from one byte before its first high-bit byte; a sample ends within
// 128 high-bit bytes or is refused within eight bytes a letter, so this much
// decides as the whole text would.
constexpr std::size_t ORDERED_REACH = 8 * SAMPLE_HIGH_BIT_LIMIT + 2;
// The readings beyond the schemes are ranked on a stretch from the first
// character above U+007F, of at most this many tokens, or this many above
// U+007F: enough for 128 letters of a reading that takes four characters a letter.
constexpr std::size_t STRETCH_TOKENS = 2048;
constexpr std::size_t STRETCH_HIGH = 4 * SAMPLE_HIGH_BIT_LIMIT + SAMPLE_HIGH_BIT_LIMIT / 2;
// A reading beyond the schemes must lead the schemes' choice by this much (in
// quarter bits) to be taken, and more when that choice leaves the text as it is.
constexpr std::int32_t READING_LEAD = REQUIRED_LEAD;
// The ranking overrules a result of the ordered search only when it reads
// that much better (quarter bits): 8 bits.
constexpr std::int32_t OVERRULE_LEAD = 4 * 8;
// A UTF-8 reading may find at most one sequence in this many broken (a byte
// lost on the way, shown as a question mark).
constexpr std::uint32_t BROKEN_SHARE = 16;

// The schemes read Windows-1251 text: beside the ordered search alone they
// apply only where that code page shows all but this share of a text's
// characters above U+007F (the rest counts as separators, as in the Decode
// command's own text).
constexpr std::size_t FOREIGN_SHARE = 16;

constexpr bool IsPlain(Token t) { return t < 0x80 && t != '='; }

constexpr bool IsCyrillicLetter(Token t) { return (t >= 0x410 && t <= 0x44F) || t == 0x401 || t == 0x451; }
constexpr bool IsLatinLetter(Token t) {
    return (t >= 'A' && t <= 'Z') || (t >= 'a' && t <= 'z') || (t >= 0xC0 && t <= 0x24F && t != 0xD7 && t != 0xF7);
}

// The Windows-1251 byte the analysis sees for a token: a character that code
// page lacks is a separator, as for the Decode command's own text.
unsigned char Cp1251Form(Token t) {
    if (IsRawByte(t)) return ' ';
    const int b = Cp1251Byte(t);
    return b < 0 ? ' ' : static_cast<unsigned char>(b);
}

// The same for scoring a repair, which is a text of its own: its letters as
// they are, its punctuation (« », dashes) as separators, and a character
// beyond Windows-1251 (what a wrong reading makes of stray bytes) as no letter.
unsigned char ScoredForm(Token t) {
    if (IsRawByte(t)) return ' ';
    const int b = Cp1251Byte(t);
    if (b < 0) return NO_LETTER;
    if (b < 0x80 || CP1251_TO_CP866[b & 0x7F] == NO_LETTER) return ' ';
    return static_cast<unsigned char>(b);
}

struct Text {
    std::unique_ptr<Token[]> tokens;
    std::size_t count = 0;
};

// The window with its transfer encodings undone.
Text Transferred(DecisionWindow& w, bool atEnd, std::uint8_t transfer) {
    Token tail[8];
    std::size_t tailCount = atEnd ? w.reader.Finish(tail) : 0;
    Text text;
    text.tokens.reset(new Token[w.count + tailCount + TRANSFER_OUTPUT_MAX]);
    TransferState state;
    StartTransfer(state, transfer);
    auto take = [&](Token t) { text.count += TransferToken(state, t, text.tokens.get() + text.count); };
    for (std::size_t i = 0; i < w.count; ++i) take(w.tokens[i]);
    for (std::size_t i = 0; i < tailCount && w.count + i < WINDOW_TOKENS; ++i) take(tail[i]);
    if (atEnd) text.count += FinishTransfer(state, text.tokens.get() + text.count);
    return text;
}

// The Windows-1251 form of the text as the ordered search reads it: from one
// byte before its first high-bit byte, zero-terminated when it is whole.
struct SchemeForm {
    unsigned char bytes[ORDERED_REACH + 1];
    std::size_t length = 0;
};

void FormForSchemes(const Text& text, bool atEnd, SchemeForm& form) {
    std::size_t first = 0;
    while (first < text.count && Cp1251Form(text.tokens[first]) < 0x80) ++first;
    std::size_t from = first > 0 ? first - 1 : 0;
    if (first == text.count && text.count > 0) from = text.count - 1;
    form.length = 0;
    std::size_t i = from;
    for (; i < text.count && form.length < ORDERED_REACH; ++i) form.bytes[form.length++] = Cp1251Form(text.tokens[i]);
    if (atEnd && i == text.count) form.bytes[form.length++] = 0;
}

// The words a repair gives: Cyrillic letters, their runs, and the words in
// which Cyrillic and Latin letters meet.
struct Scripts {
    std::uint32_t cyrillic = 0, cyrillicRuns = 0, cyrillicWords = 0, mixedWords = 0;
    bool inCyrillic = false, wordCyrillic = false, wordLatin = false;
    void Take(bool isCyrillic, bool isLatin) {
        cyrillic += isCyrillic;
        cyrillicRuns += isCyrillic && !inCyrillic;
        inCyrillic = isCyrillic;
        if (isCyrillic || isLatin) {
            wordCyrillic = wordCyrillic || isCyrillic;
            wordLatin = wordLatin || isLatin;
            return;
        }
        EndWord();
    }
    void EndWord() {
        cyrillicWords += wordCyrillic;
        mixedWords += wordCyrillic && wordLatin;
        wordCyrillic = wordLatin = false;
    }
};

// A text whose letters are Latin is not recoded for the sake of a few
// punctuation marks or accents: a repair must give a few Cyrillic letters at
// least (a lone © is no Russian word), in words of two letters or more on
// average (« à » made into п Е о is no Russian), and seldom in words shared
// with Latin letters (“Hello” made into сHelloт, Schöne into Schцne).
constexpr std::uint32_t REPAIR_MIN_LETTERS = 3;
constexpr std::uint32_t MIXED_SHARE = 4;
inline bool LatinLeft(Scripts s) {
    s.EndWord();
    return s.cyrillic < REPAIR_MIN_LETTERS || 2 * s.cyrillicRuns > s.cyrillic || MIXED_SHARE * s.mixedWords > s.cyrillicWords;
}

// The letters that a scheme makes of a sample.
Scripts CountScripts(const unsigned char* sample, std::size_t length, int scheme) {
    Scripts scripts;
    for (std::size_t k = 0; k < length; ++k) {
        const unsigned char b = SCHEME_MAPS[scheme][sample[k]];
        scripts.Take(b >= 0xC0 || b == 0xA8 || b == 0xB8, (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'));
    }
    return scripts;
}


bool Cp1251Holds(const Text& text) {
    std::size_t high = 0, foreign = 0;
    for (std::size_t i = 0; i < text.count; ++i) {
        const Token t = text.tokens[i];
        if (t < 0x80) continue;
        ++high;
        foreign += IsRawByte(t) || Cp1251Byte(t) < 0;
    }
    return FOREIGN_SHARE * foreign <= high;
}

struct RankingResult {
    int reading = -1;
    Refusal refusal = Refusal::NoSchemeFound;
    std::int32_t score = 0;
};

// Scores one reading beyond the schemes on the stretch; `output` receives the
// scored form of what it reads (room for a byte a token and one more: a
// reading never gives more tokens than it takes).
void ScoreReading(int reading, const Token* stretch, std::size_t count, bool atEnd, unsigned char* output,
                  std::size_t& outputLength, ReadingScore& score) {
    score = ReadingScore{};
    score.sameAs = -1;
    outputLength = 0;
    const Reading& r = READINGS[reading];
    ReadingState state;
    StartReading(state, reading);
    Token out[PASS_OUTPUT_MAX];
    bool changed = false;
    Scripts scripts;
    auto put = [&](const Token* t, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) {
            scripts.Take(IsCyrillicLetter(t[k]), IsLatinLetter(t[k]));
            output[outputLength++] = ScoredForm(t[k]);
        }
    };
    // A view that does not show a character of the stretch does not apply.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t n = ReadToken(state, stretch[i], out);
        if (state.passes[0].foreign) return;
        changed = changed || n != 1 || out[0] != stretch[i];
        put(out, n);
    }
    score.held = true;
    score.cyrillic = scripts.cyrillic;
    score.mixedWords = scripts.mixedWords;
    put(out, FinishReading(state, out));
    if (atEnd) output[outputLength++] = 0;
    for (int p = 0; p < state.passCount; ++p) {
        score.sequences += state.passes[p].sequences;
        score.broken += state.passes[p].broken;
    }
    const bool utf8Intact = r.encoding != CodePage::Utf8 ||
                            (score.sequences > 0 && BROKEN_SHARE * score.broken <= score.sequences);
    // Only a reading that may be taken is scored, the costly part.
    if (!changed || !utf8Intact || LatinLeft(scripts)) return;
    // Scored from its first letter: stray characters before it say nothing.
    std::size_t from = 0;
    while (from < outputLength && (output[from] < 0x80 || output[from] == NO_LETTER)) ++from;
    if (from > 0) --from;
    Sample s;
    if (PrepareSample(output + from, outputLength - from, s, false) != Refusal::None) return;
    score.rank = ScoreStretch(output + from + s.start, static_cast<std::uint32_t>(s.length), false);
    score.eligible = LettersLikeRussian(score.rank);
}

// The ranking of every reading: the schemes on the Windows-1251 form, the
// others on the stretch; the best of the others wins when it clearly leads.
RankingResult RankReadings(const Text& text, const SchemeForm& form, bool atEnd, bool schemesApply, RepairTrace& t) {
    RankingResult result;
    t.schemesOutcome = schemesApply ? ChooseSchemeRanked(form.bytes, form.length, &t.schemes)
                                    : DecodeOutcome{Refusal::TooFewLetters, 0};
    t.schemesRanked = t.schemesOutcome.refusal != Refusal::TooFewLetters && t.schemesOutcome.refusal != Refusal::EmptyText;
    std::int32_t schemeScore = 0;
    if (t.schemesOutcome.refusal == Refusal::None) {
        Sample s;
        PrepareSample(form.bytes, form.length, s, false);
        t.schemeLatin = t.schemesOutcome.scheme != SCHEME_UNCHANGED &&
                        LatinLeft(CountScripts(form.bytes + s.start, s.length, t.schemesOutcome.scheme));
        if (!t.schemeLatin) {
            result.reading = ReadingOfScheme(t.schemesOutcome.scheme);
            result.refusal = Refusal::None;
            for (const SchemeRank& r : t.schemes.ranked)
                if (r.scheme == t.schemesOutcome.scheme) schemeScore = WithoutWords(r);
        }
    } else if (t.schemesRanked) {
        result.refusal = t.schemesOutcome.refusal;
    }

    std::size_t first = 0;
    while (first < text.count && text.tokens[first] < 0x80) ++first;
    const Token* stretch = text.tokens.get() + first;
    std::size_t count = 0, high = 0;
    while (first + count < text.count && count < STRETCH_TOKENS && high < STRETCH_HIGH) high += stretch[count++] >= 0x80;
    const bool whole = atEnd && first + count == text.count;
    const std::size_t room = count + 1;
    std::unique_ptr<unsigned char[]> outputs[READING_COUNT];
    std::size_t lengths[READING_COUNT] = {};
    int best = -1, rival = -1;
    for (int r = ReadingOfScheme(SCHEME_COUNT) + 1; r < READING_COUNT; ++r) {
        outputs[r].reset(new unsigned char[room]);
        ReadingScore& score = t.readings[r];
        ScoreReading(r, stretch, count, whole, outputs[r].get(), lengths[r], score);
        if (!score.eligible) continue;
        for (int q = ReadingOfScheme(SCHEME_COUNT) + 1; q < r && score.sameAs < 0; ++q)
            if (t.readings[q].eligible && lengths[q] == lengths[r] && std::memcmp(outputs[q].get(), outputs[r].get(), lengths[r]) == 0)
                score.sameAs = q;
        if (score.sameAs >= 0) continue;
        if (best < 0 || score.rank.score > t.readings[best].rank.score) {
            rival = best;
            best = r;
        } else if (rival < 0 || score.rank.score > t.readings[rival].rank.score) {
            rival = r;
        }
    }
    if (best < 0) return result;
    // The best of them against the best other reading, scheme or not.
    const std::int32_t base = WithoutWords(t.readings[best].rank);
    bool hasOther = t.schemesRanked || rival >= 0;
    std::int32_t other = 0;
    if (t.schemesRanked) other = WithoutWords(t.schemes.ranked[0]);
    if (rival >= 0 && (!t.schemesRanked || WithoutWords(t.readings[rival].rank) > other)) other = WithoutWords(t.readings[rival].rank);
    // Better than random letters, or further ahead of every other reading than it falls short.
    const bool russian = t.readings[best].rank.score > 0 || (hasOther && 2 * base - other > 0);
    const std::int32_t needed = result.reading == READING_UNCHANGED ? UNCHANGED_TOLERANCE : READING_LEAD;
    const bool beatsSchemes = result.refusal != Refusal::None || base - schemeScore >= needed;
    const bool leadsReadings = rival < 0 || base - WithoutWords(t.readings[rival].rank) >= READING_LEAD;
    if (russian && beatsSchemes && leadsReadings) {
        result.reading = best;
        result.refusal = Refusal::None;
    }
    return result;
}

// A refusal says what was found: a text that has characters above U+007F was
// not stripped to seven bits, so it is told that no scheme was found.
Refusal Told(Refusal refusal, const Text& text) {
    if (refusal != Refusal::TooFewLetters) return refusal;
    for (std::size_t i = 0; i < text.count; ++i)
        if (text.tokens[i] >= 0x80) return Refusal::NoSchemeFound;
    return refusal;
}

}  // namespace

bool DecisionWindow::Feed(const unsigned char* utf8, std::size_t length) {
    constexpr std::size_t PIECE = 4096;
    Token tokens_[PIECE + 8];
    for (std::size_t at = 0; at < length && !Full(); at += PIECE) {
        const std::size_t n = reader.Read(utf8 + at, length - at < PIECE ? length - at : PIECE, tokens_);
        for (std::size_t i = 0; i < n && !Full(); ++i) {
            const Token t = tokens_[i];
            if (!started && IsPlain(t)) {
                if (count == 1) ++skipped;
                tokens[0] = t;
                count = 1;
                continue;
            }
            started = true;
            tokens[count++] = t;
        }
    }
    return Full();
}

RepairOutcome Decide(DecisionWindow& window, bool atEnd, Method method, RepairTrace* trace) {
    RepairTrace local;
    RepairTrace& t = trace ? *trace : local;
    t = RepairTrace{};
    t.rankedReading = -1;
    for (ReadingScore& r : t.readings) r.sameAs = -1;

    std::uint8_t transfer = TRANSFER_HIGH_ESCAPES;
    if (method != Method::Ordered) transfer |= FindTransfers(window.tokens, window.count);
    t.transfer = transfer;
    const Text text = Transferred(window, atEnd, transfer);
    SchemeForm form;
    FormForSchemes(text, atEnd, form);

    const bool schemesApply = method == Method::Ordered || Cp1251Holds(text);
    DecodeOutcome ordered{Refusal::TooFewLetters, 0};
    if (method != Method::Ranked && schemesApply) {
        ordered = ChooseScheme(form.bytes, form.length, &t.orderedTrace);
        t.orderedRan = true;
        t.ordered = ordered;
        t.orderedSample = CutSample(form.bytes, form.length);
    }
    if (method == Method::Ordered) {
        t.step = DecisionStep::MethodAlone;
        if (ordered.refusal != Refusal::None) return {ordered.refusal, -1, transfer};
        return {Refusal::None, ReadingOfScheme(ordered.scheme), transfer};
    }

    const RankingResult ranked = RankReadings(text, form, atEnd, schemesApply, t);
    t.rankedReading = ranked.reading;
    t.rankedRefusal = ranked.refusal;
    if (method == Method::Ranked) {
        t.step = DecisionStep::MethodAlone;
        if (ranked.refusal != Refusal::None) return {Told(ranked.refusal, text), -1, transfer};
        return {Refusal::None, ranked.reading, transfer};
    }

    // The ordered search decides; the ranking overrules it where it is plainly wrong.
    if (ordered.refusal != Refusal::None) {
        if (ranked.refusal == Refusal::None) {
            t.step = DecisionStep::RankingDecides;
            return {Refusal::None, ranked.reading, transfer};
        }
        t.step = DecisionStep::Refused;
        return {Told(ordered.refusal, text), -1, transfer};
    }
    const int orderedReading = ReadingOfScheme(ordered.scheme);
    if (ordered.scheme != SCHEME_UNCHANGED) {
        const Sample s = CutSample(form.bytes, form.length);
        if (ranked.reading == READING_UNCHANGED || LatinLeft(CountScripts(form.bytes + s.start, s.length, ordered.scheme))) {
            t.step = DecisionStep::RankingKeeps;
            return {Refusal::None, READING_UNCHANGED, transfer};
        }
    }
    if (ranked.refusal == Refusal::None && ranked.reading != orderedReading) {
        // The two results compared by the ranking's own scores.
        std::int32_t orderedScore = 0, rankedScore = 0;
        for (const SchemeRank& r : t.schemes.ranked) {
            if (r.scheme == ordered.scheme) orderedScore = WithoutWords(r);
            if (ranked.reading < SCHEME_COUNT && r.scheme == READINGS[ranked.reading].scheme) rankedScore = WithoutWords(r);
        }
        if (ranked.reading >= SCHEME_COUNT) rankedScore = WithoutWords(t.readings[ranked.reading].rank);
        if (rankedScore - orderedScore >= OVERRULE_LEAD) {
            t.step = DecisionStep::RankingOverrules;
            return {Refusal::None, ranked.reading, transfer};
        }
    }
    t.step = DecisionStep::OrderedSearch;
    return {Refusal::None, orderedReading, transfer};
}

RepairOutcome DecideText(const unsigned char* utf8, std::size_t length, bool atEnd, Method method, RepairTrace* trace) {
    std::unique_ptr<DecisionWindow> window(new DecisionWindow);
    window->Feed(utf8, length);
    return Decide(*window, atEnd, method, trace);
}

// ---- the repair itself ----

// Characters of two UTF-8 bytes, U+0080..U+07FF: under a one-pass 8-bit
// reading each becomes one fixed character, so their repair is looked up.
constexpr char32_t TWO_BYTE_FIRST = 0x80, TWO_BYTE_END = 0x800;

struct RepairStream::State {
    RepairOutcome outcome;
    TokenReader reader;
    TransferState transfer;
    ReadingState reading;
    bool lookUp;  // the reading is one 8-bit pass
    struct Repaired {
        unsigned char bytes[4];
        unsigned char length;
    } twoByte[TWO_BYTE_END - TWO_BYTE_FIRST];
};

RepairStream::RepairStream(const RepairOutcome& outcome) : state_(new State) {
    State& s = *state_;
    s.outcome = outcome;
    StartTransfer(s.transfer, outcome.transfer);
    const int reading = outcome.reading < 0 ? READING_UNCHANGED : outcome.reading;
    StartReading(s.reading, reading);
    s.lookUp = s.reading.passCount == 1 && s.reading.passes[0].encoding != CodePage::Utf8;
    if (!s.lookUp) return;
    for (char32_t cp = TWO_BYTE_FIRST; cp < TWO_BYTE_END; ++cp) {
        Token read[PASS_OUTPUT_MAX];
        ReadToken(s.reading, cp, read);  // one token in, one out: an 8-bit pass holds nothing back
        State::Repaired& r = s.twoByte[cp - TWO_BYTE_FIRST];
        r.length = static_cast<unsigned char>(WriteToken(read[0], r.bytes));
    }
}

RepairStream::~RepairStream() { delete state_; }

namespace {

std::size_t Emit(RepairStream::State& s, const Token* tokens, std::size_t n, unsigned char* out) {
    std::size_t written = 0;
    Token read[PASS_OUTPUT_MAX];
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t m = ReadToken(s.reading, tokens[i], read);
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
            written += Emit(s, moved, m, out + written);
        }
    }
    return written;
}

// Nothing is held by any stage, so a character may skip them.
bool Idle(const RepairStream::State& s) {
    return s.reader.heldCount == 0 && s.transfer.pendingCount == 0 && !s.transfer.afterEncodedWord;
}

}  // namespace

std::size_t RepairStream::Feed(const unsigned char* in, std::size_t length, unsigned char* out) {
    State& s = *state_;
    if (!s.lookUp) return FeedTokens(s, in, length, out);
    std::size_t written = 0, i = 0;
    while (i < length) {
        const unsigned char b = in[i];
        if (Idle(s)) {
            if (b < 0x80 && b != '=') {
                std::size_t end = i + 1;
                while (end < length && in[end] < 0x80 && in[end] != '=') ++end;
                std::memcpy(out + written, in + i, end - i);
                written += end - i;
                i = end;
                continue;
            }
            if (b >= 0xC2 && b <= 0xDF && i + 1 < length && (in[i + 1] & 0xC0) == 0x80) {
                const State::Repaired& r = s.twoByte[(static_cast<char32_t>(b & 0x1F) << 6 | (in[i + 1] & 0x3F)) - TWO_BYTE_FIRST];
                std::memcpy(out + written, r.bytes, sizeof r.bytes);  // out has room to spare
                written += r.length;
                i += 2;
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
    Token read[PASS_OUTPUT_MAX];
    const std::size_t k = FinishReading(s.reading, read);
    for (std::size_t j = 0; j < k; ++j) written += WriteToken(read[j], out + written);
    return written;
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
    if (outcome.refusal != Refusal::None) return outcome;
    if (AppliesInPlace(outcome)) {
        ApplyToBuffer(text, READINGS[outcome.reading].scheme);
    } else {
        const std::size_t n = RepairText(outcome, utf8.get(), utf8Length, utf8Out);
        utf8Out[n] = 0;
    }
    return outcome;
}

}  // namespace cyr
