// The one decision: the window of the text, its transfer encodings undone,
// the ordered search, and where the ranking of every reading overrules it.
#include "repair.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "cp1251_utf8.h"
#include "garbling.h"
#include "letters.h"
#include "reading_pass.h"
#include "reading_rank.h"
#include "repair_trace.h"
#include "transfer.h"

namespace cyr {

namespace {

// The ranking overrules a result of the ordered search only when it reads
// that much better (quarter bits): 8 bits.
constexpr std::int32_t OVERRULE_LEAD = 4 * 8;

// The schemes read Windows-1251 text: beside the ordered search alone they
// apply only where that code page shows all but this share of a text's
// characters above U+007F (the rest counts as separators, as in the Decode
// command's own text). Characters that say nothing of a view (an emoji, the
// accents of a Latin word) are not counted.
constexpr std::size_t FOREIGN_SHARE = 16;

constexpr bool IsPlain(Token t) { return t < 0x80 && t != '='; }

// The Windows-1251 byte the analysis sees for a token: a character that code
// page lacks is a separator, as for the Decode command's own text.
unsigned char Cp1251Form(Token t) {
    if (IsRawByte(t)) return ' ';
    const int b = Cp1251Byte(t);
    return b < 0 ? ' ' : static_cast<unsigned char>(b);
}

// A form of the text: its own tokens, or those of the window it stands for.
struct Text {
    std::unique_ptr<Token[]> own;
    const Token* tokens = nullptr;
    std::size_t count = 0;
};

// The window with its transfer encodings undone: the window itself where
// there is nothing to undo and nothing held at its end.
Text Transferred(DecisionWindow& w, bool atEnd, std::uint8_t transfer) {
    Token tail[8];
    std::size_t tailCount = atEnd ? w.reader.Finish(tail) : 0;
    Text text;
    if (transfer == 0 && tailCount == 0) {
        text.tokens = w.tokens;
        text.count = w.count;
        return text;
    }
    text.own.reset(new Token[w.count + tailCount + TRANSFER_OUTPUT_MAX]);
    Token* out = text.own.get();
    text.tokens = out;
    TransferState state;
    StartTransfer(state, transfer);
    auto take = [&](Token t) { text.count += TransferToken(state, t, out + text.count); };
    for (std::size_t i = 0; i < w.count; ++i) take(w.tokens[i]);
    for (std::size_t i = 0; i < tailCount && w.count + i < WINDOW_TOKENS; ++i) take(tail[i]);
    if (atEnd) text.count += FinishTransfer(state, out + text.count);
    return text;
}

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

bool Cp1251Holds(const Text& text) {
    std::size_t high = 0, foreign = 0;
    for (std::size_t i = 0; i < text.count; ++i) {
        const Token t = text.tokens[i];
        if (t < 0x80) continue;
        const bool lacking = IsRawByte(t) || Cp1251Byte(t) < 0;
        if (lacking && ForeignExcused(text.tokens, text.count, i)) continue;
        ++high;
        foreign += lacking;
    }
    return FOREIGN_SHARE * foreign <= high;
}

// Cyrillic letters that, read as they stand, are no likelier Russian than
// letters drawn at random are a sign of garbling too.
bool ReadsAsItStands(const SchemeForm& form, const Sample& s) {
    bool cyrillic = false;
    for (std::size_t k = s.start; k < s.start + s.length && !cyrillic; ++k)
        cyrillic = IsRussianLetterByte(form.bytes[k]);
    if (!cyrillic) return true;
    return StretchReadsAsRussian(form.bytes + s.start, static_cast<std::uint32_t>(s.length), true);
}

// A refusal says what was found: a text that has characters above U+007F was
// not stripped to seven bits, so it is told that no scheme was found.
Refusal Told(Refusal refusal, const Text& text) {
    if (refusal != Refusal::TooFewLetters) return refusal;
    for (std::size_t i = 0; i < text.count; ++i)
        if (text.tokens[i] >= 0x80) return Refusal::NoSchemeFound;
    return refusal;
}

// What the rules of the decision look at: the two detectors' results on the
// text, and the outcome the rules before have taken.
struct Verdicts {
    Method method;
    const Text& text;
    const SchemeForm& form;
    const Sample& cut;  // the form's sample, as cut before the front prepares it
    const Stretch& stretch;
    std::uint8_t transfer;
    DecodeOutcome ordered;
    RankingResult ranked;
    RepairTrace& trace;
    bool garbled;  // the text shows a sign of garbling
    RepairOutcome outcome{};
    int punctuation = -1;  // the punctuation reading found
};

// The capitals right after a small letter in the ranking's candidate of a
// scheme (0 where the ranking did not score it).
std::uint32_t InnerCapitalsOf(const Ranking& ranking, int scheme) {
    for (const SchemeRank& r : ranking.ranked)
        if (r.scheme == scheme) return r.innerCapitals;
    return 0;
}

// A scheme gives way to the reading that completes it: the two agree on every
// byte the scheme gives a letter, so the completion is taken without a look at
// the rest of the text, and a letter its tables lack comes out wherever it stands.
int Completed(int reading) {
    const int scheme = READINGS[reading].scheme;
    for (int r = 0; r < READING_COUNT && scheme; ++r)
        if (READINGS[r].completes == scheme) return r;
    return reading;
}

int OrderedReading(const Verdicts& v) { return ReadingOfScheme(v.ordered.scheme); }

// The outcome of repairing by `reading`.
RepairOutcome ReadBy(const Verdicts& v, int reading) { return {Refusal::None, reading, v.transfer}; }

bool MethodAlone(Verdicts& v) { return v.method != Method::Decision; }
RepairOutcome MethodAloneTakes(const Verdicts& v) {
    if (v.method == Method::Ordered)
        return v.ordered.refusal != Refusal::None ? RepairOutcome{v.ordered.refusal, -1, v.transfer}
                                                  : ReadBy(v, OrderedReading(v));
    return v.ranked.refusal != Refusal::None ? RepairOutcome{Told(v.ranked.refusal, v.text), -1, v.transfer}
                                             : ReadBy(v, Completed(v.ranked.reading));
}

bool RankingDecides(Verdicts& v) { return v.ordered.refusal != Refusal::None && v.ranked.refusal == Refusal::None; }
RepairOutcome RankedTakes(const Verdicts& v) { return ReadBy(v, Completed(v.ranked.reading)); }

bool BothRefuse(Verdicts& v) { return v.ordered.refusal != Refusal::None; }
RepairOutcome RefusalTakes(const Verdicts& v) { return {Told(v.ordered.refusal, v.text), -1, v.transfer}; }

bool RankingKeeps(Verdicts& v) {
    if (v.ordered.scheme == SCHEME_UNCHANGED) return false;
    const Sample& s = v.cut;
    return v.ranked.reading == READING_UNCHANGED || SchemeLeavesLatin(v.ordered.scheme, v.form.bytes + s.start, s.length);
}
RepairOutcome UnchangedTakes(const Verdicts& v) { return ReadBy(v, READING_UNCHANGED); }

// Capitals inside words (показываетсЯ, слоЮв) in a text that looks garbled,
// which MacCyrillic's reading of it has none of.
bool MacCapitalsInsideWords(const Verdicts& v) {
    const Ranking& schemes = v.trace.schemes;
    return v.garbled && InnerCapitalsOf(schemes, SCHEME_UNCHANGED) > 0 &&
           InnerCapitalsOf(schemes, MacPartnerOf(SCHEME_UNCHANGED)) == 0;
}

bool RankingOverrules(Verdicts& v) {
    if (v.ranked.refusal != Refusal::None || v.ranked.reading == OrderedReading(v)) return false;
    // The two results, scored alike.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[v.stretch.count + 1]);
    const std::int32_t orderedScore = SchemeRepairScore(v.ordered.scheme, v.stretch, buffer.get());
    const std::int32_t rankedScore = v.ranked.reading < SCHEME_COUNT
                                         ? SchemeRepairScore(READINGS[v.ranked.reading].scheme, v.stretch, buffer.get())
                                         : WithoutWords(v.trace.readings[v.ranked.reading].rank);
    // MacCyrillic twins differ in capitals only, which the ranking weighs the better.
    const int rankedScheme = READINGS[v.ranked.reading].scheme;
    // Not the unchanged text and its twin, since a right text keeps its
    // quotes; unless the text shows what MacCyrillic capitals read as
    // Windows-1251 leave.
    const bool twins =
        rankedScheme != SCHEME_UNCHANGED &&
        (v.ordered.scheme != SCHEME_UNCHANGED
             ? MacPartnerOf(v.ordered.scheme) == rankedScheme || MacPartnerOf(rankedScheme) == v.ordered.scheme
             : MacPartnerOf(SCHEME_UNCHANGED) == rankedScheme &&
                   (MacCapitalsInsideWords(v) || ShowsMacCapitals(v.text.tokens, v.text.count)));
    return twins || rankedScore - orderedScore >= OVERRULE_LEAD;
}

// Both detectors leave a text whose small letters are right, but whose
// capitals inside words and signs before small letters are what MacCyrillic
// capitals shown as Windows-1251 leave, and which the MacCyrillic reading has
// none of: the ranking weighs scheme 14 by the capitals its tables lack,
// which its completion reads.
bool MacCapitals(Verdicts& v) {
    if (v.ordered.scheme != SCHEME_UNCHANGED || v.ranked.refusal != Refusal::None ||
        v.ranked.reading != READING_UNCHANGED || !MacCapitalsInsideWords(v) ||
        !ShowsMacCapitals(v.text.tokens, v.text.count))
        return false;
    for (const SchemeRank& r : v.trace.schemes.ranked)
        if (r.scheme == MacPartnerOf(SCHEME_UNCHANGED)) return LettersLikeRussian(r);
    return false;
}
RepairOutcome MacTakes(const Verdicts& v) { return ReadBy(v, Completed(ReadingOfScheme(MacPartnerOf(SCHEME_UNCHANGED)))); }

bool OrderedStands(Verdicts&) { return true; }
RepairOutcome OrderedTakes(const Verdicts& v) { return ReadBy(v, Completed(OrderedReading(v))); }

// A text kept as it is or refused may still hold UTF-8 punctuation shown
// through a code page (вЂ™ for ’): then the punctuation reading that finds the
// most such sequences in the window is taken. So it is where the ordered
// search took a scheme that the ranking does not take, and where those
// sequences are all the text has above U+007F: a scheme makes nonsense of them
// (вАЬ for вЂњ, Рют for вЂ”). The Decode command's own search reads no punctuation.
bool PunctuationOnly(Verdicts& v) {
    if (v.method == Method::Ordered) return false;
    const RepairOutcome& o = v.outcome;
    RepairTrace& t = v.trace;
    const bool rankingKeeps = t.rankedRefusal != Refusal::None || t.rankedReading == READING_UNCHANGED;
    const bool kept = o.refusal != Refusal::None || o.reading == READING_UNCHANGED ||
                      (READINGS[o.reading].scheme != 0 && rankingKeeps);
    std::size_t high = 0;
    for (std::size_t i = 0; i < v.text.count; ++i) high += v.text.tokens[i] >= 0x80;
    std::size_t shown = 0;
    for (int r = 0; r < READING_COUNT; ++r) {
        if (!READINGS[r].punctuation) continue;
        ReadingScore& score = t.readings[r];
        const Punctuation found = PunctuationFound(r, v.text.tokens, v.text.count);
        score.sequences = found.sequences;
        score.held = score.eligible = found.sequences > 0;
        if (score.eligible && (v.punctuation < 0 || found.sequences > t.readings[v.punctuation].sequences)) {
            v.punctuation = r;
            shown = found.shown;
        }
    }
    return v.punctuation >= 0 && (kept || shown == high);
}
RepairOutcome PunctuationTakes(const Verdicts& v) { return ReadBy(v, v.punctuation); }

struct DecisionRule {
    DecisionStep step;
    RuleText text;
    // Tried in order: the first that applies takes the outcome; a rule `over`
    // the outcome is tried on whatever the others took.
    bool (*applies)(Verdicts&);
    RepairOutcome (*takes)(const Verdicts&);
    bool over;
};

constexpr DecisionRule DECISION_RULES[] = {
    {DecisionStep::MethodAlone, {"method-alone", "the method named one detector alone"}, MethodAlone, MethodAloneTakes, false},
    {DecisionStep::RankingDecides,
     {"ranking-decides", "the ordered search refused, and the ranking found a reading"},
     RankingDecides, RankedTakes, false},
    {DecisionStep::Refused, {"refused", "both refused"}, BothRefuse, RefusalTakes, false},
    {DecisionStep::RankingKeeps,
     {"ranking-keeps", "the ordered search would change a text that the ranking keeps"},
     RankingKeeps, UnchangedTakes, false},
    {DecisionStep::RankingOverrules,
     {"ranking-overrules", "the ordered search's result does not read as Russian, and another reading clearly does"},
     RankingOverrules, RankedTakes, false},
    {DecisionStep::MacCapitals,
     {"mac-capitals", "both left the text, but it shows MacCyrillic capitals read as Windows-1251, which that reading has none of"},
     MacCapitals, MacTakes, false},
    {DecisionStep::OrderedSearch, {"ordered-search", "the ordered search's result stands"}, OrderedStands, OrderedTakes, false},
    {DecisionStep::PunctuationOnly,
     {"punctuation-only", "nothing else to repair, but UTF-8 punctuation shown through a code page"},
     PunctuationOnly, PunctuationTakes, true},
};

RepairOutcome Arbitrate(Verdicts& v) {
    bool taken = false;
    for (const DecisionRule& rule : DECISION_RULES) {
        if (taken != rule.over || !rule.applies(v)) continue;
        v.outcome = rule.takes(v);
        v.trace.step = rule.step;
        taken = true;
    }
    return v.outcome;
}

}  // namespace

const RuleText& RuleOf(DecisionStep step) {
    for (const DecisionRule& rule : DECISION_RULES)
        if (rule.step == step) return rule.text;
    return DECISION_RULES[0].text;
}

namespace {

// A letter above U+007F, of the scripts garbled Russian shows as: Latin,
// Greek, Cyrillic.
constexpr bool IsEvidence(Token t) { return IsAccentedLatin(t) || IsGreek(t) || IsCyrillic(t); }

constexpr bool IsHighHexDigit(Token t) { return (t >= '8' && t <= '9') || (t >= 'A' && t <= 'F') || (t >= 'a' && t <= 'f'); }


}  // namespace

void DecisionWindow::Restart() {
    count = 0;
    skipped = 0;
    started = false;
    evidence = 0;
    afterEquals = false;
    sevenBit = SevenBitSigns{};
    signsCounted = 0;
    reader = TokenReader{};
}

bool DecisionWindow::Feed(const unsigned char* utf8, std::size_t length) {
    Token read[WINDOW_PIECE + 8];
    for (std::size_t at = 0; at < length && !Full(); at += WINDOW_PIECE)
        Take(read, reader.Read(utf8 + at, length - at < WINDOW_PIECE ? length - at : WINDOW_PIECE, read));
    return Full();
}

bool DecisionWindow::Take(const Token* read, std::size_t n) {
    std::size_t i = 0;
    while (i < n && !Full()) {
        if (!started && IsPlain(read[i])) {
            if (count == 1) ++skipped;
            sevenBit.Take(read[i]);
            tokens[0] = read[i++];
            count = 1;
            signsCounted = 1;
            continue;
        }
        started = true;
        // Counted in locals while the window fills: the stores to its tokens
        // could otherwise be taken to change them.
        std::size_t taken = count;
        std::uint32_t letters = evidence;
        bool equals = afterEquals;
        const std::size_t end = i + (n - i < WINDOW_TOKENS - taken ? n - i : WINDOW_TOKENS - taken);
        if (fillOnly && letters >= WINDOW_EVIDENCE) {
            taken += end - i;
            i = end;
        }
        for (; i < end; ++i) {
            const Token t = read[i];
            letters += IsEvidence(t) || (equals && IsHighHexDigit(t));
            equals = t == '=';
            tokens[taken++] = t;
        }
        count = taken;
        evidence = letters;
        afterEquals = equals;
        if (Full() && evidence < WINDOW_EVIDENCE) {
            // Next to nothing to decide on: start again from here, the
            // signs of the tokens let go counted first.
            Signs();
            skipped += count - 1;
            tokens[0] = read[i - 1];
            count = 1;
            signsCounted = 1;
            started = false;
            evidence = 0;
        }
    }
    return Full();
}

const SevenBitSigns& DecisionWindow::Signs() {
    // On a copy of their own, which the stores could otherwise be taken to change.
    SevenBitSigns signs = sevenBit;
    for (std::size_t k = signsCounted; k < count && signs.seen < SEVEN_BIT_REACH; ++k) signs.Take(tokens[k]);
    sevenBit = signs;
    signsCounted = count;
    return sevenBit;
}

namespace {

// What the text shows beside the readings: a sign of garbling, or Latin words
// with nothing above U+007F but their accents and punctuation.
struct Signs {
    bool garbled = true;
    bool latin = false;
};

constexpr bool AnyToken(Token) { return true; }
constexpr bool WordToken(Token t) { return FromEncodedWord(t); }
constexpr bool RestToken(Token t) { return !FromEncodedWord(t); }

bool Holds(const Text& text, bool (*test)(Token)) {
    for (std::size_t i = 0; i < text.count; ++i)
        if (test(text.tokens[i])) return true;
    return false;
}

// The tokens that pass `keep`, unmarked; each stretch of others between them
// stands as one space.
Text Part(const Text& text, bool (*keep)(Token)) {
    Text part;
    part.own.reset(new Token[text.count + 1]);
    Token* out = part.own.get();
    part.tokens = out;
    bool apart = false;
    for (std::size_t i = 0; i < text.count; ++i) {
        const Token t = text.tokens[i];
        if (!keep(t)) {
            apart = part.count > 0;
            continue;
        }
        if (apart) out[part.count++] = ' ';
        apart = false;
        out[part.count++] = WithoutMark(t);
    }
    return part;
}

// The decision on a text whose transfer encodings are undone.
RepairOutcome DecideOn(const Text& text, bool atEnd, Method method, std::uint8_t transfer, const SevenBitSigns& sevenBit,
                       RepairTrace& t, Signs& signs) {
    t = RepairTrace{};
    t.rankedReading = -1;
    for (ReadingScore& r : t.readings) r.sameAs = -1;

    t.transfer = transfer;
    SchemeForm form;
    FormForSchemes(text, atEnd, form);
    const Sample cut = CutSample(form.bytes, form.length);
    signs.garbled = method == Method::Ordered || LooksGarbled(text.tokens, text.count, sevenBit) ||
                    !ReadsAsItStands(form, cut);
    signs.latin = method != Method::Ordered && LatinWithPunctuation(text.tokens, text.count, sevenBit);

    const bool schemesApply = method == Method::Ordered || Cp1251Holds(text);
    const Stretch stretch = StretchOf(text.tokens, text.count, atEnd);
    Verdicts v{method, text, form, cut, stretch, transfer, {Refusal::TooFewLetters, 0}, {}, t, signs.garbled};
    if (method != Method::Ranked && schemesApply) {
        v.ordered = ChooseScheme(form.bytes, form.length, cut, &t.orderedTrace);
        t.orderedRan = true;
        t.ordered = v.ordered;
        t.orderedSample = cut;
    }
    // The Decode command's own search is not ranked at all.
    if (method != Method::Ordered) {
        v.ranked = RankReadings(stretch, form, cut, schemesApply, t);
        t.rankedReading = v.ranked.reading;
        t.rankedRefusal = v.ranked.refusal;
    }
    return Arbitrate(v);
}

// The window's decision: what encoded-words gave is already text in their
// declared charset, so the rest is decided without it, and the words on their
// own, so that their reading repairs them only where that charset is plainly
// wrong. With nothing else to decide on (a Subject line alone), the words are
// the text.
RepairOutcome DecideWindow(DecisionWindow& window, bool textEnds, Method method, RepairTrace& t, Signs& signs) {
    // A full window holds only the start of the text, however it ends.
    const bool atEnd = textEnds && !window.Full();

    // The ordered search alone undoes escapes as the Decode command does; the
    // decision only in a text that is quoted-printable, so that correct text
    // with an "=Ac" in it is never harmed.
    const std::uint8_t transfer =
        method == Method::Ordered ? std::uint8_t{TRANSFER_HIGH_ESCAPES} : FindTransfers(window.tokens, window.count);
    const Text text = Transferred(window, atEnd, transfer);
    const SevenBitSigns& sevenBit = window.Signs();
    if (!Holds(text, WordToken)) return DecideOn(text, atEnd, method, transfer, sevenBit, t, signs);

    const Text rest = Part(text, RestToken);
    if (Holds(rest, IsEvidence)) {
        RepairOutcome outcome = DecideOn(rest, atEnd, method, transfer, sevenBit, t, signs);
        if (outcome.refusal == Refusal::None) {
            const auto wordTrace = std::make_unique<RepairTrace>();
            Signs wordSigns;
            const RepairOutcome words =
                DecideOn(Part(text, WordToken), atEnd, method, transfer, sevenBit, *wordTrace, wordSigns);
            if (words.refusal == Refusal::None) outcome.wordReading = words.reading;
            return outcome;
        }
    }
    RepairOutcome outcome = DecideOn(Part(text, AnyToken), atEnd, method, transfer, sevenBit, t, signs);
    if (outcome.refusal == Refusal::None) outcome.wordReading = outcome.reading;
    return outcome;
}

}  // namespace

// The decision and the ranking keep a text with no sign of garbling: one they
// leave as it is, refuse, or would recode for its punctuation alone. The
// ordered search alone refuses as the Decode command does.
RepairOutcome Decide(DecisionWindow& window, bool textEnds, Method method, RepairTrace* trace) {
    RepairTrace local;
    Signs signs;
    const RepairOutcome o = DecideWindow(window, textEnds, method, trace ? *trace : local, signs);
    if (method == Method::Ordered || o.transfer != 0) return o;
    const bool keep = o.refusal == Refusal::None ? o.reading == READING_UNCHANGED || (!signs.garbled && signs.latin)
                                                 : !signs.garbled;
    return keep ? RepairOutcome{Refusal::None, READING_UNCHANGED, 0, true} : o;
}

RepairOutcome DecideText(const unsigned char* utf8, std::size_t length, bool atEnd, Method method, RepairTrace* trace) {
    std::unique_ptr<DecisionWindow> window(new DecisionWindow);
    window->Feed(utf8, length);
    return Decide(*window, atEnd, method, trace);
}

}  // namespace cyr
