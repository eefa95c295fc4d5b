#include "hotkeys/hotkey_settings.h"
#include "settings/problems_text.h"
#include "settings/settings_rules.h"
#include "hotkeys/key_hold.h"
#include "looks/alpha.h"
#include "hotkeys/key_text.h"
#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A key text and the chord it should give. A chord needs at least one modifier, so a mask of 0 is
// free to mark the texts that must be refused.
struct KeyCase {
    std::string text;
    std::uint32_t modifiers; // 0: not a key text
    std::uint32_t virtualKey;
};

// The longest case has 100,000 characters, too many for a test name or a failure message.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << (c.text.size() < 40 ? c.text : "long"); }

class KeyTextTest : public testing::TestWithParam<KeyCase> {};

// The parser answers with either a chord or a reason; a refusal without a reason would leave the
// user's problem list with nothing to say.
TEST_P(KeyTextTest, ParsesModifiersThenOneKey)
{
    const auto parsed = ParseKeyText(GetParam().text);
    if (!GetParam().modifiers) {
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_FALSE(std::get<std::string>(parsed).empty());
        return;
    }
    // The reason is read only when the assertion fails, which is when the variant holds it; read
    // at any other time, std::get would throw.
    ASSERT_TRUE(std::holds_alternative<KeyChord>(parsed)) << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<KeyChord>(parsed), (KeyChord{GetParam().modifiers, GetParam().virtualKey}));
}

using namespace modifier;

// Names match in any case and blanks around them are ignored, but the order is fixed: one or more
// different modifiers, then exactly one key. Letters and digits use their capital ASCII code as
// virtual key, and function keys count up from F1 at 0x70, so F24 is 0x70 + 23 = 0x87. F0, F25 and
// F01 show that the number must be 1 to 24 without a leading zero.
INSTANTIATE_TEST_SUITE_P(Table, KeyTextTest, testing::Values(
    KeyCase{"Ctrl+Alt+Down", Ctrl | Alt, 0x28}, KeyCase{"ctrl + alt + up", Ctrl | Alt, 0x26},
    KeyCase{"Ctrl+Alt+0", Ctrl | Alt, '0'}, KeyCase{"Shift+Win+t", Shift | Win, 'T'},
    KeyCase{"ALT+F1", Alt, 0x70}, KeyCase{"Alt+F24", Alt, 0x87}, KeyCase{"Ctrl+PageUp", Ctrl, 0x21},
    KeyCase{"Ctrl+PageDown", Ctrl, 0x22}, KeyCase{"Ctrl+Home", Ctrl, 0x24}, KeyCase{"Ctrl+End", Ctrl, 0x23},
    KeyCase{"Ctrl+Insert", Ctrl, 0x2D}, KeyCase{"Ctrl+Delete", Ctrl, 0x2E}, KeyCase{"Ctrl+Space", Ctrl, 0x20},
    KeyCase{"Ctrl+Plus", Ctrl, 0xBB}, KeyCase{"Ctrl+Minus", Ctrl, 0xBD}, KeyCase{"Ctrl+Left", Ctrl, 0x25},
    KeyCase{" Win+Right ", Win, 0x27},
    KeyCase{"Down", 0, 0}, KeyCase{"T", 0, 0}, KeyCase{"", 0, 0}, KeyCase{"   ", 0, 0},
    KeyCase{"Ctrl+Alt", 0, 0}, KeyCase{"Ctrl+Ctrl+T", 0, 0}, KeyCase{"Ctrl++T", 0, 0}, KeyCase{"Ctrl+T+", 0, 0},
    KeyCase{"Ctrl+T+U", 0, 0}, KeyCase{"Ctrl+F0", 0, 0}, KeyCase{"Ctrl+F25", 0, 0}, KeyCase{"Ctrl+F01", 0, 0},
    KeyCase{"Ctrl+Esc", 0, 0}, KeyCase{"Control+T", 0, 0}, KeyCase{"T+Ctrl", 0, 0}, KeyCase{"Ctrl+\xe9", 0, 0},
    KeyCase{"Ctrl+" + std::string(100000, 'x'), 0, 0}),
    CaseName());

