#include "reading_rank.h"

#include <cstring>
#include <memory>

#include "cp1251_utf8.h"
#include "garbling.h"
#include "letters.h"
#include "reading_pass.h"

namespace cyr {

namespace {

// The readings beyond the schemes are ranked on a stretch from the first
// character above U+007F, of at most this many tokens, or this many above
// U+007F: enough for 128 letters of a reading that takes four characters a letter.
constexpr std::size_t STRETCH_TOKENS = 2048;
constexpr std::size_t STRETCH_HIGH = 4 * SAMPLE_HIGH_BIT_LIMIT + SAMPLE_HIGH_BIT_LIMIT / 2;
// A reading beyond the schemes must lead the schemes' choice by this much (in
// quarter bits) to be taken, and more when that choice leaves the text as it is.
constexpr std::int32_t READING_LEAD = REQUIRED_LEAD;
// A UTF-8 reading may find at most one sequence in this many broken (a byte
// lost on the way, shown as a question mark).
constexpr std::uint32_t BROKEN_SHARE = 16;
// A whole text of at most this many letters above U+007F (a file name, a
// word) has too few to read better than random letters; its reading is taken
// where no other reading reads at all and it makes a Cyrillic letter of every
// one of them.
constexpr std::uint32_t SHORT_TEXT_LETTERS = 16;
constexpr std::uint32_t LOST_PER_C1_END = 3;
constexpr std::uint32_t LOST_SHARE = 64;
constexpr std::uint32_t C1_BYTES = 32;


// Punctuation that Russian text uses: quotes, dashes, the ellipsis, №, the
// no-break space and the bullet.
constexpr bool IsRussianPunctuation(Token t) {
    switch (t) {
        case 0x00A0: case 0x00AB: case 0x00BB: case 0x00B7: case 0x2013: case 0x2014: case 0x2018:
        case 0x2019: case 0x201A: case 0x201C: case 0x201D: case 0x201E: case 0x2022: case 0x2026: case 0x2116:
            return true;
        default:
            return false;
    }
}

// The same for scoring a repair, which is a text of its own: its Russian
// letters as they are, its punctuation as separators, and any other character
// (what a wrong reading makes of stray bytes) as no letter.
unsigned char ScoredForm(Token t) {
    if (IsRawByte(t) || t < 0x80 || IsRussianPunctuation(t)) return IsRawByte(t) ? ' ' : t < 0x80 ? static_cast<unsigned char>(t) : ' ';
    const int b = Cp1251Byte(t);
    if (b < 0 || CP1251_TO_CP866[b & 0x7F] == NO_LETTER) return NO_LETTER;
    return static_cast<unsigned char>(b);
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
        scripts.Take(IsRussianLetterByte(b), IsAsciiLetter(b));
    }
    return scripts;
}


}  // namespace

Stretch StretchOf(const Token* text, std::size_t count, bool atEnd, std::size_t most) {
    std::size_t first = 0;
    while (first < count && text[first] < 0x80) ++first;
    const Token* tokens = text + first;
    const std::size_t reach = most < STRETCH_TOKENS ? most : STRETCH_TOKENS;
    std::size_t n = 0, high = 0;
    while (first + n < count && n < reach && high < STRETCH_HIGH) high += tokens[n++] >= 0x80;
    return {tokens, n, atEnd && first + n == count};
}

bool SchemeLeavesLatin(int scheme, const unsigned char* sample, std::size_t length) {
    return LatinLeft(CountScripts(sample, length, scheme));
}

