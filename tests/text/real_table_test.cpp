#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scrambled_text.h"

namespace cyr {
namespace {

struct Use {
    std::uint32_t number;
    std::size_t bufferSize;  // the buffer its caller gives
};

// Each text is unscrambled into a buffer of exactly its caller's size, so an
// overrun shows under AddressSanitizer as well as in the length.
TEST(RealTable, TextsFitTheirCallersBuffers) {
    const Use uses[] = {{TEXT_SETTINGS_KEY, 64}, {TEXT_SETTINGS_VALUE, 16}, {TEXT_ABOUT_CAPTION, 64}, {TEXT_ABOUT_BODY, 32768}};
    for (const Use& use : uses) {
        std::vector<char> buffer(use.bufferSize);
        const std::int32_t length = UnscrambleText(buffer.data(), use.number);
        EXPECT_GT(length, 0) << use.number;
        EXPECT_LT(static_cast<std::size_t>(length), use.bufferSize) << use.number;
        EXPECT_EQ(std::strlen(buffer.data()), static_cast<std::size_t>(length)) << use.number;
    }
}

TEST(RealTable, HoldsSevenTextsOfWhichThreeToFiveAreEmpty) {
    char buffer[32768];
    for (const std::uint32_t number : {3u, 4u, 5u}) {
        EXPECT_EQ(UnscrambleText(buffer, number), 0) << number;
        EXPECT_EQ(buffer[0], '\0') << number;
    }
    EXPECT_GT(UnscrambleText(buffer, 7), 0);
    EXPECT_EQ(UnscrambleText(buffer, 8), 0);
}

// The About text names what the program repairs today, beside the seventeen
// schemes: UTF-8 and Windows-1252 views, quoted-printable and encoded-words.
TEST(RealTable, KeyPathIsRelativeAndAboutTextNamesVersionAndLicence) {
    char key[64];
    UnscrambleText(key, TEXT_SETTINGS_KEY);
    EXPECT_EQ(std::string(key).rfind("Software\\", 0), 0u);
    static char body[32768];
    UnscrambleText(body, TEXT_ABOUT_BODY);
    const std::string text(body);
    EXPECT_NE(text.find(CYR_VERSION), std::string::npos);
    EXPECT_NE(text.find("MIT"), std::string::npos);
    for (const char* named : {"UTF-8", "Windows-1252", "quoted-printable", "MIME", "MacCyrillic"})
        EXPECT_NE(text.find(named), std::string::npos) << named;
    EXPECT_NE(text.find("\r\n"), std::string::npos);
}

}  // namespace
}  // namespace cyr