TEST(HotkeySettings, ReadsEachActionAndTheStep)
{
    const HotkeySettings settings = ReadHotkeySettings(SectionEntries(
        {"LessOpaque=Ctrl+Alt+Down", "moreopaque = Ctrl+Alt+Up", "Normal=Ctrl+Alt+0", "ClickThrough=Ctrl+Alt+T",
         "AlwaysOnTop=Ctrl+Alt+P", "Remember=Ctrl+Alt+S", "Step=0x20", "wheel = ctrl + shift", "; a comment"}));
    EXPECT_TRUE(settings.problems.empty());
    ASSERT_EQ(settings.bindings.size(), 6u);
    EXPECT_EQ(settings.bindings[1].action, HotkeyAction::MoreOpaque);
    EXPECT_EQ(settings.bindings[1].text, "Ctrl+Alt+Up");
    EXPECT_EQ(settings.bindings[4].chord, (KeyChord{Ctrl | Alt, 'P'}));
    EXPECT_EQ(settings.bindings[5].action, HotkeyAction::Remember);
    EXPECT_EQ(settings.step, 32);
    EXPECT_EQ(settings.wheelModifiers, std::optional<std::uint32_t>(Ctrl | Shift));
    EXPECT_EQ(ReadHotkeySettings({}).step, 16);
    EXPECT_FALSE(ReadHotkeySettings({}).wheelModifiers); // the wheel is left alone
    EXPECT_EQ(ReadHotkeySettings(SectionEntries({"Step=5%"})).step, 13);
    EXPECT_EQ(ReadHotkeySettings(SectionEntries({"Step=0%"})).problems.size(), 1u); // no step at all
    EXPECT_TRUE(ReadHotkeySettings({}).inFullscreen);
    EXPECT_FALSE(ReadHotkeySettings(SectionEntries({"infullscreen=NO"})).inFullscreen);
    EXPECT_EQ(ReadHotkeySettings(SectionEntries({"InFullscreen=maybe"})).problems.size(), 1u);
}

TEST(HotkeySettings, ListsWhatItCannotUseWithTextAndReason)
{
    // One kind of mistake per line: no modifier, a chord already taken, an unknown action, a step
    // out of range, an unknown key, and a wheel entry with a key in it. Problems keep the order of
    // the lines, which the indexes below rely on.
    const HotkeySettings settings = ReadHotkeySettings(SectionEntries(
        {"LessOpaque=Down", "MoreOpaque=Ctrl+Alt+Up", "Normal=Ctrl+Alt+Up", "Fade=Ctrl+F", "Step=300",
         "ClickThrough=Ctrl+Alt+Nope", "Wheel=Ctrl+W", "Wheel=", "Wheel=Ctrl+Ctrl"}));
    // MoreOpaque came first and keeps the chord; only the later Normal is refused, with a reason
    // that names the entry holding it.
    ASSERT_EQ(settings.bindings.size(), 1u);
    // A step that cannot be used leaves the default of 16 instead of being cut to the range.
    EXPECT_EQ(settings.step, 16);
    EXPECT_FALSE(settings.wheelModifiers);
    ASSERT_EQ(settings.problems.size(), 6u); // of two equal keys, the first is read
    EXPECT_EQ(settings.problems[5].entry, "Wheel");
    EXPECT_EQ(settings.problems[5].text, "Ctrl+W");
    EXPECT_EQ(settings.problems[0].entry, "LessOpaque");
    EXPECT_EQ(settings.problems[0].text, "Down");
    EXPECT_NE(settings.problems[1].reason.find("MoreOpaque"), std::string::npos); // the same key twice
    EXPECT_EQ(settings.problems[2].entry, "Fade");
    EXPECT_EQ(settings.problems[3].entry, "Step");
    EXPECT_NE(settings.problems[4].reason.find("Nope"), std::string::npos);
    const std::string text = ProblemsText("hotkeys", settings.problems);
    EXPECT_NE(text.find("LessOpaque=Down: "), std::string::npos) << text;
    EXPECT_NE(text.find("Fade=Ctrl+F: "), std::string::npos) << text;
}