namespace {

// The sample of what a repair makes of the stretch, in its scored form, from
// its first letter (stray characters before it say nothing); false when there
// is none to score.
bool OutputSample(const unsigned char* output, std::size_t length, const unsigned char*& sample,
                  std::uint32_t& sampleLength) {
    std::size_t from = 0;
    while (from < length && (output[from] < 0x80 || output[from] == NO_LETTER)) ++from;
    if (from > 0) --from;
    Sample s;
    if (PrepareSample(output + from, length - from, s, false) != Refusal::None) return false;
    sample = output + from + s.start;
    sampleLength = static_cast<std::uint32_t>(s.length);
    return true;
}

// That sample scored.
bool ScoreOutput(const unsigned char* output, std::size_t length, bool keptAsItIs, SchemeRank& rank) {
    const unsigned char* sample = nullptr;
    std::uint32_t sampleLength = 0;
    if (!OutputSample(output, length, sample, sampleLength)) return false;
    rank = ScoreStretch(sample, sampleLength, keptAsItIs);
    return true;
}

// After reading token `at`: whether the view lacked it and it says nothing of
// the view (an emoji, a Latin word's accent), so that it passes through and is
// scored as a separator; counts what the view lacked so far.
bool PassedThrough(ReadingState& state, const Stretch& stretch, std::size_t at) {
    ReadingPass& pass = state.passes[0];
    if (pass.foreign == 0) return false;
    pass.foreign = 0;
    return ForeignExcused(stretch.tokens, stretch.count, at);
}

}  // namespace

std::int32_t SchemeRepairScore(int scheme, const Stretch& stretch, unsigned char* buffer) {
    ReadingState state;
    StartReading(state, ReadingOfScheme(scheme));
    std::size_t length = 0;
    Token out[PASS_OUTPUT_MAX];
    for (std::size_t i = 0; i < stretch.count; ++i) {
        ReadToken(state, stretch.tokens[i], out);  // one token each: an 8-bit pass
        buffer[length++] = PassedThrough(state, stretch, i) ? ' ' : ScoredForm(out[0]);
    }
    if (stretch.whole) buffer[length++] = 0;
    SchemeRank rank;
    return ScoreOutput(buffer, length, scheme == SCHEME_UNCHANGED, rank) ? WithoutWords(rank) : NO_SCORE;
}

namespace {

// Reads the stretch through one reading beyond the schemes and scores it;
// `output` receives the scored form of what it reads (room for a byte a token
// and one more: a reading never gives more tokens than it takes).
void ScoreReading(int reading, const Stretch& stretch, unsigned char* output, std::size_t& outputLength,
                  ReadingScore& score) {
    score = ReadingScore{};
    score.sameAs = -1;
    outputLength = 0;
    const Reading& r = READINGS[reading];
    ReadingState state;
    StartReading(state, reading);
    state.letters.guess = true;
    Token out[PASS_OUTPUT_MAX];
    bool changed = false;
    Scripts scripts;
    auto put = [&](const Token* t, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) {
            scripts.Take(IsRussianLetter(t[k]), IsLatinLetter(t[k]));
            output[outputLength++] = ScoredForm(t[k]);
        }
    };
    // A view that does not show a character of the stretch does not apply,
    // unless the character says nothing of the view.
    for (std::size_t i = 0; i < stretch.count; ++i) {
        const std::size_t n = ReadToken(state, stretch.tokens[i], out);
        if (state.passes[0].foreign) {
            if (!PassedThrough(state, stretch, i)) return;
            // What was held back before it; a reading that holds a word may hold it too.
            if (n == 0) continue;
            put(out, n - 1);
            scripts.Take(false, false);
            output[outputLength++] = ' ';
            continue;
        }
        changed = changed || n != 1 || out[0] != stretch.tokens[i];
        put(out, n);
    }
    score.held = true;
    put(out, FinishReading(state, out));
    score.cyrillic = scripts.cyrillic;
    score.mixedWords = scripts.mixedWords;
    if (stretch.whole) output[outputLength++] = 0;
    std::uint32_t c1Ends = 0;
    for (int p = 0; p < state.passCount; ++p) {
        score.sequences += state.passes[p].sequences;
        score.broken += state.passes[p].broken;
        score.lost += state.passes[p].lost;
        c1Ends += state.passes[p].c1Ends;
    }
    // A view that loses a few of the bytes 0x80..0x9F shows the others: where
    // the letters read through them are far fewer than those lost, the
    // letters were lost to a view that loses them all.
    const bool fewLost = LostByteCount(r.view) == C1_BYTES || score.lost <= LOST_PER_C1_END * c1Ends;
    const bool utf8Intact = r.encoding != CodePage::Utf8 ||
                            (score.sequences > 0 && BROKEN_SHARE * score.broken <= score.sequences && fewLost);
    // Only a reading that may be taken is scored, the costly part.
    if (!changed || !utf8Intact || LatinLeft(scripts)) return;
    score.eligible = ScoreOutput(output, outputLength, false, score.rank) && LettersLikeRussian(score.rank);
}

