#include <gtest/gtest.h>

#include <string>

#include "cp1251_utf8.h"
#include "rank.h"
#include "repair.h"
#include "test_text.h"

namespace {

// «утё сзмиву мктъйг пды» in ISO-8859-5 ('...'.encode('iso8859_5') in Python),
// taken for Windows-1251. Its best reading leads every other one, but costs
// more than eight bits a letter: no Russian, so the ranking must refuse.
const std::string ISO_8859_5_AS_CP1251 = "\xe3\xe2\xf1 \xe1\xd7\xdc\xd8\xd2\xe3 \xdc\xda\xe2\xea\xd9\xd3 \xdf\xd4\xeb";

TEST(NotRussian, MoreThanEightBitsALetterIsRefusedByTheRankedDetector) {
    std::string text = ISO_8859_5_AS_CP1251;
    text.push_back('\0');
    cyr::Ranking ranking{};
    EXPECT_EQ(cyr::ChooseSchemeRanked(cyr_test::Bytes(text), text.size(), &ranking).refusal, cyr::Refusal::NoSchemeFound);
    EXPECT_EQ(ranking.refusal, cyr::RankRefusal::NotRussian);
}

TEST(NotRussian, MoreThanEightBitsALetterIsRefusedByTheRankingOfEveryReading) {
    const std::string& cp1251 = ISO_8859_5_AS_CP1251;
    std::string utf8(cp1251.size() * cyr::UTF8_PER_CP1251, '\0');
    utf8.resize(cyr::Cp1251ToUtf8(reinterpret_cast<const unsigned char*>(cp1251.data()), cp1251.size(),
                                  reinterpret_cast<unsigned char*>(utf8.data())));
    const cyr::RepairOutcome outcome =
        cyr::DecideText(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), true, cyr::Method::Ranked);
    EXPECT_NE(outcome.refusal, cyr::Refusal::None) << (outcome.reading >= 0 ? cyr::READINGS[outcome.reading].name : "");
}

}  // namespace