// The keys of the whole monitor are read as the others; F12 is named as
// Windows' own, not left to fail as if another program held it.
TEST(HotkeySettings, ReadsTheMonitorsKeysAndNamesF12AsWindowsOwn)
{
    const HotkeySettings settings =
        ReadHotkeySettings(SectionEntries({"Peek=Ctrl+Alt+Space", "pause=Ctrl+Alt+Home", "Forget=Ctrl+Alt+F", "Normal=Ctrl+Alt+F12"}));
    // The refused key does not cost the other three lines their bindings.
    ASSERT_EQ(settings.bindings.size(), 3u);
    EXPECT_EQ(settings.bindings[0].action, HotkeyAction::Peek);
    EXPECT_EQ(settings.bindings[1].action, HotkeyAction::Pause);
    EXPECT_EQ(settings.bindings[2].action, HotkeyAction::Forget);
    ASSERT_EQ(settings.problems.size(), 1u);
    EXPECT_EQ(settings.problems[0].entry, "Normal");
    EXPECT_NE(settings.problems[0].reason.find("debuggers"), std::string::npos);
}

// A window neither layered nor on top, with one other style bit set, which has to be there again
// after Normal.
const WindowLook kNormal{0x100, std::nullopt};

// Applies the change as the window would, to follow a run of presses.
WindowLook After(const WindowLook& look, const KeyStep& step)
{
    // The style bits change first and topmost is set afterwards, since the change carries it in a
    // field of its own. Attributes and topmost are optional: when the step leaves them out, the
    // look keeps what it had.
    WindowLook next{ChangedStyle(look.exStyle, step.change), look.attributes};
    if (step.change.attributes) next.attributes = step.change.attributes;
    if (step.change.topmost) next.exStyle = (next.exStyle & ~kTopmostFlag) | (*step.change.topmost ? kTopmostFlag : 0);
    return next;
}

// With a step of 100 an opaque window goes from 255 to 155, then stays at 100 for all further
// presses. Going up, 200 + 100 would pass 255, so the window stops being layered altogether rather
// than staying layered at full opacity.
TEST(KeyHold, StepsDownStopAtTheStepAndStepsUpEndNormal)
{
    KeyHold hold(kNormal, kNormal);
    WindowLook look = kNormal;
    std::vector<std::string> notes;
    for (int i = 0; i < 20; ++i) {
        const KeyStep step = hold.LessOpaque(100);
        look = After(look, step);
        notes.push_back(step.note);
    }
    EXPECT_EQ(notes[0], "155 (61 %)");
    EXPECT_EQ(notes[1], "100 (39 %)"); // not 55 but the step: no key makes a window invisible
    EXPECT_EQ(notes[19], "100 (39 %)");
    EXPECT_TRUE(look.Layered());
    EXPECT_EQ(look.attributes->alpha, 100);
    look = After(look, hold.MoreOpaque(100));
    EXPECT_EQ(look.attributes->alpha, 200);
    const KeyStep past = hold.MoreOpaque(100);
    EXPECT_EQ(past.note, "normal");
    look = After(look, past);
    EXPECT_FALSE(look.Layered());
    // A press beyond normal changes nothing more and says so again.
    EXPECT_EQ(hold.MoreOpaque(100).note, "normal");
}

// The panel's slider: an opacity as it is given, 255 the window normal
// again; each whole percent comes back as itself.
TEST(KeyHold, AnOpacitySetIsTakenAsItIsAndFullIsNormal)
{
    KeyHold hold(kNormal, kNormal);
    const KeyStep set = hold.SetOpacity(AlphaOfPercent(70));
    ASSERT_TRUE(set.change.attributes);
    EXPECT_EQ(set.change.attributes->alpha, 179);
    EXPECT_EQ(set.note, "179 (70 %)");
    EXPECT_EQ(hold.LessOpaque(13).change.attributes->alpha, 166); // the keys step on from it
    const KeyStep full = hold.SetOpacity(255);
    EXPECT_EQ(full.note, "normal");
    EXPECT_FALSE(After(After(kNormal, set), full).Layered());
    for (int percent = 0; percent <= 100; ++percent) EXPECT_EQ(PercentOfAlpha(AlphaOfPercent(percent)), percent);
}

