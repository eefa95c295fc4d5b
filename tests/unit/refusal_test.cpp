#include "hotkeys/wheel_notches.h"
#include "looks/refusal.h"
#include "looks/window_change.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// A wheel's deltas, as a plain wheel, a high-resolution one and a touchpad
// send them, to the steps they make.
struct WheelCase {
    const char* name;
    std::vector<int> deltas;
    std::vector<int> steps;
};

std::ostream& operator<<(std::ostream& out, const WheelCase& c) { return out << c.name; }

class WheelNotchesTest : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelNotchesTest, PartsOfANotchAddUpToOneStep)
{
    // One object takes all the deltas of a row, since the part of a notch left over from one call
    // counts in the next.
    WheelNotches notches;
    std::vector<int> steps;
    for (const int delta : GetParam().deltas) steps.push_back(notches.Add(delta));
    EXPECT_EQ(steps, GetParam().steps);
}

// A step is 120. The deltas 50, 100, 100 add up to 50, then 150, which makes a step and leaves 30,
// then 130, which makes another and leaves 10. In 90, -30, -90 the turn drops the 90, so the last
// two reach -120 and make a step down; kept, the 90 would leave the sum at -30 and no step.
INSTANTIATE_TEST_SUITE_P(Table, WheelNotchesTest, testing::Values(
    WheelCase{"notches", {120, 120, -120}, {1, 1, -1}},
    WheelCase{"two notches at once", {240, -360}, {2, -3}},
    WheelCase{"quarters", {30, 30, 30, 30, 30}, {0, 0, 0, 1, 0}},
    WheelCase{"thirds down", {-40, -40, -40, -40}, {0, 0, -1, 0}},
    WheelCase{"a turn back drops the rest", {90, -30, -90}, {0, 0, -1}},
    WheelCase{"uneven parts", {50, 100, 100}, {0, 1, 1}}),
    CaseName());

const WindowLook kPlain{0x100, std::nullopt};
// The attributes are the colour key, the alpha and the flags that say which of the two count. Here
// just the key counts, so the 255 has no effect.
const WindowLook kKeyed{0x100 | kLayeredFlag, LayeredAttributes{0xFF00FF, 255, kColorKeyAttribute}};
const WindowLook kOwnAlpha{0x100 | kLayeredFlag, LayeredAttributes{0, 200, kAlphaAttribute}};
const WindowLook kPerPixel{0x100 | kLayeredFlag, std::nullopt};

TEST(ColorKey, AnOpacityKeepsTheApplicationsColourKey)
{
    // The alpha comes from the change and the key from the window's look, with both flags set.
    // Without the key flag the parts the application made invisible by colour would show.
    EXPECT_EQ(KeepingColorKey(ApplyAlphaChange(150), kKeyed).attributes,
              (LayeredAttributes{0xFF00FF, 150, kAlphaAttribute | kColorKeyAttribute}));
    EXPECT_EQ(KeepingColorKey(ApplyAlphaChange(150), kOwnAlpha).attributes, (LayeredAttributes{0, 150, kAlphaAttribute}));
    // A restore passes through as it is, even for a window with a key.
    EXPECT_EQ(KeepingColorKey(RestoreChange(), kKeyed), RestoreChange());
}

// Normal is the window's own look: a colour key stays, at full opacity,
// with the layered flag it needs; any other window loses the flag.
TEST(ColorKey, NormalKeepsTheKeyAndDropsOnlyTheOpacity)
{
    const WindowLook keyedFaded{kKeyed.exStyle, LayeredAttributes{0xFF00FF, 90, kAlphaAttribute | kColorKeyAttribute}};
    for (const WindowLook& keyed : {kKeyed, keyedFaded}) {
        const WindowLook normal = LookAfter(keyed, NormalChange(keyed));
        EXPECT_TRUE(normal.Layered());
        EXPECT_EQ(normal.attributes, (LayeredAttributes{0xFF00FF, 255, kColorKeyAttribute}));
    }
    for (const WindowLook& other : {kPlain, kOwnAlpha, kPerPixel}) EXPECT_EQ(NormalChange(other), RestoreChange());
}