// What the ranking's rules weigh: the best reading beyond the schemes against
// the schemes' choice and the best other reading, all scored alike.
struct Contest {
    const ReadingScore& best;
    std::int32_t base, other, schemeScore, rivalScore;
    RankingResult schemes;  // the schemes' choice
    std::uint32_t high;     // characters above U+007F in the stretch
    bool whole;             // the stretch is the whole text
    bool rival;             // another reading beyond the schemes is in the running
    bool twins;             // the best and its rival were a reading and its lossy twin
};

// Ahead of the schemes' choice and of every other reading.
bool Leads(const Contest& c) {
    const std::int32_t needed = c.schemes.reading == READING_UNCHANGED ? UNCHANGED_TOLERANCE : READING_LEAD;
    const bool beatsSchemes = c.schemes.refusal != Refusal::None || c.base - c.schemeScore >= needed;
    const bool leadsReadings = !c.rival || c.base - c.rivalScore >= READING_LEAD;
    return beatsSchemes && leadsReadings;
}

// Better than random letters, or further ahead of every other reading than it falls short.
bool ReadsBetter(const Contest& c) { return c.best.rank.score > 0 || (c.other != NO_SCORE && 2 * c.base - c.other > 0); }

// A short text that only this reading reads.
bool ShortAlone(const Contest& c) {
    return c.other == NO_SCORE && c.whole && c.high <= SHORT_TEXT_LETTERS && c.best.cyrillic == c.high &&
           c.best.mixedWords == 0;
}

bool ShortTextRule(const Contest& c) { return !ReadsBetter(c) && ShortAlone(c) && Leads(c); }
bool LossyTwinRule(const Contest& c) { return c.twins && ReadsBetter(c) && Leads(c); }
bool ReadingLeadsRule(const Contest& c) { return ReadsBetter(c) && Leads(c); }
bool SchemesStandRule(const Contest& c) { return c.schemes.refusal == Refusal::None; }
bool RefusedRule(const Contest&) { return true; }

struct RankingRule {
    RankingStep step;
    RuleText text;
    bool (*applies)(const Contest&);  // tried in order: the first that applies chooses
    bool takesReading;                // the best reading beyond the schemes, else the schemes' choice
};

constexpr RankingRule RANKING_RULES[] = {
    {RankingStep::ShortText,
     {"short-text", "a text too short to read better than random letters, which only this reading makes Cyrillic"},
     ShortTextRule, true},
    {RankingStep::LossyTwin,
     {"lossy-twin", "of a reading and its twin that lost bytes, the one the lost letters call for, clearly ahead"},
     LossyTwinRule, true},
    {RankingStep::ReadingLeads,
     {"reading-leads", "a reading beyond the schemes reads clearly better than the schemes' choice and every other"},
     ReadingLeadsRule, true},
    {RankingStep::SchemesStand, {"schemes-stand", "no reading beyond the schemes reads clearly better than their choice"},
     SchemesStandRule, false},
    {RankingStep::Refused, {"refused", "nothing reads as Russian"}, RefusedRule, false},
};

}  // namespace

const RuleText& RuleOf(RankingStep step) {
    for (const RankingRule& rule : RANKING_RULES)
        if (rule.step == step) return rule.text;
    return RANKING_RULES[0].text;
}

