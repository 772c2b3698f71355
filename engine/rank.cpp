#include "rank.h"

#include <array>

#include "language_model.h"
#include "letters.h"

namespace cyr {

namespace {

// Weights of the score, in quarter bits, tuned on aptitude-doc-ru and
// manpages-ru (the accuracy benchmark reads gimp-help-ru). A symbol drawn at
// random costs log2(33), about five bits, so each event of the letter model
// earns BASELINE, a little more than that, less its cost; each letter the
// word lists credit earns a little more. A byte that gives no letter costs a
// small penalty, and a larger one inside a word, where garbled capitals leave
// it. Unchanged text keeps its own dashes, quotes and № there, so under scheme
// 4 that costs less; under any other scheme it is a byte the scheme cannot make
// a letter of. A capital right after a small letter costs one too, and one
// right after another capital a little: words in capitals are rare.
constexpr std::int32_t BASELINE = 4 * 6;
constexpr std::int32_t WORD_LETTER = 1;
constexpr std::int32_t NO_LETTER_PENALTY = 4 * 2;
constexpr std::int32_t ATTACHED_PENALTY = 4 * 14;
constexpr std::int32_t ATTACHED_PENALTY_UNCHANGED = 4 * 6;
constexpr std::int32_t INNER_CAPITAL_PENALTY = 4 * 8;
constexpr std::int32_t CAPITAL_RUN_PENALTY = 4;
// Only readings this close to the best are scored against the word lists.
constexpr std::int32_t WORD_LIST_WINDOW = 4 * 16;
// A reading whose events cost more than this on average, in quarter bits, is
// no Russian, however far ahead: 8 bits, an eighth of a random symbol's
// likelihood, leaves room for a short sample with a word the model never saw.
constexpr std::uint32_t MAX_MEAN_COST = 4 * 8;

// The letter model's symbol of each byte of a candidate.
constexpr std::array<unsigned char, 256> SYMBOLS = [] {
    std::array<unsigned char, 256> symbols{};
    for (int b = 0; b < 256; ++b)
        symbols[b] = static_cast<unsigned char>(b >= 0xA0 && b <= 0xAF   ? b - 0xA0
                                                : b >= 0xE0 && b <= 0xEF ? b - 0xE0 + 16
                                                                         : LM_BOUNDARY);
    return symbols;
}();


// Weighs every letter run of the candidate, its end included, and counts the
// NO_LETTER bytes inside words (next to a letter or to another NO_LETTER).
// The counts are kept in locals: a store to `r` could otherwise be taken to
// change the candidate's bytes.
void WeighLetters(const Candidate& c, SchemeRank& r) {
    const unsigned char* bytes = c.bytes;
    const std::uint32_t length = c.length;
    std::uint32_t attached = 0, cost = 0, events = 0;
    int a = LM_BOUNDARY, b = LM_BOUNDARY;
    for (std::uint32_t i = 0; i <= length; ++i) {
        const int symbol = i < length ? SYMBOLS[bytes[i]] : LM_BOUNDARY;
        if (i < length && bytes[i] == NO_LETTER &&
            ((i > 0 && IsHighBit(bytes[i - 1])) || (i + 1 < length && IsHighBit(bytes[i + 1]))))
            ++attached;
        if (symbol == LM_BOUNDARY && b == LM_BOUNDARY) continue;
        cost += TrigramCost(a, b, symbol);
        ++events;
        a = symbol == LM_BOUNDARY ? LM_BOUNDARY : b;
        b = symbol;
    }
    r.attached += attached;
    r.cost += cost;
    r.events += events;
}

// Counts the capitals right after a small letter and those right after another capital.
void CountCapitals(const unsigned char* sample, std::uint32_t length, int scheme, SchemeRank& r) {
    const ByteMap& map = SCHEME_MAPS[scheme];
    std::uint32_t inner = 0, runs = 0;
    for (std::uint32_t k = 1; k < length; ++k) {
        if (!IsHighBit(sample[k]) || !IsHighBit(sample[k - 1]) || !IsRussianCapitalByte(map[sample[k]])) continue;
        inner += IsRussianSmallByte(map[sample[k - 1]]);
        runs += IsRussianCapitalByte(map[sample[k - 1]]);
    }
    r.innerCapitals += inner;
    r.capitalRuns += runs;
}

// The score without the word lists, which are costly and only settle close calls.
SchemeRank RankOne(const unsigned char* sample, std::uint32_t length, int scheme, Candidate& candidate,
                   bool keptAsItIs) {
    SchemeRank r{scheme, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    BuildCandidate(sample, length, scheme, candidate);
    r.noLetters = candidate.noLetters;
    WeighLetters(candidate, r);
    CountCapitals(sample, length, scheme, r);
    r.score = BASELINE * static_cast<std::int32_t>(r.events) - 4 * static_cast<std::int32_t>(r.cost) -
              NO_LETTER_PENALTY * static_cast<std::int32_t>(r.noLetters) -
              (keptAsItIs ? ATTACHED_PENALTY_UNCHANGED : ATTACHED_PENALTY) *
                  static_cast<std::int32_t>(r.attached) -
              INNER_CAPITAL_PENALTY * static_cast<std::int32_t>(r.innerCapitals) -
              CAPITAL_RUN_PENALTY * static_cast<std::int32_t>(r.capitalRuns);
    return r;
}

// Ahead in the ranking: the higher score; on a tie scheme 4, then the lower number.
bool Ahead(const SchemeRank& x, const SchemeRank& y) {
    if (x.score != y.score) return x.score > y.score;
    if (x.scheme == SCHEME_UNCHANGED || y.scheme == SCHEME_UNCHANGED) return x.scheme == SCHEME_UNCHANGED;
    return x.scheme < y.scheme;
}

bool SameCandidate(const Candidate& a, const Candidate& b) {
    if (a.length != b.length) return false;
    for (std::uint32_t i = 0; i < a.length; ++i)
        if (a.bytes[i] != b.bytes[i]) return false;
    return true;
}

bool SameOutput(const unsigned char* sample, std::uint32_t length, int s, int t) {
    for (std::uint32_t k = 0; k < length; ++k)
        if (IsHighBit(sample[k]) && SCHEME_MAPS[s][sample[k]] != SCHEME_MAPS[t][sample[k]]) return false;
    return true;
}

// Step 1: every scheme scored by the letter model alone; returns the best score.
std::int32_t ScoreAll(const unsigned char* sample, std::uint32_t length, Candidate* candidates, SchemeRank* first) {
    std::int32_t best = 0;
    for (int s = 1; s <= SCHEME_COUNT; ++s) {
        first[s] = RankOne(sample, length, s, candidates[s], s == SCHEME_UNCHANGED);
        if (s == 1 || first[s].score > best) best = first[s].score;
    }
    return best;
}

// Step 2: the word lists settle close calls. A reading alone near the top and
// above zero keeps its verdict without them, and equal candidates score equally.
void WeighWords(std::int32_t best, Candidate* candidates, SchemeRank* first) {
    auto isClose = [&](int s) { return best - first[s].score <= WORD_LIST_WINDOW; };
    int close = 0;
    for (int s = 1; s <= SCHEME_COUNT; ++s) close += isClose(s);
    if (close <= 1 && best > 0) return;
    for (int s = 1; s <= SCHEME_COUNT; ++s) {
        if (!isClose(s)) continue;
        CloseCandidate(candidates[s]);
        int same = 1;
        while (same < s && !(isClose(same) && SameCandidate(candidates[same], candidates[s]))) ++same;
        first[s].wordScore = same < s ? first[same].wordScore : ScoreCandidate(candidates[s]).score;
    }
    // Added only now, so that closeness is judged on the letter model alone.
    for (int s = 1; s <= SCHEME_COUNT; ++s) first[s].score += WORD_LETTER * static_cast<std::int32_t>(first[s].wordScore);
}

// Step 3: the schemes in order, best first, each with its margin over the next.
void Order(const SchemeRank* first, SchemeRank* ranked) {
    for (int s = 1; s <= SCHEME_COUNT; ++s) {
        int at = s - 1;
        for (; at > 0 && Ahead(first[s], ranked[at - 1]); --at) ranked[at] = ranked[at - 1];
        ranked[at] = first[s];
    }
    for (int i = 0; i + 1 < SCHEME_COUNT; ++i) ranked[i].margin = ranked[i].score - ranked[i + 1].score;
}

// Step 4: the reading the verdict names. Scheme 4 when it is within the
// tolerance of the best; a MacCyrillic reading that is not clearly ahead of
// its twin gives way to it, as the Decode command's detector prefers the twin.
const SchemeRank* Choose(const Ranking& ranking) {
    const SchemeRank* chosen = &ranking.ranked[0];
    for (const SchemeRank& r : ranking.ranked)
        if (r.scheme == SCHEME_UNCHANGED && ranking.ranked[0].score - r.score <= UNCHANGED_TOLERANCE) chosen = &r;
    for (const SchemeRank& r : ranking.ranked)
        if (chosen->scheme != SCHEME_UNCHANGED && MacPartnerOf(r.scheme) == chosen->scheme &&
            chosen->score - r.score < REQUIRED_LEAD)
            chosen = &r;
    return chosen;
}

// Step 5: the rival, the best reading whose output differs from the chosen
// one's (its MacCyrillic twin aside), and the chosen reading's lead over it.
void FindRival(const unsigned char* sample, std::uint32_t length, const SchemeRank* chosen, Ranking& ranking) {
    for (const SchemeRank& r : ranking.ranked) {
        if (&r == chosen || r.scheme == MacPartnerOf(chosen->scheme) || SameOutput(sample, length, r.scheme, chosen->scheme))
            continue;
        ranking.rival = r.scheme;
        ranking.lead = chosen->score - r.score;
        return;
    }
}

// Step 6: a refusal. A reading less likely than random letters is still taken
// when it is further ahead of every other reading than it falls short.
void Judge(const SchemeRank& chosen, Ranking& ranking) {
    const std::int32_t support = chosen.score + (ranking.rival ? ranking.lead : 0);
    if (support <= 0 || !LettersLikeRussian(chosen)) {
        ranking.refusal = RankRefusal::NotRussian;
        ranking.chosen = 0;
    } else if (chosen.scheme != SCHEME_UNCHANGED && ranking.rival && ranking.lead < REQUIRED_LEAD) {
        ranking.refusal = RankRefusal::TooLittleEvidence;
    }
}

}  // namespace

Ranking RankSchemes(const unsigned char* sample, std::uint32_t length) {
    Ranking ranking{};
    Candidate candidates[SCHEME_COUNT + 1];
    SchemeRank first[SCHEME_COUNT + 1];
    const std::int32_t best = ScoreAll(sample, length, candidates, first);
    WeighWords(best, candidates, first);
    Order(first, ranking.ranked);
    const SchemeRank* chosen = Choose(ranking);
    ranking.chosen = chosen->scheme;
    FindRival(sample, length, chosen, ranking);
    Judge(*chosen, ranking);
    return ranking;
}

SchemeRank ScoreStretch(const unsigned char* sample, std::uint32_t length, bool keptAsItIs) {
    Candidate candidate;
    SchemeRank r = RankOne(sample, length, SCHEME_UNCHANGED, candidate, keptAsItIs);
    r.scheme = 0;
    CloseCandidate(candidate);
    r.wordScore = ScoreCandidate(candidate).score;
    r.score += WORD_LETTER * static_cast<std::int32_t>(r.wordScore);
    return r;
}

bool LettersLikeRussian(const SchemeRank& r) { return r.events > 0 && 4 * r.cost <= MAX_MEAN_COST * r.events; }

bool StretchReadsAsRussian(const unsigned char* sample, std::uint32_t length, bool keptAsItIs) {
    Candidate candidate;
    const SchemeRank r = RankOne(sample, length, SCHEME_UNCHANGED, candidate, keptAsItIs);
    if (!LettersLikeRussian(r)) return false;
    if (r.score > 0) return true;
    CloseCandidate(candidate);
    return r.score + WORD_LETTER * static_cast<std::int32_t>(ScoreCandidate(candidate).score) > 0;
}

std::int32_t WithoutWords(const SchemeRank& r) { return r.score - WORD_LETTER * static_cast<std::int32_t>(r.wordScore); }

DecodeOutcome ChooseSchemeRanked(const unsigned char* text, std::size_t textLength, Ranking* ranking) {
    Sample s;
    if (const Refusal refusal = PrepareSample(text, textLength, s, false); refusal != Refusal::None) return {refusal, 0};
    return ChooseSchemeRanked(text, s, ranking);
}

DecodeOutcome ChooseSchemeRanked(const unsigned char* text, const Sample& s, Ranking* ranking) {
    const Ranking r = RankSchemes(text + s.start, static_cast<std::uint32_t>(s.length));
    if (ranking) *ranking = r;
    switch (r.refusal) {
        case RankRefusal::NotRussian: return {Refusal::NoSchemeFound, 0};
        case RankRefusal::TooLittleEvidence: return {Refusal::TooLittleEvidence, 0};
        case RankRefusal::None: break;
    }
    return {Refusal::None, r.chosen};
}

}  // namespace cyr
