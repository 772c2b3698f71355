#include "help_layout.h"

#include <gtest/gtest.h>

namespace {

struct HelpPlacementCase {
    cyr::ScreenRect desktop;
    cyr::WindowBox box;
    cyr::TrackSize minimum;
};

const HelpPlacementCase HELP_PLACEMENTS[] = {
    {{0, 0, 1024, 768}, {616, 24, 384, 672}, {128, 192}},
    {{0, 0, 800, 600}, {482, 18, 300, 525}, {100, 150}},
    // The margin is taken from the desktop's right edge, and y is the margin
    // alone, whatever the desktop's top.
    {{-1024, 100, 0, 868}, {-408, 24, 384, 672}, {128, 192}},
    // Each shift rounds down on its own: 1023 >> 2 = 255, 1023 >> 3 = 127.
    {{0, 0, 1023, 767}, {1023 - 382 - 23, 23, 382, 767 - 95}, {127, 191}},
};

TEST(HelpLayout, PlacedAtTheRightOfTheDesktop) {
    for (const HelpPlacementCase& c : HELP_PLACEMENTS) {
        const cyr::WindowBox box = cyr::HelpWindowBox(c.desktop);
        EXPECT_EQ(box.x, c.box.x) << c.desktop.right;
        EXPECT_EQ(box.y, c.box.y) << c.desktop.right;
        EXPECT_EQ(box.width, c.box.width) << c.desktop.right;
        EXPECT_EQ(box.height, c.box.height) << c.desktop.right;
    }
}

TEST(HelpLayout, MinimumTrackSizeIsAnEighthByAQuarter) {
    for (const HelpPlacementCase& c : HELP_PLACEMENTS) {
        const cyr::TrackSize minimum = cyr::HelpMinTrackSize(c.desktop);
        EXPECT_EQ(minimum.width, c.minimum.width) << c.desktop.right;
        EXPECT_EQ(minimum.height, c.minimum.height) << c.desktop.right;
    }
}

}  // namespace