RankingResult RankReadings(const Stretch& stretch, const SchemeForm& form, const Sample& cut, bool schemesApply,
                           RepairTrace& t) {
    RankingResult result;
    // The schemes' sample, prepared once for their ranking and the look at what their choice leaves.
    Sample s = cut;
    if (!schemesApply) {
        t.schemesOutcome = {Refusal::TooFewLetters, 0};
    } else if (const Refusal front = PrepareCut(form.bytes, form.length, s, false); front != Refusal::None) {
        t.schemesOutcome = {front, 0};
    } else {
        t.schemesOutcome = ChooseSchemeRanked(form.bytes, s, &t.schemes);
    }
    t.schemesRanked = t.schemesOutcome.refusal != Refusal::TooFewLetters && t.schemesOutcome.refusal != Refusal::EmptyText;
    if (t.schemesOutcome.refusal == Refusal::None) {
        t.schemeLatin = t.schemesOutcome.scheme != SCHEME_UNCHANGED &&
                        SchemeLeavesLatin(t.schemesOutcome.scheme, form.bytes + s.start, s.length);
        if (!t.schemeLatin) {
            result.reading = ReadingOfScheme(t.schemesOutcome.scheme);
            result.refusal = Refusal::None;
        }
    } else if (schemesApply) {
        result.refusal = t.schemesOutcome.refusal;  // the front's own refusal too: an empty text, too few letters
    }

    const std::size_t room = stretch.count + 1;
    std::unique_ptr<unsigned char[]> outputs[READING_COUNT];
    std::size_t lengths[READING_COUNT] = {};
    int best = -1, rival = -1;
    for (int r = ReadingOfScheme(SCHEME_COUNT) + 1; r < READING_COUNT; ++r) {
        // Where the schemes apply, those completing one are weighed only in its place.
        if (READINGS[r].completes && schemesApply) continue;
        if (READINGS[r].punctuation) continue;  // not a reading of Russian letters: weighed by the decision alone
        outputs[r].reset(new unsigned char[room]);
        ReadingScore& score = t.readings[r];
        ScoreReading(r, stretch, outputs[r].get(), lengths[r], score);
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
    if (best < 0) {
        t.rankingStep = result.refusal == Refusal::None ? RankingStep::SchemesStand : RankingStep::Refused;
        return result;
    }
    // A reading and its lossy twin are no rivals: the lossy one is taken
    // where letters that lost a byte are a real share of what it read (one in
    // LOST_SHARE or more), else the one that expects no loss.
    auto lossyTwins = [](int a, int b) {
        const Reading &x = READINGS[a], &y = READINGS[b];
        return x.lossy != y.lossy && x.view == y.view && x.encoding == y.encoding && x.passes == y.passes;
    };
    const bool twins = rival >= 0 && lossyTwins(best, rival);
    if (twins) {
        const int lossy = READINGS[best].lossy ? best : rival;
        const ReadingScore& l = t.readings[lossy];
        best = LOST_SHARE * l.lost >= l.sequences + l.lost ? lossy : (lossy == best ? rival : best);
        rival = -1;
    }
    // The best of them against the best other reading, scheme or not, all
    // scored alike.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[room]);
    const std::int32_t base = WithoutWords(t.readings[best].rank);
    const std::int32_t schemeScore =
        t.schemesRanked ? SchemeRepairScore(result.reading >= 0 ? READINGS[result.reading].scheme : t.schemes.ranked[0].scheme,
                                            stretch, buffer.get())
                        : NO_SCORE;
    const std::int32_t rivalScore = rival >= 0 ? WithoutWords(t.readings[rival].rank) : NO_SCORE;
    const std::int32_t other = schemeScore > rivalScore ? schemeScore : rivalScore;
    std::uint32_t high = 0;
    for (std::size_t i = 0; i < stretch.count; ++i) high += stretch.tokens[i] >= 0x80;
    const Contest c{t.readings[best], base, other, schemeScore, rivalScore, result, high, stretch.whole, rival >= 0, twins};
    for (const RankingRule& rule : RANKING_RULES) {
        if (!rule.applies(c)) continue;
        t.rankingStep = rule.step;
        if (rule.takesReading) result = {best, Refusal::None};
        break;
    }
    return result;
}

}  // namespace cyr

