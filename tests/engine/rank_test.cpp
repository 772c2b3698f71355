/*
 * Checks how a garbling scheme is picked for Windows-1251 bytes by ranking the schemes against
 * each other. Choose runs the whole choice and can hand back the ranking behind it; the last test
 * calls RankSchemes directly to look at the full list. Most inputs are made by garbling known text
 * under a known scheme, so the expected answer is that scheme, while correct text must give
 * SCHEME_UNCHANGED and doubtful text a refusal.
 */
#include <gtest/gtest.h>

#include <string>

#include "rank.h"
#include "test_text.h"

namespace {

using cyr::Cp1251;
using cyr::Refusal;
using cyr_test::Text;

// The text is taken by value so that a zero byte can be added without touching the caller's
// string. The size passed on counts that zero.
cyr::DecodeOutcome Choose(std::string text, cyr::Ranking* ranking = nullptr) {
    text.push_back('\0');
    return cyr::ChooseSchemeRanked(cyr_test::Bytes(text), text.size(), ranking);
}

TEST(RankSchemes, CorrectWindows1251TextStaysUnchanged) {
    // Dashes, quotes and № give NO_LETTER under scheme 4 but capitals under
    // scheme 14; ё gives no letter under most schemes.
    const std::string texts[] = {
        Text(Cp1251("Уважаемый Иван Петрович — спасибо за «быстрый» ответ на письмо № 5.")),
        Text(Cp1251("встреча перенесена — на “завтра”, в десять часов")),
        Text(Cp1251("ещё раз проверьте — счёт № 12 оплачен…")),
        Text(Cp1251("цена – 100 рублей, «срочно»")),
        Text(Cp1251("Привет всем")),  // the Decode command's detector takes scheme 3 here
        Text(Cp1251("мир — дом")),    // and refuses these short words
    };
    for (const std::string& text : texts) {
        const cyr::DecodeOutcome outcome = Choose(text);
        EXPECT_EQ(outcome.refusal, Refusal::None) << text;
        // Leaving the text alone is a choice with no refusal, so both values are checked.
        EXPECT_EQ(outcome.scheme, cyr::SCHEME_UNCHANGED) << text;
    }
}

TEST(RankSchemes, FindsEverySchemeOfShortTexts) {
    const std::string texts[] = {
        Text(Cp1251("Здравствуйте, Иван Петрович! Спасибо за ваше письмо.")),
        Text(Cp1251("Пожалуйста, напишите мне завтра")),
        Text(Cp1251("Привет всем")),
    };
    for (const std::string& text : texts)
        for (int scheme = 1; scheme <= cyr::SCHEME_COUNT; ++scheme) {
            const cyr::DecodeOutcome outcome = Choose(cyr_test::Garble(text, scheme));
            EXPECT_EQ(outcome.refusal, Refusal::None) << text << " under " << scheme;
            // The scheme itself must match; another scheme that happened to give readable text
            // would still fail.
            EXPECT_EQ(outcome.scheme, scheme) << text;
        }
}

TEST(RankSchemes, SingleMisreadsComeBackWhole) {
    struct Case {
        std::string text;
        int scheme;
    };
    // MacCyrillic capitals and я, which scheme 4 would leave garbled.
    const Case cases[] = {
        {Text(Cp1251("Моя семья живет в Москве")), 14},
        {Text(Cp1251("Ваш ответ получил Иван Петрович")), 14},
        {Text(Cp1251("Ответ будет завтра")), 3},
        {Text(Cp1251("Ответ будет завтра")), 7},
        {Text(Cp1251("Ответ будет завтра")), 12},
        // The words in capitals that scheme 5 makes of these cost it the lead.
        {Text(Cp1251("не менее,")), 3},
    };
    for (const Case& c : cases) {
        // Not const, because ApplyScheme recodes this string in place below.
        std::string text = cyr_test::Garble(c.text, c.scheme, true);
        const cyr::DecodeOutcome outcome = Choose(text);
        // The recoding below uses outcome.scheme, so a refusal ends the test before it.
        ASSERT_EQ(outcome.refusal, Refusal::None) << c.text;
        EXPECT_EQ(outcome.scheme, c.scheme) << c.text;
        cyr::ApplyScheme(reinterpret_cast<unsigned char*>(text.data()), text.size(), outcome.scheme);
        EXPECT_EQ(text, c.text);
    }
}

TEST(RankSchemes, RefusesWhenTheReadingIsUncertainOrNotRussian) {
    struct Case {
        std::string text;
        Refusal refusal;
    };
    const Case cases[] = {
        // KOI8-R read as Windows-1251: two schemes read these two words almost equally well.
        {cyr_test::Garble(Text(Cp1251("те же")), 3), Refusal::TooLittleEvidence},
        {Text(Cp1251("щфх жщц фхщ цжф")), Refusal::NoSchemeFound},
        // The front that the Decode command's detector has, but for its refusal of short words.
        {"", Refusal::EmptyText},
        {"plain English text", Refusal::TooFewLetters},
        {Text(Cp1251("Hello — this is plain English with one dash")), Refusal::TooFewLetters},
    };
    for (const Case& c : cases) {
        // Cleared first, so that a rival left unset stays 0 and fails the check below.
        cyr::Ranking ranking{};
        EXPECT_EQ(Choose(c.text, &ranking).refusal, c.refusal) << c.text;
        // This refusal means a best scheme was found but a rival came too close, so the ranking
        // must name the rival and show a lead under REQUIRED_LEAD. A lead equal to it is enough,
        // as the last test accepts.
        if (c.refusal == Refusal::TooLittleEvidence) {
            EXPECT_NE(ranking.rival, 0);
            EXPECT_LT(ranking.lead, cyr::REQUIRED_LEAD);
        }
    }
}

TEST(RankSchemes, RanksAllSchemesWithTheirMargins) {
    const std::string text = cyr_test::Garble(Text(Cp1251("Спасибо за ваше письмо, ответ будет завтра")), 7);
    const cyr::Ranking ranking = cyr::RankSchemes(cyr_test::Bytes(text), cyr_test::Length(text));
    // One element more than there are schemes, because schemes count from 1 and index seen
    // directly.
    bool seen[cyr::SCHEME_COUNT + 1] = {};
    for (int i = 0; i < cyr::SCHEME_COUNT; ++i) {
        const cyr::SchemeRank& r = ranking.ranked[i];
        // The bounds are asserted, not just expected, since r.scheme is used as an index next.
        // SCHEME_COUNT entries within 1 to SCHEME_COUNT and without a repeat mean that each scheme
        // is listed exactly once.
        ASSERT_GE(r.scheme, 1);
        ASSERT_LE(r.scheme, cyr::SCHEME_COUNT);
        EXPECT_FALSE(seen[r.scheme]);
        seen[r.scheme] = true;
        if (i + 1 < cyr::SCHEME_COUNT) {
            // A margin is the distance to the next entry down: scores of 50 and 42 give the upper
            // one a margin of 8.
            EXPECT_EQ(r.margin, r.score - ranking.ranked[i + 1].score);
        }
    }
    // The last entry has nothing below it to be measured against, so its margin is 0.
    EXPECT_EQ(ranking.ranked[cyr::SCHEME_COUNT - 1].margin, 0);
    EXPECT_EQ(ranking.refusal, cyr::RankRefusal::None);
    EXPECT_EQ(ranking.chosen, 7);
    EXPECT_EQ(ranking.ranked[0].scheme, 7);
    EXPECT_EQ(ranking.ranked[0].noLetters, 0u);
    EXPECT_GE(ranking.lead, cyr::REQUIRED_LEAD);
}

}  // namespace
