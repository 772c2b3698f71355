/*
 * Checks the arithmetic of the main window without creating one: where three buttons and the edit
 * box go for a client size and DPI, and how small the window may be dragged. It then covers the
 * two steps of a paste, in the order their data flows: measuring the clipboard block against a
 * capacity, and deciding from that measurement whether the text fits beside what the box already
 * holds.
 */
#include "layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The three buttons leave 600 - 270 = 330, shared by four gaps of 82. The margin is half the
// button height, 23 / 2 = 11, so the buttons start at 400 - 23 - 11 = 366 and the edit box takes
// 400 - 23 - 22 = 355.
TEST(MainLayout, WorkedExample) {
    const cyr::MainLayout layout = cyr::LayOutMainWindow(600, 400, {90, 23}, 96);
    EXPECT_EQ(layout.buttonY, 366);
    EXPECT_EQ(layout.buttonX[0], 82);
    EXPECT_EQ(layout.buttonX[1], 254);
    EXPECT_EQ(layout.buttonX[2], 426);
    EXPECT_EQ(layout.editWidth, 600);
    EXPECT_EQ(layout.editHeight, 355);
}

TEST(MainLayout, NarrowWindowGivesNegativeGapRoundedTowardZero) {
    // 3 * 90 = 270 > 265: the gap is -5 / 4, which is -1, not -2.
    const cyr::MainLayout layout = cyr::LayOutMainWindow(265, 100, {90, 23}, 96);
    // Each next button is one width and one gap further: -1 + 90 - 1 = 88, so the buttons overlap
    // by a pixel.
    EXPECT_EQ(layout.buttonX[0], -1);
    EXPECT_EQ(layout.buttonX[1], 88);
    EXPECT_EQ(layout.buttonX[2], 177);
}

// 25 / 2 is 12, and the edit box gives up twice that rounded margin, 24, not 25.
TEST(MainLayout, OddButtonHeightDropsTheHalf) {
    const cyr::MainLayout layout = cyr::LayOutMainWindow(400, 300, {100, 25}, 96);
    EXPECT_EQ(layout.buttonY, 300 - 25 - 12);
    EXPECT_EQ(layout.editHeight, 300 - 25 - 24);
}

// Read as signed 16-bit numbers, both sizes would be -1.
TEST(MainLayout, SizesAreUnsignedSixteenBit) {
    const cyr::MainLayout layout = cyr::LayOutMainWindow(65535, 65535, {90, 23}, 96);
    EXPECT_EQ(layout.editWidth, 65535);
    EXPECT_EQ(layout.buttonY, 65535 - 23 - 11);
}

// Four button widths by six button heights, plus a border on both sides: 4 * 90 + 2 = 362 and 6 *
// 23 + 2 = 140.
TEST(MainMinTrackSize, WorkedExample) {
    const cyr::TrackSize size = cyr::MainMinTrackSize({90, 23}, 96, 1, 1);
    EXPECT_EQ(size.width, 362);
    EXPECT_EQ(size.height, 140);
}

// A window at 144 DPI (150 %) with a client area 1.5 times as large: every
// position and size is 1.5 times that of the window at 96 DPI.
TEST(MainLayout, At144DpiEverySizeIsOneAndAHalfTimes) {
    const cyr::MainLayout at96 = cyr::LayOutMainWindow(600, 400, {90, 24}, 96);
    const cyr::MainLayout at144 = cyr::LayOutMainWindow(900, 600, {90, 24}, 144);
    EXPECT_EQ(at96.button.width, 90);
    EXPECT_EQ(at96.button.height, 24);
    EXPECT_EQ(at144.button.width, 135);
    EXPECT_EQ(at144.button.height, 36);
    // Multiplying across compares the ratio 3 : 2 without a division that could hide a remainder.
    // The first gaps are 82 and 123, and both products are 246.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(at144.buttonX[i] * 2, at96.buttonX[i] * 3) << i;
    EXPECT_EQ(at144.buttonY * 2, at96.buttonY * 3);
    EXPECT_EQ(at144.editWidth * 2, at96.editWidth * 3);
    EXPECT_EQ(at144.editHeight * 2, at96.editHeight * 3);
    // The borders are zero here because they are not scaled and would spoil the exact ratio.
    const cyr::TrackSize min96 = cyr::MainMinTrackSize({90, 24}, 96, 0, 0);
    const cyr::TrackSize min144 = cyr::MainMinTrackSize({90, 24}, 144, 0, 0);
    EXPECT_EQ(min144.width * 2, min96.width * 3);
    EXPECT_EQ(min144.height * 2, min96.height * 3);
}

// The margins are the 96-DPI half height scaled, not half the scaled height:
// 25 pixels at 96 DPI are 37.5, so 38, at 144, and the margin 12 is 18.
TEST(MainLayout, MarginsScaleFromTheirSizeAt96Dpi) {
    const cyr::MainLayout layout = cyr::LayOutMainWindow(900, 600, {100, 25}, 144);
    EXPECT_EQ(layout.button.height, 38);
    EXPECT_EQ(layout.buttonY, 600 - 38 - 18);
    EXPECT_EQ(layout.editHeight, 600 - 38 - 36);
}

