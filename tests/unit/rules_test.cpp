#include "finder/finder_match.h"
#include "settings/settings_rules.h"
#include "monitor/tray_click.h"
#include "looks/alpha.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <utility>

#include <ostream>
#include <string>

namespace {

TEST(OpacityByte, KeepsTheLowEightBits)
{
    EXPECT_EQ(OpacityByte(0), 0);
    EXPECT_EQ(OpacityByte(128), 128);
    EXPECT_EQ(OpacityByte(255), 255);
    // Nothing is clamped: 300 - 256 leaves 44, and 256 itself wraps to 0, fully transparent.
    EXPECT_EQ(OpacityByte(300), 44);
    EXPECT_EQ(OpacityByte(-1), 255);
    EXPECT_EQ(OpacityByte(512), 0);
    EXPECT_EQ(OpacityByte(256), 0);
    EXPECT_EQ(OpacityByte(INT32_MIN), 0);
}

TEST(FolderOf, ADrivesRootKeepsItsSeparator)
{
    EXPECT_EQ(FolderOf("C:\\Tools\\Opalune\\monitor.ini"), "C:\\Tools\\Opalune");
    EXPECT_EQ(FolderOf(SettingsPath("C:\\")), "C:\\");
    EXPECT_EQ(FolderOf("D:\\monitor.ini"), "D:\\");
    EXPECT_EQ(FolderOf("\\\\server\\share\\monitor.ini"), "\\\\server\\share");
    EXPECT_EQ(FolderOf("monitor.ini"), "");
}

TEST(SettingsPath, AppendsTheFileNameAsText)
{
    EXPECT_EQ(SettingsPath("C:\\Users\\me"), "C:\\Users\\me\\monitor.ini");
    // The parts are joined without tidying, so a folder that ends in a backslash gets a second
    // one.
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
    // 256 is the fallback passed in, so a 256 in the table means the text was refused.
    EXPECT_EQ(ReadNumberRule(GetParam().text, 256), GetParam().expected) << GetParam().text;
}

// Hex may start with 0x, 0X, $ or x and may fill all 32 bits, so 0xffffffff wraps to -1; the same
// value in decimal is out of range and refused. Spaces are skipped in front but not behind.
INSTANTIATE_TEST_SUITE_P(Table, ReadNumberRuleTest, testing::Values(
    NumberCase{"160", 160}, NumberCase{"0x1388", 5000}, NumberCase{"0X1388", 5000},
    NumberCase{"0xffffffff", -1}, NumberCase{"0x123456789", 256}, NumberCase{"0x", 256},
    NumberCase{"0x-1", 256}, NumberCase{"0x$1", 256}, NumberCase{"0x 1", 256},
    NumberCase{"$1388", 5000}, NumberCase{"x10", 16}, NumberCase{"-1", -1},
    NumberCase{"", 256}, NumberCase{"half", 256}, NumberCase{"  7", 7}, NumberCase{"7 ", 256},
    NumberCase{"00", 0}, NumberCase{"0", 0}, NumberCase{"4294967295", 256}),
    CaseName());

// Each name and its zero byte, then the final zero byte: 163 names of 99
// characters and one of 82 fill 16384 bytes exactly, and all of them fit.
// A rule's opacity and a key's step may be a percent of 255, rounded;
// anything else is read as a number, and a bad percent as no number.
TEST(ReadOpacityRule, APercentIsThatPartOf255)
{
    const std::vector<std::pair<const char*, std::int32_t>> cases{
        {"60%", 153}, {"60 %", 153}, {"0%", 0}, {"100%", 255}, {"5%", 13}, {"1%", 3}, {"50%", 128},
        {"101%", 256}, {"-5%", 256}, {"12.5%", 256}, {"%", 256}, {"x%", 256}, {"0060%", 256},
        {"150", 150}, {"0x80", 128}, {"abc", 256}};
    for (const auto& [text, alpha] : cases) EXPECT_EQ(ReadOpacityRule(text, 256), alpha) << text;
}

// Each name and its zero byte, then the final zero byte: 163 names of 99
// characters and one of 82 fill 16384 bytes exactly, and all of them fit.
TEST(NamesThatFit, KeepsTheNamesThatFillTheBufferExactly)
{
    // 163 * 100 + 83 + 1 = 16384.
    std::vector<std::string> names(163, std::string(99, 'n'));
    names.push_back(std::string(82, 'l'));
    EXPECT_EQ(NamesThatFit(names, 16384).size(), 164u);
    names.back() += 'x';
    EXPECT_EQ(NamesThatFit(names, 16384).size(), 163u);
    // Would fit by its size, as 16300 + 6 + 1 = 16307, but it comes too late.
    names.push_back("short");
    EXPECT_EQ(NamesThatFit(names, 16384).size(), 163u); // none after the one that did not fit
    // 16383 characters and two zero bytes make 16385, one too many.
    EXPECT_TRUE(NamesThatFit({std::string(16383, 'x')}, 16384).empty());
    EXPECT_EQ(NamesThatFit({std::string(16382, 'x')}, 16384).size(), 1u);
}

// The room counts UTF-16 units, as the window manager's reader counts
// characters: a Cyrillic letter is two bytes and one unit, an emoji four
// bytes and two units.
TEST(NamesThatFit, CountsUtf16UnitsNotBytes)
{
    std::string cyrillic;
    // 32764 bytes in UTF-8, which a count of bytes would turn away.
    for (int i = 0; i < 16382; ++i) cyrillic += "\u0416";
    EXPECT_EQ(NamesThatFit({cyrillic}, 16384).size(), 1u);
    std::string emoji;
    // 8191 * 2 = 16382 units, the longest single name that fits.
    for (int i = 0; i < 8191; ++i) emoji += "\U0001F600";
    EXPECT_EQ(NamesThatFit({emoji}, 16384).size(), 1u);
    EXPECT_TRUE(NamesThatFit({emoji + "x"}, 16384).empty());
}

// Of one key, in any case of its ASCII letters, the first entry stays, in
// the file's order, however many keys the section has (a repeated key
// costs a look-up, not a pass over every key before it).
TEST(FirstOfEachKey, KeepsTheFirstOfEachKeyInOrderAtAnySize)
{
    const std::vector<SectionEntry> small = FirstOfEachKey(
        {{"Step", "1", true}, {"STEP", "2", true}, {"Wheel", "Alt", true}, {"step", "3", true}, {"Stép", "4", true}});
    ASSERT_EQ(small.size(), 3u);
    EXPECT_EQ(small[0].value, "1");
    EXPECT_EQ(small[1].key, "Wheel");
    EXPECT_EQ(small[2].key, "Stép");
    std::vector<SectionEntry> many;
    for (int i = 0; i < 200000; ++i) many.push_back({"Key" + std::to_string(i % 100000), std::to_string(i), true});
    const std::vector<SectionEntry> first = FirstOfEachKey(many);
    ASSERT_EQ(first.size(), 100000u);
    EXPECT_EQ(first[99999].key, "Key99999");
    EXPECT_EQ(first[99999].value, "99999");
}

TEST(ClickTracker, OnePressGivesAtMostOneClick)
{
    ClickTracker tracker;
    EXPECT_FALSE(tracker.Release(TMouseButton::mbLeft));
    tracker.Press(TMouseButton::mbLeft);
    // Each button is remembered apart: the right press outlasts the left click and still gives its
    // own click at the end.
    tracker.Press(TMouseButton::mbRight);
    EXPECT_FALSE(tracker.Release(TMouseButton::mbMiddle));
    EXPECT_TRUE(tracker.Release(TMouseButton::mbLeft));
    EXPECT_FALSE(tracker.Release(TMouseButton::mbLeft));
    EXPECT_TRUE(tracker.Release(TMouseButton::mbRight));
}

TEST(ClickShiftState, HoldsTheButtonAndTheKeys)
{
    EXPECT_EQ(ClickShiftState(TMouseButton::mbLeft, {}), shift::Left);
    // The keys are given in the order Shift, Alt, Ctrl.
    EXPECT_EQ(ClickShiftState(TMouseButton::mbRight, {true, false, true}), shift::Right | shift::Shift | shift::Ctrl);
    EXPECT_EQ(ClickShiftState(TMouseButton::mbMiddle, {false, true, false}), shift::Middle | shift::Alt);
}

TEST(TrayActionsFor, MiddleClosesLeftShowsRightHides)
{
    using A = std::vector<TrayAction>;
    EXPECT_EQ(TrayActionsFor(shift::Left), A{TrayAction::ShowNormal});
    EXPECT_EQ(TrayActionsFor(shift::Right | shift::Ctrl), A{TrayAction::HideMinimized});
    EXPECT_EQ(TrayActionsFor(shift::Middle | shift::Shift | shift::Alt), A{TrayAction::CloseWindow});
    // Several buttons give several actions, in the fixed order middle, left, right; the keys held
    // add none.
    EXPECT_EQ(TrayActionsFor(shift::Middle | shift::Left | shift::Right),
              (A{TrayAction::CloseWindow, TrayAction::ShowNormal, TrayAction::HideMinimized}));
}

TEST(WindowMatches, ClassThenTitleContainTheSearch)
{
    EXPECT_TRUE(WindowMatches("notepad", "", "notepad"));
    EXPECT_TRUE(WindowMatches("edit", "readme - notepad", "notepad"));
    EXPECT_TRUE(WindowMatches("", "", ""));
    EXPECT_TRUE(WindowMatches("tfinder", "opalune - window finder", "find"));
    EXPECT_FALSE(WindowMatches("edit", "readme", "notepad"));
    // Class and title are searched one at a time, so a match cannot run from the end of one into
    // the other.
    EXPECT_FALSE(WindowMatches("note", "pad", "notepad"));
}

} // namespace
