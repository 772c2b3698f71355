#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "decode.h"
#include "test_text.h"

// Small letters read the same under 1 and 15, 4 and 14, 10 and 17; only the
// capitals tell a MacCyrillic text from the other.

namespace {

using cyr_test::Garble;
using cyr_test::Text;

const std::string GREETING = Text(cyr::Cp1251("Здравствуйте, Иван Петрович! Спасибо за ваше письмо."));
const std::string LETTER = Text(cyr::Cp1251(
    "Здравствуйте, Мария! Спасибо за ваше письмо из СПб, я его получил вчера в ЗаГСе и сразу прочитал. "
    "Пожалуйста, напишите мне, когда будет готов новый сервер, и я приеду к вам на этой неделе. "
    "С уважением, Иван."));
// One opening and one closing quotation mark: as much evidence as against.
const std::string QUOTED = Text(cyr::Cp1251(
    "спасибо за ваше письмо, он сказал “да” и я его получил вчера вечером, как всегда."));
// Marks that read as capitals in MacCyrillic, in a text without a capital.
const std::string MARKS = Text(cyr::Cp1251(
    "спасибо за ваше письмо — я его получил вчера. вы писали про «новый сервер»… пожалуйста, "
    "напишите мне, когда он будет готов. счет №15 я оплачу “сразу” после этого, как всегда."));

std::string Decode(const std::string& text, cyr::DecodeOutcome& outcome) {
    std::string buffer = text;
    buffer.resize(cyr::TEXT_BUFFER_SIZE, '\0');
    outcome = cyr::DecodeInPlace(buffer.data());
    return buffer.c_str();
}

struct PartnerCase {
    const char* name;
    const std::string& original;
    int garbledBy;
    bool lettersOnly;  // other marks stay as typed
    int expected;
    int firstAccepted;  // what the ordered search alone takes
    int partner;        // the MacCyrillic partner weighed after it, or 0
    std::uint32_t evidence, counterEvidence;
};

TEST(MacPartner, CapitalsDecideBetweenPartners) {
    const PartnerCase cases[] = {
        {"greeting", GREETING, 14, false, 14, 14, 0, 0, 0},
        {"greeting", GREETING, 15, false, 15, 15, 0, 0, 0},
        {"greeting", GREETING, 17, false, 17, 10, 17, 2, 0},
        {"letter", LETTER, 14, false, 14, 4, 14, 8, 1},
        {"letter", LETTER, 15, false, 15, 1, 15, 8, 1},
        {"letter", LETTER, 17, false, 17, 10, 17, 3, 1},
        // — … “ ” read as capitals in MacCyrillic, but only “ stands before a letter.
        {"marks", MARKS, 4, false, 4, 4, 14, 1, 3},
        {"quotes", QUOTED, 4, false, 4, 4, 14, 1, 1},
        // As many NO_LETTER under 15 as under 1: the capitals are not weighed.
        {"marks", MARKS, 1, true, 1, 1, 15, 0, 0},
        {"marks", MARKS, 10, false, 10, 10, 17, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " garbled by " + std::to_string(c.garbledBy));
        const std::string garbled = Garble(c.original, c.garbledBy, c.lettersOnly);
        cyr::DetectTrace trace{};
        const auto choice = cyr::ChooseScheme(cyr_test::Bytes(garbled), garbled.size() + 1, &trace);
        EXPECT_EQ(choice.refusal, cyr::Refusal::None);
        EXPECT_EQ(choice.scheme, c.expected);
        EXPECT_EQ(trace.firstAccepted, c.firstAccepted);
        EXPECT_EQ(trace.macPartner, c.partner);
        EXPECT_EQ(trace.capitalEvidence, c.evidence);
        EXPECT_EQ(trace.counterEvidence, c.counterEvidence);

        cyr::DecodeOutcome outcome{};
        const std::string decoded = Decode(garbled, outcome);
        EXPECT_EQ(outcome.scheme, c.expected);
        ASSERT_EQ(decoded.size(), c.original.size());
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            const auto byte = static_cast<unsigned char>(c.original[i]);
            if (c.expected == cyr::SCHEME_UNCHANGED || cyr_test::IsRussianLetter(byte) || byte < 0x80) {
                EXPECT_EQ(decoded[i], c.original[i]) << "at " << i;
            }
        }
    }
}

TEST(MacPartner, GreetingIsRejectedAsWindows1251ForItsCapitals) {
    const std::string garbled = Garble(GREETING, 14);
    cyr::DetectTrace trace{};
    EXPECT_EQ(cyr::DetectScheme(cyr_test::Bytes(garbled), cyr_test::Length(garbled), &trace), 14);
    EXPECT_EQ(trace.schemes[4].noLetters, 4u);
    EXPECT_EQ(trace.schemes[4].length, 50u);
    EXPECT_EQ(trace.schemes[4].verdict, cyr::SchemeVerdict::TooManyNoLetters);
}

}  // namespace