TEST(KeyHold, ALayeredWindowStepsFromItsOwnOpacity)
{
    const WindowLook own{kLayeredFlag, LayeredAttributes{0, 10, kAlphaAttribute}};
    KeyHold hold(own, own);
    // The floor is the step, but it never raises a window: 10 is under 16, so a press for less
    // opaque keeps 10, and the next one up gives 10 + 16 = 26.
    EXPECT_EQ(hold.LessOpaque(16).change.attributes->alpha, 10); // below the step already: it stays
    EXPECT_EQ(hold.MoreOpaque(16).change.attributes->alpha, 26);
    // Layered without known attributes counts as opaque, so the first step down is 255 - 16 = 239.
    const WindowLook opaqueLook{kLayeredFlag, std::nullopt};
    KeyHold opaque(opaqueLook, opaqueLook);
    EXPECT_EQ(opaque.LessOpaque(16).change.attributes->alpha, 239);
}

TEST(KeyHold, ClickThroughAndOnTopToggleAndNormalGivesEverythingBack)
{
    // Click-through makes the window layered, so a plain one gets alpha 255 with it and looks
    // unchanged.
    KeyHold hold(kNormal, kNormal);
    WindowLook look = kNormal;
    KeyStep step = hold.ToggleClickThrough();
    EXPECT_EQ(step.note, "click-through on");
    look = After(look, step);
    EXPECT_TRUE(look.ClickThrough());
    EXPECT_TRUE(look.Layered());
    EXPECT_EQ(look.attributes->alpha, 255);
    step = hold.ToggleTopmost();
    EXPECT_EQ(step.note, "on top on");
    look = After(look, step);
    EXPECT_TRUE(look.Topmost());
    look = After(look, hold.LessOpaque(16));
    // Turning click-through off keeps the window layered, because the opacity of 239 set in
    // between still needs it.
    step = hold.ToggleClickThrough();
    EXPECT_EQ(step.note, "click-through off");
    look = After(look, step);
    EXPECT_FALSE(look.ClickThrough());
    EXPECT_EQ(look.attributes->alpha, 239);
    look = After(look, hold.Normal(kNormal));
    EXPECT_EQ(look.exStyle, kNormal.exStyle);
}

TEST(KeyHold, AColourKeyOfTheWindowsOwnIsKept)
{
    // The alpha of 0 is not in force, as the flags name the colour key only; the steps therefore
    // start from 255, not from 0. The first gives 239 and sets both flags, 1 | 2 = 3, while Normal
    // returns the attributes exactly as found.
    const LayeredAttributes own{0x00FF00FF, 0, 1}; // colour key only
    const WindowLook found{kLayeredFlag, own};
    KeyHold hold(found, found);
    const KeyStep step = hold.LessOpaque(16);
    EXPECT_EQ(step.change.attributes, (LayeredAttributes{0x00FF00FF, 239, 3}));
    EXPECT_EQ(hold.Normal(found).change.attributes, own);
}

// A rule made the window 150 before the first key: the keys step from 150,
// and Normal gives back the window as it was before the rule.
TEST(KeyHold, StepsFromTheLookNowAndGivesBackTheLookFound)
{
    const WindowLook found{0, std::nullopt};
    KeyHold hold(found, WindowLook{kLayeredFlag, LayeredAttributes{0, 150, kAlphaAttribute}});
    EXPECT_EQ(hold.LessOpaque(16).change.attributes->alpha, 134);
    const WindowChange normal = hold.Normal(found).change;
    // The window was not layered when found, so giving it back means clearing the layered bit,
    // with no attributes to set.
    EXPECT_EQ(normal.clearBits & kLayeredFlag, kLayeredFlag);
    EXPECT_FALSE(normal.attributes);
}

// Percent is of 255: 158 is 61.96, so 62, and 16 is 6.27, so 6.
TEST(PercentText, RoundsToWholePercent)
{
    EXPECT_EQ(PercentText(158), "62 %");
    EXPECT_EQ(PercentText(255), "100 %");
    EXPECT_EQ(PercentText(16), "6 %");
    EXPECT_EQ(OpacityText(239), "239 (94 %)");
}

} // namespace
