/*
 * Pins the rounding of the DPI arithmetic: the nearest whole number, halves away from zero, with
 * fixed results for a zero DPI and for results past 32 bits.
 */
#include "dpi_scale.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// 23 from 96 to 144 is 34.5 and gives 35; -23 gives -35, where rounding halves upward would give
// -34.
TEST(RescaleForDpi, NearestWithHalvesAwayFromZero) {
    const struct {
        std::int32_t value;
        unsigned from, to;
        std::int32_t scaled;
    } cases[] = {
        {90, 96, 144, 135},  {23, 96, 144, 35},   {-23, 96, 144, -35}, {-13, 96, 144, -20},
        {-13, 96, 120, -16}, {-16, 144, 96, -11}, {151, 144, 96, 101}, {25, 96, 144, 38},
        {7, 96, 96, 7},      {0, 96, 192, 0},     {-1, 144, 96, -1},   {1, 192, 96, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cyr::RescaleForDpi(c.value, c.from, c.to), c.scaled) << c.value << " " << c.from << " " << c.to;
}

TEST(RescaleForDpi, NoDpiLeavesTheValue) {
    EXPECT_EQ(cyr::RescaleForDpi(123, 0, 144), 123);
    EXPECT_EQ(cyr::RescaleForDpi(123, 144, 0), 123);
}

TEST(RescaleForDpi, StoredValuesOfAnySizeAreCutToTheRange) {
    EXPECT_EQ(cyr::ScaleForDpi(INT32_MAX, 144), INT32_MAX);
    EXPECT_EQ(cyr::ScaleForDpi(INT32_MIN, 144), INT32_MIN);
    // Dividing before multiplying keeps the expected constant itself within 32 bits.
    EXPECT_EQ(cyr::UnscaleForDpi(INT32_MIN, 144), INT32_MIN / 3 * 2 - 1);  // -1431655765.33
}

// A 96-DPI size scaled to a denser screen and back is the size it was, so a
// window laid out again and again, or a place saved and restored, does not
// drift.
TEST(RescaleForDpi, UpAndBackDownIsTheSame) {
    // ASSERT stops at the first of 42007 combinations that fails.
    for (unsigned dpi : {96u, 120u, 144u, 168u, 192u, 240u, 288u})
        for (std::int32_t value = -3000; value <= 3000; ++value)
            ASSERT_EQ(cyr::UnscaleForDpi(cyr::ScaleForDpi(value, dpi), dpi), value) << value << " at " << dpi;
}

// Corners round separately, so a size can shift by one: the height 414 alone would be 621, but
// from -11 to 611 it is 622.
TEST(RescaleRect, EachCornerOnItsOwn) {
    const cyr::ScreenRect r = cyr::RescaleRect({101, -7, 701, 407}, 96, 144);
    EXPECT_EQ(r.left, 152);
    EXPECT_EQ(r.top, -11);
    EXPECT_EQ(r.right, 1052);
    EXPECT_EQ(r.bottom, 611);
}

// A zero denominator returns the first argument unchanged.
TEST(MulDivRounded, NegativeDenominatorAndZero) {
    EXPECT_EQ(cyr::MulDivRounded(10, 3, -4), -8);  // -7.5
    EXPECT_EQ(cyr::MulDivRounded(10, 3, 0), 10);
}

}  // namespace