// Layered with nothing to read is drawn per pixel, unless the record says
// the program found it otherwise (it made it layered itself).
TEST(DrawsItsOwnTransparency, LayeredWithoutAttributesAndNotByUs)
{
    EXPECT_TRUE(DrawsItsOwnTransparency(kPerPixel, std::nullopt));
    EXPECT_TRUE(DrawsItsOwnTransparency(kPerPixel, kPerPixel));
    EXPECT_FALSE(DrawsItsOwnTransparency(kPerPixel, kPlain));
    EXPECT_FALSE(DrawsItsOwnTransparency(kOwnAlpha, std::nullopt));
    EXPECT_FALSE(DrawsItsOwnTransparency(kKeyed, std::nullopt));
    EXPECT_FALSE(DrawsItsOwnTransparency(kPlain, std::nullopt));
}

TEST(Refusal, OutcomesTextsAndTheOnce)
{
    EXPECT_EQ(RefusalOf(ChangeOutcome::Denied), Refusal::Administrator);
    EXPECT_EQ(RefusalOf(ChangeOutcome::Refused), Refusal::Refused);
    // An outcome that is no refusal gives an empty result, so callers must test it before they use
    // it.
    EXPECT_FALSE(RefusalOf(ChangeOutcome::Made));
    EXPECT_FALSE(RefusalOf(ChangeOutcome::NotAnswered)); // tried again later
    EXPECT_EQ(RefusalNote(Refusal::Administrator), "Not changed: this window belongs to a program running as administrator");
    EXPECT_EQ(RefusalReport(Refusal::DrawsOwnTransparency, "overlay.exe", "Overlay"),
              "Not changed: overlay.exe, class Overlay: this window draws its own transparency");
    EXPECT_NE(RefusalReport(Refusal::Administrator, "taskmgr.exe", "TaskManagerWindow").find("start the monitor as administrator"),
              std::string::npos);
}

// Each new refusal is told with every one before it; one told already is not.
TEST(Refusal, EachReportNamesEveryRefusalSoFar)
{
    RefusalsTold told;
    const std::string first = RefusalReport(Refusal::Administrator, "taskmgr.exe", "TaskManagerWindow");
    EXPECT_EQ(told.Tell(Refusal::Administrator, "taskmgr.exe", "TaskManagerWindow"), first);
    EXPECT_FALSE(told.Tell(Refusal::Administrator, "taskmgr.exe", "TaskManagerWindow"));
    const std::string second = RefusalReport(Refusal::DrawsOwnTransparency, "overlay.exe", "Overlay");
    EXPECT_EQ(told.Tell(Refusal::DrawsOwnTransparency, "overlay.exe", "Overlay"), first + "\n" + second);
    // The program and class were told before, but with another reason. The reason is part of what
    // makes a refusal new.
    EXPECT_TRUE(told.Tell(Refusal::Refused, "taskmgr.exe", "TaskManagerWindow"));
}

TEST(OverlaysGiveBack, OnlyTheOverlaysThatDifferGoBack)
{
    // Against kPlain this look adds the layered, click-through and topmost flags and an alpha of
    // 90.
    const WindowLook asked{0x100 | kLayeredFlag | kTransparentFlag | kTopmostFlag, LayeredAttributes{0, 90, kAlphaAttribute}};
    const WindowChange back = OverlaysGiveBack(kPlain, asked);
    // Of the flags added, just click-through is cleared as a style bit. Topmost goes back through
    // its own field, and the layered flag and the alpha are not touched, so the opacity asked for
    // stays.
    EXPECT_EQ(back.clearBits, kTransparentFlag);
    EXPECT_EQ(back.setBits, 0u);
    EXPECT_EQ(back.topmost, false);
    EXPECT_FALSE(back.attributes);
    // An alpha is no overlay, so a look that differs in nothing else gives an empty change.
    EXPECT_EQ(OverlaysGiveBack(kPlain, kOwnAlpha), WindowChange{});
}

} // namespace
