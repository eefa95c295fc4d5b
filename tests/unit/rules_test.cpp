#include "finder/finder_match.h"
#include "monitor/settings_rules.h"
#include "monitor/tray_click.h"
#include "transparency/alpha.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(OpacityByte, KeepsTheLowEightBits)
{
    EXPECT_EQ(OpacityByte(0), 0);
    EXPECT_EQ(OpacityByte(128), 128);
    EXPECT_EQ(OpacityByte(255), 255);
    EXPECT_EQ(OpacityByte(300), 44);
    EXPECT_EQ(OpacityByte(-1), 255);
    EXPECT_EQ(OpacityByte(512), 0);
    EXPECT_EQ(OpacityByte(256), 0);
    EXPECT_EQ(OpacityByte(INT32_MIN), 0);
}

TEST(LayeredFlag, TouchesNoOtherBit)
{
    EXPECT_EQ(WithLayeredFlag(0x00000108u), 0x00080108u);
    EXPECT_EQ(WithLayeredFlag(0x00080108u), 0x00080108u);
    EXPECT_EQ(WithoutLayeredFlag(0xFFFFFFFFu), 0xFFF7FFFFu);
    EXPECT_EQ(WithoutLayeredFlag(0x00000100u), 0x00000100u);
}

TEST(SettingsPath, AppendsTheFileNameAsText)
{
    EXPECT_EQ(SettingsPath("C:\\Users\\me"), "C:\\Users\\me\\monitor.ini");
    EXPECT_EQ(SettingsPath("C:\\"), "C:\\\\monitor.ini");
}

struct NumberCase {
    const char* text;
    std::int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const NumberCase& c) { return out << '"' << c.text << '"'; }

class ReadNumberRuleTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberRuleTest, FallsBackOnAnythingThatIsNotANumber)
{
    EXPECT_EQ(ReadNumberRule(GetParam().text, 256), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, ReadNumberRuleTest, testing::Values(
    NumberCase{"160", 160}, NumberCase{"0x1388", 5000}, NumberCase{"0X1388", 5000},
    NumberCase{"0xffffffff", -1}, NumberCase{"0x123456789", 256}, NumberCase{"0x", 256},
    NumberCase{"0x-1", 256}, NumberCase{"0x$1", 256}, NumberCase{"0x 1", 256},
    NumberCase{"$1388", 5000}, NumberCase{"x10", 16}, NumberCase{"-1", -1},
    NumberCase{"", 256}, NumberCase{"half", 256}, NumberCase{"  7", 7}, NumberCase{"7 ", 256},
    NumberCase{"00", 0}, NumberCase{"0", 0}, NumberCase{"4294967295", 256}));

std::vector<std::string> Parse(const std::string& buffer, std::size_t copied, std::size_t size)
{
    return ParseKeyList(buffer.data(), copied, size);
}

TEST(ParseKeyList, ReadsNamesUpToTheFirstEmptyOne)
{
    const std::string buffer("Notepad\0Untitled - Notepad\0\0", 29);
    EXPECT_EQ(Parse(buffer, 27, 16384), (std::vector<std::string>{"Notepad", "Untitled - Notepad"}));
    EXPECT_TRUE(Parse(std::string(2, '\0'), 0, 16384).empty());
    EXPECT_EQ(Parse(std::string("a\0\0b\0\0", 6), 4, 16384), (std::vector<std::string>{"a"}));
}

TEST(ParseKeyList, DropsTheNameThatWasCutByAFullBuffer)
{
    // A 14-byte buffer holding "alpha", "beta" and "g", cut from "gamma".
    const std::string buffer("alpha\0beta\0g\0\0", 14);
    EXPECT_EQ(Parse(buffer, 14 - 2, 14), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_TRUE(Parse(std::string("abc\0\0", 5), 3, 5).empty());
}

TEST(ClickTracker, OnePressGivesAtMostOneClick)
{
    ClickTracker tracker;
    EXPECT_FALSE(tracker.Release(TMouseButton::mbLeft));
    tracker.Press(TMouseButton::mbLeft);
    tracker.Press(TMouseButton::mbRight);
    EXPECT_FALSE(tracker.Release(TMouseButton::mbMiddle));
    EXPECT_TRUE(tracker.Release(TMouseButton::mbLeft));
    EXPECT_FALSE(tracker.Release(TMouseButton::mbLeft));
    EXPECT_TRUE(tracker.Release(TMouseButton::mbRight));
}

TEST(ClickShiftState, HoldsTheButtonAndTheKeys)
{
    EXPECT_EQ(ClickShiftState(TMouseButton::mbLeft, {}), shift::Left);
    EXPECT_EQ(ClickShiftState(TMouseButton::mbRight, {true, false, true}), shift::Right | shift::Shift | shift::Ctrl);
    EXPECT_EQ(ClickShiftState(TMouseButton::mbMiddle, {false, true, false}), shift::Middle | shift::Alt);
}

TEST(TrayActionsFor, MiddleClosesLeftShowsRightHides)
{
    using A = std::vector<TrayAction>;
    EXPECT_EQ(TrayActionsFor(shift::Left), A{TrayAction::ShowNormal});
    EXPECT_EQ(TrayActionsFor(shift::Right | shift::Ctrl), A{TrayAction::HideMinimized});
    EXPECT_EQ(TrayActionsFor(shift::Middle | shift::Shift | shift::Alt), A{TrayAction::CloseWindow});
    EXPECT_EQ(TrayActionsFor(shift::Middle | shift::Left | shift::Right),
              (A{TrayAction::CloseWindow, TrayAction::ShowNormal, TrayAction::HideMinimized}));
    EXPECT_TRUE(TrayActionsFor(shift::Shift | shift::Double).empty());
}

TEST(WindowMatches, ClassThenTitleContainTheSearch)
{
    EXPECT_TRUE(WindowMatches("notepad", "", "notepad"));
    EXPECT_TRUE(WindowMatches("edit", "readme - notepad", "notepad"));
    EXPECT_TRUE(WindowMatches("", "", ""));
    EXPECT_TRUE(WindowMatches("tfinder", "opalune - window finder", "find"));
    EXPECT_FALSE(WindowMatches("edit", "readme", "notepad"));
    EXPECT_FALSE(WindowMatches("note", "pad", "notepad"));
}

} // namespace
