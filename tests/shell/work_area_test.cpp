#include "work_area.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

constexpr cyr::ScreenRect SCREEN = {0, 0, 1024, 768};
// A work area that does not start at the origin, as with a taskbar at the top
// or a second monitor on the left.
constexpr cyr::ScreenRect SHIFTED = {-1280, 40, 0, 1024};

constexpr std::int32_t MOST = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t LEAST = std::numeric_limits<std::int32_t>::min();

struct PlaceCase {
    const char* name;
    cyr::ScreenRect workArea;
    cyr::WindowBox saved;
    cyr::WindowBox placed;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class OntoWorkArea : public testing::TestWithParam<PlaceCase> {};

TEST_P(OntoWorkArea, Case) {
    const PlaceCase& c = GetParam();
    const cyr::WindowBox placed = cyr::OntoWorkArea(c.saved, c.workArea);
    EXPECT_EQ(placed.x, c.placed.x);
    EXPECT_EQ(placed.y, c.placed.y);
    EXPECT_EQ(placed.width, c.placed.width);
    EXPECT_EQ(placed.height, c.placed.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, OntoWorkArea,
    testing::Values(
        PlaceCase{"InsideIsKept", SCREEN, {100, 50, 600, 400}, {100, 50, 600, 400}},
        PlaceCase{"FillingItExactlyIsKept", SCREEN, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        PlaceCase{"FarBeyondTheBottomRightComesBack", SCREEN, {3000, 2000, 600, 400}, {424, 368, 600, 400}},
        PlaceCase{"PartlyOffTheRightMovesIn", SCREEN, {900, 100, 300, 200}, {724, 100, 300, 200}},
        PlaceCase{"AboveAndLeftMovesIn", SCREEN, {-50, -10, 300, 200}, {0, 0, 300, 200}},
        PlaceCase{"LargerThanTheScreenIsCutToIt", SCREEN, {-100, -100, 2000, 1500}, {0, 0, 1024, 768}},
        PlaceCase{"NegativeSizeCountsAsNone", SCREEN, {2000, 300, -40, -5}, {1024, 300, 0, 0}},
        PlaceCase{"ShiftedWorkAreaInsideIsKept", SHIFTED, {-1000, 100, 500, 300}, {-1000, 100, 500, 300}},
        PlaceCase{"ShiftedWorkAreaFromTheRight", SHIFTED, {3000, 2000, 600, 400}, {-600, 624, 600, 400}},
        PlaceCase{"ShiftedWorkAreaBelowTheTaskbar", SHIFTED, {-900, 0, 600, 400}, {-900, 40, 600, 400}},
        PlaceCase{"ExtremeValuesDoNotOverflow", SCREEN, {MOST, LEAST, MOST, MOST}, {0, 0, 1024, 768}},
        PlaceCase{"ExtremeCornerWithAUsualSize", SCREEN, {LEAST, MOST, 600, 400}, {0, 368, 600, 400}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The normal place the system gives in workspace coordinates comes back in
// screen coordinates: moved by the taskbar at the top or left, kept elsewhere.
TEST(ScreenOfWorkspace, MovesByTheWorkAreasCorner) {
    const struct {
        cyr::ScreenRect workArea, monitor, place, screen;
    } cases[] = {
        {SCREEN, SCREEN, {100, 50, 700, 450}, {100, 50, 700, 450}},                        // no taskbar
        {{0, 40, 1024, 768}, SCREEN, {100, 50, 700, 450}, {100, 90, 700, 490}},             // taskbar at the top
        {{60, 0, 1024, 768}, SCREEN, {100, 50, 700, 450}, {160, 50, 760, 450}},             // at the left
        {{0, 0, 1024, 728}, SCREEN, {100, 50, 700, 450}, {100, 50, 700, 450}},              // at the bottom
        {{-1280, 40, 0, 1024}, {-1280, 0, 0, 1024}, {10, 10, 610, 410}, {10, 50, 610, 450}},  // a second monitor
        {{0, 40, 1024, 768}, SCREEN, {0, MOST, 10, MOST}, {0, MOST, 10, MOST}},             // no overflow
    };
    for (const auto& c : cases) {
        const cyr::ScreenRect r = cyr::ScreenOfWorkspace(c.place, c.workArea, c.monitor);
        EXPECT_EQ(r.left, c.screen.left);
        EXPECT_EQ(r.top, c.screen.top);
        EXPECT_EQ(r.right, c.screen.right);
        EXPECT_EQ(r.bottom, c.screen.bottom);
    }
}

}  // namespace