// The border of 1 stays 1 at 144 DPI: only the buttons grow, to 135 by 36, giving 542 by 218.
TEST(MainMinTrackSize, BordersAreTakenAsTheSystemGivesThem) {
    const cyr::TrackSize size = cyr::MainMinTrackSize({90, 24}, 144, 1, 1);
    EXPECT_EQ(size.width, 4 * 135 + 2);
    EXPECT_EQ(size.height, 6 * 36 + 2);
}

// The capacity counts text without its NUL. The length is 0 when the text is too long, so it can't
// be taken for the size of a cut text.
struct ClipboardCase {
    const char* name;
    std::string data;  // the readable block
    std::size_t capacity;
    cyr::ClipboardFit fit;
    std::size_t length;
};

void PrintTo(const ClipboardCase& c, std::ostream* os) { *os << c.name; }

class MeasureClipboard : public testing::TestWithParam<ClipboardCase> {};

TEST_P(MeasureClipboard, Case) {
    const ClipboardCase& c = GetParam();
    const cyr::ClipboardText text = cyr::MeasureClipboardText(c.data.data(), c.data.size(), c.capacity);
    EXPECT_EQ(text.fit, c.fit);
    EXPECT_EQ(text.length, c.length);
}

// CF_UNICODETEXT is measured in UTF-16 units by the same rule.
TEST_P(MeasureClipboard, SameInUtf16Units) {
    // Widens each char to one UTF-16 unit. The rows are plain ASCII, so lengths and the place of
    // the NUL stay the same.
    const ClipboardCase& c = GetParam();
    const std::u16string units(c.data.begin(), c.data.end());
    const cyr::ClipboardText text = cyr::MeasureClipboardText(units.data(), units.size(), c.capacity);
    EXPECT_EQ(text.fit, c.fit);
    EXPECT_EQ(text.length, c.length);
}

using std::string_literals::operator""s;

// The s suffix keeps NULs inside the literals; a plain C string would end at the first one.
// "abc\0zz"s is six units, of which the three before the NUL count.
INSTANTIATE_TEST_SUITE_P(Cases, MeasureClipboard,
    testing::Values(
        ClipboardCase{"Empty", "\0"s, 5, cyr::ClipboardFit::Empty, 0},
        ClipboardCase{"NothingReadable", ""s, 5, cyr::ClipboardFit::Empty, 0},
        ClipboardCase{"Short", "abc\0zz"s, 5, cyr::ClipboardFit::Fits, 3},
        ClipboardCase{"OneBelowCapacity", "abcd\0"s, 5, cyr::ClipboardFit::Fits, 4},
        ClipboardCase{"ExactlyCapacity", "abcde\0"s, 5, cyr::ClipboardFit::Fits, 5},
        ClipboardCase{"OneOverCapacity", "abcdef\0"s, 5, cyr::ClipboardFit::TooLong, 0},
        ClipboardCase{"FarOverCapacity", std::string(100, 'x') + '\0', 5, cyr::ClipboardFit::TooLong, 0},
        ClipboardCase{"UnterminatedFits", "abc"s, 5, cyr::ClipboardFit::Fits, 3},
        ClipboardCase{"UnterminatedTooLong", "abcdefgh"s, 5, cyr::ClipboardFit::TooLong, 0}),
    [](const testing::TestParamInfo<ClipboardCase>& info) { return std::string(info.param.name); });

// The lengths describe the box before the paste; the selected part is what the paste replaces.
struct PasteCase {
    const char* name;
    cyr::ClipboardText pasted;
    std::size_t textLength, selectedLength;
    bool fits;
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class PasteFits : public testing::TestWithParam<PasteCase> {};

TEST_P(PasteFits, Case) {
    const PasteCase& c = GetParam();
    // 32767 is the box's capacity in all rows.
    EXPECT_EQ(cyr::PasteFits(c.pasted, c.textLength, c.selectedLength, 32767), c.fits);
}

constexpr cyr::ClipboardText Units(std::size_t length) { return {cyr::ClipboardFit::Fits, length}; }

// The text left after the selection goes, plus the pasted text, may reach 32767 but not pass it:
// 32767 - 99 + 100 is 32768 and is refused, while a selection of 100 makes it fit. The last two
// rows would wrap around in a plain unsigned subtraction, 32767 - 40000 and 10 - 20, and must be
// refused.
INSTANTIATE_TEST_SUITE_P(Cases, PasteFits,
    testing::Values(
        PasteCase{"CapacityIntoAnEmptyBox", Units(32767), 0, 0, true},
        PasteCase{"OneOverIntoAnEmptyBox", {cyr::ClipboardFit::TooLong, 0}, 0, 0, false},
        PasteCase{"FillsTheBoxExactly", Units(7), 32760, 0, true},
        PasteCase{"OneUnitTooMany", Units(8), 32760, 0, false},
        PasteCase{"ReplacesTheWholeSelectedText", Units(32767), 32767, 32767, true},
        PasteCase{"ReplacesPartOfTheSelection", Units(100), 32767, 99, false},
        PasteCase{"SelectionMakesRoom", Units(100), 32767, 100, true},
        PasteCase{"EmptyTextAlwaysFits", {cyr::ClipboardFit::Empty, 0}, 32767, 0, true},
        PasteCase{"BoxAlreadyOverCapacity", Units(1), 40000, 0, false},
        PasteCase{"SelectionBeyondTheText", Units(1), 10, 20, false}),
    [](const testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

}  // namespace
