#include "panel/panel_place.h"
#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

const ScreenBox kWork{0, 0, 1280, 770}; // a work area above a taskbar

struct PlaceCase {
    const char* name;
    ScreenBox window;
    ScreenBox expected; // of a panel 330 by 200, 8 away
};

std::ostream& operator<<(std::ostream& out, const PlaceCase& c) { return out << c.name; }

class PanelPlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PanelPlaceTest, BesideTheWindowAndWholeInTheWorkArea)
{
    EXPECT_EQ(PanelPlace(GetParam().window, 330, 200, 8, kWork), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PanelPlaceTest, testing::Values(
    PlaceCase{"on the right with room there", {100, 100, 500, 400}, {508, 100, 838, 300}},
    PlaceCase{"on the left when the right has no room", {700, 100, 1200, 400}, {362, 100, 692, 300}},
    PlaceCase{"inside the right edge of a window as wide as the screen", {0, 0, 1280, 770}, {950, 0, 1280, 200}},
    PlaceCase{"inside the right edge of a window past the screen", {-100, 50, 1400, 600}, {950, 50, 1280, 250}},
    PlaceCase{"lifted to stay whole above the taskbar", {100, 700, 500, 760}, {508, 570, 838, 770}},
    PlaceCase{"lowered to the top of the work area", {100, -300, 500, 100}, {508, 0, 838, 200}},
    PlaceCase{"a window on the monitor at the left of the main one", {-1000, 100, -600, 400}, {0, 100, 330, 300}}),
    CaseName());

} // namespace