namespace cyr {

void PrepareReading(int reading, PreparedReading& prepared) {
    prepared.reading = reading;
    ReadingState state;
    StartReading(state, reading);
    const ReadingPass& pass = state.passes[0];
    prepared.lookUp = state.passCount == 1 && pass.encoding != CodePage::Utf8 && !pass.lossy && !pass.punctuation;
    prepared.byteByByte = !prepared.lookUp && ReadsByteByByte(state);
    if (prepared.byteByByte) {
        for (Token t = 0; t < LOOKED_UP_END; ++t) {
            const int alone = ByteBehind(pass, t, false);
            prepared.behind[t] = alone == ByteBehind(pass, t, true) ? static_cast<std::int16_t>(alone) : BEHIND_VARIES;
        }
    }
    if (!prepared.lookUp) return;
    // One token in, one out, whatever came before: an 8-bit pass holds nothing back.
    for (Token t = 0; t < LOOKED_UP_END; ++t) {
        Token out[PASS_OUTPUT_MAX];
        const std::uint32_t foreign = state.passes[0].foreign;
        ReadToken(state, t, out);
        prepared.scored[t] = ScoredForm(out[0]);
        prepared.foreign[t] = state.passes[0].foreign != foreign;
    }
}

bool ReadsAsRussian(const PreparedReading& prepared, const Stretch& stretch) {
    const int reading = prepared.reading;
    ReadingState state;
    StartReading(state, reading);
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[PASS_OUTPUT_MAX * stretch.count + PASS_OUTPUT_MAX + 1]);
    std::size_t length = 0;
    Token out[PASS_OUTPUT_MAX];
    // A view that does not show the text does not read it, nor a UTF-8
    // reading that finds no UTF-8 in it, however Russian what they leave as
    // it is: the first character the view lacks settles it.
    auto viewLacks = [&] {
        for (int p = 0; p < state.passCount; ++p)
            if (state.passes[p].foreign) return true;
        return false;
    };
    // Read into locals: a store to the buffer could otherwise be taken to change them.
    const Token* const tokens = stretch.tokens;
    const std::size_t count = stretch.count;
    const bool lookUp = prepared.lookUp, byteByByte = prepared.byteByByte;
    unsigned char* const scored = buffer.get();
    for (std::size_t i = 0; i < count; ++i) {
        const Token t = tokens[i];
        if (lookUp && t < LOOKED_UP_END) {
            if (prepared.foreign[t]) return false;
            scored[length++] = prepared.scored[t];
            continue;
        }
        std::size_t n = 0;
        const int behind = byteByByte && t < LOOKED_UP_END ? prepared.behind[t] : BEHIND_VARIES;
        if (behind != BEHIND_VARIES) {
            if (behind < 0) return false;
            n = ReadBehind(state, t, behind, out);
        } else {
            n = ReadToken(state, t, out);
            if (viewLacks()) return false;
        }
        for (std::size_t k = 0; k < n; ++k) scored[length++] = ScoredForm(out[k]);
    }
    const std::size_t n = FinishReading(state, out);
    for (std::size_t k = 0; k < n; ++k) buffer[length++] = ScoredForm(out[k]);
    if (viewLacks()) return false;
    for (int p = 0; p < state.passCount; ++p) {
        const ReadingPass& pass = state.passes[p];
        if (pass.encoding == CodePage::Utf8 && (pass.sequences == 0 || BROKEN_SHARE * pass.broken > pass.sequences))
            return false;
    }
    if (stretch.whole) buffer[length++] = 0;
    const unsigned char* sample = nullptr;
    std::uint32_t sampleLength = 0;
    return OutputSample(buffer.get(), length, sample, sampleLength) &&
           StretchReadsAsRussian(sample, sampleLength, reading == READING_UNCHANGED);
}

}  // namespace cyr
