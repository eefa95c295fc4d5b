/*
 * Checks where a note goes over its target window and how long it stays up. A table row gives
 * NotePlace the target box and the note's width, while the height 30, the offset 12 and the screen
 * are the same for all rows.
 */
#include "hotkeys/note_place.h"
#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The order is left, top, right, bottom.
const NoteBox kScreen{0, 0, 1280, 770}; // a work area above a taskbar

struct PlaceCase {
    const char* name;
    NoteBox target;
    int width;
    NoteBox expected;
};

std::ostream& operator<<(std::ostream& out, const PlaceCase& c) { return out << c.name; }

class NotePlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(NotePlaceTest, CentredBelowTheTopAndWholeOnTheScreen)
{
    // A target from 400 to 800 has its middle at 600, so a note 100 wide spans 550 to 650, and its
    // top is 300 + 12 = 312. A note that would leave the screen is moved back: 1300 to 1500
    // becomes 1080 to 1280. If it is too wide to fit, the left edge wins.
    EXPECT_EQ(NotePlace(GetParam().target, GetParam().width, 30, 12, kScreen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, NotePlaceTest, testing::Values(
    PlaceCase{"centred over a window in the middle", {400, 300, 800, 600}, 100, {550, 312, 650, 342}},
    PlaceCase{"a wide note over a narrow window at the left edge", {40, 40, 280, 160}, 440, {0, 52, 440, 82}},
    PlaceCase{"a window off the right edge", {1200, 300, 1600, 600}, 200, {1080, 312, 1280, 342}},
    PlaceCase{"a window above the top", {400, -200, 800, 5}, 100, {550, 0, 650, 30}},
    PlaceCase{"a window below the work area", {400, 760, 800, 900}, 100, {550, 740, 650, 770}},
    PlaceCase{"a note wider than the screen starts at its left", {0, 0, 100, 100}, 2000, {0, 12, 2000, 42}},
    PlaceCase{"a window off the left edge", {-900, 100, -500, 400}, 100, {0, 112, 100, 142}}),
    CaseName());

TEST(NoteShownMs, ASecondAtLeastLongerForLongerNotesToFiveAtMost)
{
    EXPECT_EQ(NoteShownMs(4), 1000u);  // "94 %", as short as a note is
    // Lies between the two limits, so this value follows the growth with length and not a limit.
    EXPECT_EQ(NoteShownMs(50), 3000u);
    EXPECT_EQ(NoteShownMs(1000), 5000u);
}

} // namespace
