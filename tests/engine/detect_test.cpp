/*
 * Checks how a text is given the number of the scheme that reads it as Russian, first through the
 * whole search and then stage by stage. The search tests look at the result or at the per-scheme
 * counts left in a trace. The later tests call the stages directly, in order: a candidate is built
 * from the bytes under one scheme, closed with a final separator, then scored for known words and
 * word parts. Traces and candidates start zeroed for each row, so no counts carry over.
 */
#include <gtest/gtest.h>

#include <string>

#include "detect.h"
#include "test_text.h"

namespace {

using cyr::SchemeVerdict;
using cyr_test::Bytes;
using cyr_test::Length;
using cyr_test::Text;

// The result is either a scheme number or a refusal code, both in one type, so a table can expect
// either. Without a trace only that result can be checked.
cyr::SchemeResult Detect(const std::string& sample, cyr::DetectTrace* trace = nullptr) {
    return cyr::DetectScheme(Bytes(sample), Length(sample), trace);
}

// Separator bytes differ by what they replaced; only their place matters.
std::string Classes(const unsigned char* bytes, std::size_t length) {
    std::string out(reinterpret_cast<const char*>(bytes), length);
    // Bytes from 0x80 up stay as they are, so letters and NO_LETTER are still compared exactly;
    // the cast is needed because a plain char may be signed.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x80) c = ' ';
    return out;
}

// The samples use EM and EN as Windows-1251 bytes that give no letter under scheme 4. NL is what
// they become in a candidate: 0xB0 is not a Russian letter in CP866, so it can't be mistaken for
// one.
const std::string EM = "\x97", EN = "\x96", NL = "\xB0";

struct DetectCase {
    std::string sample;
    cyr::SchemeResult expected;
};

TEST(DetectScheme, Outcomes) {
    // Without a known word, three small-letter words are too little evidence and a fourth makes it
    // NO_SCHEME_FOUND. The capitals count as five words under scheme 4 but none under 17, and
    // still give too little evidence, so the count under one scheme doesn't settle the refusal.
    const DetectCase cases[] = {
        {"", cyr::TOO_LITTLE_EVIDENCE},
        {"Plain English only, no Russian at all here.", cyr::TOO_LITTLE_EVIDENCE},
        {Text(cyr::Cp1251("пожалуйста напишите мне")), 4},
        {Text(cyr::Cp1251("спасибо за ваше письмо")), 4},
        {Text(cyr::Cp1251("Привет всем")), 3},
        {Text(cyr::Cp1251("щфх жщц фхщ цжф")), cyr::NO_SCHEME_FOUND},
        {Text(cyr::Cp1251("щфх жщц фхщ")), cyr::TOO_LITTLE_EVIDENCE},
        {Text(cyr::Cp1251("ЩФХЖ ЦФХЩ ЦЖФЩ ЖЦЩФ ХЦЖФ")), cyr::TOO_LITTLE_EVIDENCE},
        {std::string(10, '\x97'), cyr::TOO_LITTLE_EVIDENCE},
    };
    for (const auto& c : cases) EXPECT_EQ(Detect(c.sample), c.expected) << c.sample;
}

struct TraceCase {
    std::string sample;
    int scheme;
    cyr::SchemeTrace expected;
};

TEST(DetectScheme, CountsOfTheAcceptedScheme) {
    // Length includes the closing separator: 10 + 1 + 8 + 1 + 3 letters and spaces make 23, closed
    // 24. Score and hits are sums over the words: 11 + 5 + 3 = 19 and 2 + 2 + 1 = 5, the same
    // figures as in the scoring test below.
    const TraceCase cases[] = {
        {Text(cyr::Cp1251("пожалуйста напишите мне")), 4, {0, 24, 3, 19, 5, SchemeVerdict::Tier3}},
        {Text(cyr::Cp1251("спасибо за ваше письмо")), 4, {0, 23, 4, 17, 5, SchemeVerdict::Tier1}},
        {Text(cyr::Cp1251("Привет всем")), 3, {0, 12, 2, 5, 3, SchemeVerdict::Tier3}},
    };
    for (const auto& c : cases) {
        cyr::DetectTrace trace{};
        EXPECT_EQ(Detect(c.sample, &trace), c.scheme) << c.sample;
        const auto& got = trace.schemes[c.scheme];
        EXPECT_EQ(got.noLetters, c.expected.noLetters) << c.sample;
        EXPECT_EQ(got.length, c.expected.length) << c.sample;
        EXPECT_EQ(got.words, c.expected.words) << c.sample;
        EXPECT_EQ(got.score, c.expected.score) << c.sample;
        EXPECT_EQ(got.hits, c.expected.hits) << c.sample;
        EXPECT_EQ(got.verdict, c.expected.verdict) << c.sample;
        // The lowest acceptable scheme wins, so those before it must have been turned down. This
        // relies on the enum placing rejections below Tier1.
        for (int earlier = 1; earlier < c.scheme; ++earlier)
            EXPECT_LT(trace.schemes[earlier].verdict, SchemeVerdict::Tier1) << c.sample << ", scheme " << earlier;
    }
}

struct VerdictCase {
    std::string sample;
    int scheme;
    SchemeVerdict verdict;
    std::uint32_t words;
};

TEST(DetectScheme, RejectionsAndWordCounts) {
    // The two limits use different lengths: the NO_LETTER share is taken before the closing
    // separator, the tiers after it. So вщф has L = 4, and one more letter makes 5 × 1 > 5 fail.
    const VerdictCase cases[] = {
        // 16 N against L before the closing separator: 16 > 15 rejects, 16 > 16 does not.
        {Text(cyr::Cp1251("спасибо нет °ой")), 4, SchemeVerdict::TooManyNoLetters, 3},
        {Text(cyr::Cp1251("спасибо надо °ой")), 4, SchemeVerdict::Tier3, 3},
        {Text(cyr::Cp1251("ЩФХЖ ЦФХЩ ЦЖФЩ ЖЦЩФ ХЦЖФ")), 4, SchemeVerdict::NoTier, 5},
        {Text(cyr::Cp1251("ЩФХЖ ЦФХЩ ЦЖФЩ ЖЦЩФ ХЦЖФ")), 17, SchemeVerdict::NoLetters, 0},
        {std::string(10, '\x97'), 17, SchemeVerdict::NoTier, 1},
        // Each tier just held and just missed (S, H, W, L): 8 × 3 > 23 and 3 + 2 > 4, then L = 24.
        {Text(cyr::Cp1251("я в с щфхцжшщфхцжшщфхц")), 4, SchemeVerdict::Tier1, 4},
        {Text(cyr::Cp1251("я в с щфхцжшщфхцжшщфхцж")), 4, SchemeVerdict::NoTier, 4},
        // 4 × 5 > 19 and 2 × 5 > 8 while 5 + 3 > 8 fails, then L = 20; W = 7 or 2 × 4 = 8 are out.
        {Text(cyr::Cp1251("я в с к у щф щф щф")), 4, SchemeVerdict::Tier2, 8},
        {Text(cyr::Cp1251("я в с к у щф щф щфх")), 4, SchemeVerdict::NoTier, 8},
        {Text(cyr::Cp1251("я в с к щ ф х")), 4, SchemeVerdict::NoTier, 7},
        {Text(cyr::Cp1251("да да да да щ ф х ц")), 4, SchemeVerdict::NoTier, 8},
        // 5 × 1 > 4, then L = 5.
        {Text(cyr::Cp1251("вщф")), 4, SchemeVerdict::Tier3, 1},
        {Text(cyr::Cp1251("вщфх")), 4, SchemeVerdict::NoTier, 1},
    };
    for (const auto& c : cases) {
        cyr::DetectTrace trace{};
        // The result is ignored: a row may name a scheme that was rejected, and only the trace
        // tells why.
        Detect(c.sample, &trace);
        EXPECT_EQ(trace.schemes[c.scheme].verdict, c.verdict) << c.sample << ", scheme " << c.scheme;
        EXPECT_EQ(trace.schemes[c.scheme].words, c.words) << c.sample << ", scheme " << c.scheme;
    }
}

struct CandidateCase {
    std::string sample;
    int scheme;
    std::string expected;  // CP866 letters, NO_LETTER and separators
    // A run of NO_LETTER alone is no word, but one letter makes it a word, as ЩФЯЖ shows under 17.
    std::uint32_t noLetters, words;
};

TEST(BuildCandidate, FoldsLettersSeparatorsAndNoLetterRuns) {
    const std::string mir = Text(cyr::Cp1251("мир")), dom = Text(cyr::Cp1251("дом"));
    const std::string mir866 = Text(cyr::Cp866("мир")), dom866 = Text(cyr::Cp866("дом"));
    // Three NO_LETTER in a row shrink to one, and the run then goes on growing: 2, 3, 4 and 5
    // dashes leave 2, 1, 2 and 1. EN and EM count alike, and noLetters follows what is left, not
    // what was read.
    const CandidateCase cases[] = {
        {mir + EM + EM + EM + EM + EM + " " + dom, 4, mir866 + NL + " " + dom866, 1, 2},
        {mir + EM + EM + " " + dom, 4, mir866 + NL + NL + " " + dom866, 2, 2},
        {mir + EN + EM + EM + EM + " " + dom, 4, mir866 + NL + NL + " " + dom866, 2, 2},
        {mir + EN + EM + EM + EM + EM + " " + dom, 4, mir866 + NL + " " + dom866, 1, 2},
        {EM + EM + EM, 4, NL, 1, 0},
        {Text(cyr::Cp1251("ПРИВЕТ, Мир!")), 4, Text(cyr::Cp866("привет мир ")), 0, 2},
        {Text(cyr::Cp1251("ёж Ёж")), 4, Text(cyr::Cp866("еж еж")), 0, 2},
        {Text(cyr::Cp1251(" \t\r\nда,\0 нет")), 4, Text(cyr::Cp866(" да нет")), 0, 2},
        {cyr_test::Garble(Text(cyr::Cp1251("«да»")), 1, true), 1, Text(cyr::Cp866(" да ")), 0, 1},
        // Capital Я gives a letter under 17 now that MacCyrillic keeps я.
        {Text(cyr::Cp1251("ЩФЯЖ")), 17, NL + NL + Text(cyr::Cp866("с")) + NL, 3, 1},
    };
    for (const auto& c : cases) {
        cyr::Candidate candidate{};
        cyr::BuildCandidate(Bytes(c.sample), Length(c.sample), c.scheme, candidate);
        EXPECT_EQ(Classes(candidate.bytes, candidate.length), Classes(Bytes(c.expected), c.expected.size())) << c.sample;
        EXPECT_EQ(candidate.length, c.expected.size()) << c.sample;
        EXPECT_EQ(candidate.noLetters, c.noLetters) << c.sample;
        EXPECT_EQ(candidate.words, c.words) << c.sample;
    }
}

struct ScoreCase {
    std::string word;
    std::uint32_t score, hits;
};

TEST(ScoreCandidate, WholeWordsPrefixesStemsAndEndings) {
    const ScoreCase cases[] = {
        {Text(cyr::Cp1251("пожалуйста")), 11, 2},  // prefix по, stem пожалуйст
        {Text(cyr::Cp1251("напишите")), 5, 2},     // prefix на, ending ите
        {Text(cyr::Cp1251("мне")), 3, 1},
        {Text(cyr::Cp1251("ваше")), 1, 1},         // prefix в only
        {Text(cyr::Cp1251("письмо")), 7, 2},       // stem письм, ending мо
        {Text(cyr::Cp1251("можно")), 5, 1},        // a whole word takes no ending
        {Text(cyr::Cp1251("послезавтра")), 5, 1},  // the longest prefix
        {Text(cyr::Cp1251("попробуй")), 2, 1},     // про only at the first п
        {Text(cyr::Cp1251("раз")), 0, 0},          // a prefix as long as the word
        {Text(cyr::Cp1251("ей")), 0, 0},           // an ending as long as the word
        {Text(cyr::Cp1251("белеее")), 0, 0},       // ее refused after е
        {Text(cyr::Cp1251("синее")), 3, 2},
        {Text(cyr::Cp1251("ПИСЬМО")), 7, 2},       // capitals fold to small letters
    };
    for (const auto& c : cases) {
        cyr::Candidate candidate{};
        cyr::BuildCandidate(Bytes(c.word), Length(c.word), cyr::SCHEME_UNCHANGED, candidate);
        cyr::CloseCandidate(candidate);
        const cyr::WordScore score = cyr::ScoreCandidate(candidate);
        EXPECT_EQ(score.score, c.score) << c.word;
        EXPECT_EQ(score.hits, c.hits) << c.word;
    }
}

TEST(CloseCandidate, AddsOneSeparatorAfterAFinalWordOnly) {
    const struct {
        std::string sample;
        std::uint32_t closedLength;
    } cases[] = {
        {Text(cyr::Cp1251("да")), 3},
        {Text(cyr::Cp1251("да ")), 3},
        {"", 0},
    };
    for (const auto& c : cases) {
        cyr::Candidate candidate{};
        cyr::BuildCandidate(Bytes(c.sample), Length(c.sample), cyr::SCHEME_UNCHANGED, candidate);
        cyr::CloseCandidate(candidate);
        EXPECT_EQ(candidate.length, c.closedLength) << c.sample;
        // An empty candidate has no last byte, and 0 - 1 would wrap to a huge unsigned index.
        if (c.closedLength) {
            EXPECT_LT(candidate.bytes[c.closedLength - 1], 0x80) << c.sample;
        }
    }
}

}  // namespace
