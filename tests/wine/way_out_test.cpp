// A way back out of what the monitor did: while Peek is held every window
// it changed shows as found (its own opacity, clickable, not on top) and
// gets its look back when the key is let go; Pause gives everything back
// and changes nothing until it is pressed again; Forget takes a window's
// remembered rule away and gives the window back as found; Remember tells
// the truth about a window a name decides; Normal's note comes once the
// window is as found; the wheel reaches a window the monitor made
// click-through; a rule's HoverAlpha shows while the pointer is over its
// window.
#include "monitor_fixture.h"
#include "target_window.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

constexpr const char* kKeys = "[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\nRemember=Ctrl+Alt+S\nForget=Ctrl+Alt+F\n"
                              "Peek=Ctrl+Alt+P\nPause=Ctrl+Alt+U\n";

class WayOut : public Monitor {
protected:
    std::string File() const { return ReadBytes(scratch_.File("monitor.ini")); }

    // Pressed and held into the window, until the desktop sees it held.
    static void HoldKeys(const TargetWindow& target, const std::string& keys, int virtualKey)
    {
        FocusForKeys(target.Handle());
        const auto held = [&] { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; };
        for (int attempt = 0; attempt < 3 && !held(); ++attempt) {
            RunUnix("Z:\\usr\\bin\\xdotool keyup " + keys + " keydown " + keys);
            WaitUntil(held, 1000);
        }
    }
    static void LetGo(const std::string& keys) { RunUnix("Z:\\usr\\bin\\xdotool keyup " + keys); }

    static bool OnTop(const TargetWindow& target) { return (target.ExStyle() & WS_EX_TOPMOST) != 0; }
    static bool ClickThrough(const TargetWindow& target) { return (target.ExStyle() & WS_EX_TRANSPARENT) != 0; }
};

// A rule's window (its application's own opacity 150, the rule's 90,
// click-through and on top), a window the keys set and a [Windows] name's
// window: all as found while Peek is held, all as set again once it is let
// go.
TEST_F(WayOut, PeekShowsEveryWindowAsFoundWhileItIsHeld)
{
    TargetWindow ruled("Peek Ruled", "PeekRuledClass");
    ruled.SetOwnOpacity(150);
    TargetWindow keyed("Peek Keyed", "PeekKeyedClass");
    TargetWindow named("Peek Named", "PeekNamedClass");
    StartHidden(std::string("[Properties]\nUpdateTime=200\n[Windows]\nPeek Named=100\n"
                            "[Rule peek]\nClass=PeekRuledClass\nAlpha=90\nClickThrough=yes\nAlwaysOnTop=yes\n") + kKeys);
    Press(keyed, "ctrl+alt+Down");
    const auto allSet = [&] {
        return ruled.Opacity() == 90 && ClickThrough(ruled) && OnTop(ruled) && keyed.Opacity() == 239 && named.Opacity() == 100;
    };
    ASSERT_TRUE(WaitUntil(allSet, 3000));
    HoldKeys(keyed, "ctrl+alt+p", 'P');
    // As found to the eye: a window found normal may stay layered, at full opacity.
    EXPECT_TRUE(WaitUntil([&] {
        return ruled.Opacity() == 150 && !ClickThrough(ruled) && !OnTop(ruled) && (keyed.Opacity() == -1 || keyed.Opacity() == 255) &&
               !named.Layered();
    }, 2000)) << ruled.Opacity() << " " << keyed.Opacity() << " " << named.Opacity();
    // Held longer than passes and follow-ups take: still as found.
    for (int look = 0; look < 10; ++look) {
        Sleep(100);
        EXPECT_EQ(ruled.Opacity(), 150);
        EXPECT_FALSE(named.Layered());
    }
    LetGo("ctrl+alt+p");
    EXPECT_TRUE(WaitUntil(allSet, 2000)) << ruled.Opacity() << " " << keyed.Opacity() << " " << named.Opacity();
    CloseAndExpectExitZero();
    EXPECT_EQ(ruled.Opacity(), 150);
    EXPECT_FALSE(OnTop(ruled));
}

// A window the keys made click-through, too busy to answer as Peek is let
// go: it gets the keys' look back as soon as it answers.
TEST_F(WayOut, PeekGivesTheKeysLookBackToAWindowThatAnswersLate)
{
    TargetWindow keyed("Peek Late", "PeekLateClass");
    StartHidden(std::string("[Properties]\nUpdateTime=0\n") + kKeys + "ClickThrough=Ctrl+Alt+T\n");
    Press(keyed, "ctrl+alt+Down");
    Press(keyed, "ctrl+alt+t");
    ASSERT_TRUE(WaitUntil([&] { return keyed.Opacity() == 239 && ClickThrough(keyed); }, 3000));
    HoldKeys(keyed, "ctrl+alt+p", 'P');
    ASSERT_TRUE(WaitUntil([&] { return !ClickThrough(keyed); }, 2000));
    // Held until the window's last answer is no longer fresh enough to
    // spare the next change its question; Peek keeps it as found meanwhile.
    ASSERT_TRUE(WaitUntil([&] {
        EXPECT_FALSE(ClickThrough(keyed));
        return LastAnswerIsStale(keyed);
    }, 1000, 5));
    keyed.AnswerSlowly(600);
    LetGo("ctrl+alt+p");
    // The question the change waits on is being answered, too late for it.
    ASSERT_TRUE(WaitUntil([&] { return keyed.SlowAnswers() > 0; }, 3000));
    keyed.AnswerSlowly(0);
    EXPECT_TRUE(WaitUntil([&] { return ClickThrough(keyed) && keyed.Opacity() == 239; }, 3000)) << keyed.Opacity();
    CloseAndExpectExitZero();
}

// Paused, every window is as found, a new window that a rule matches stays
// as it is, and the other keys do nothing; resumed, all is applied again.
TEST_F(WayOut, PauseGivesEverythingBackUntilResumed)
{
    TargetWindow ruled("Pause Ruled", "PauseRuledClass");
    TargetWindow keyed("Pause Keyed", "PauseKeyedClass");
    StartHidden(std::string("[Properties]\nUpdateTime=200\n[Rule pause]\nClass=PauseRuledClass\nAlpha=90\n"
                            "ClickThrough=yes\n") + kKeys);
    Press(keyed, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return ruled.Opacity() == 90 && keyed.Opacity() == 239; }, 3000));
    Press(keyed, "ctrl+alt+u");
    EXPECT_TRUE(NoteSays("Paused"));
    EXPECT_TRUE(WaitUntil([&] { return !ruled.Layered() && !ClickThrough(ruled) && !keyed.Layered(); }, 2000));
    TargetWindow late("Pause Late", "PauseRuledClass");
    Press(keyed, "ctrl+alt+Down");
    // Many times the time a rule takes to reach a new window, and several passes.
    Sleep(1000);
    EXPECT_FALSE(late.Layered());
    EXPECT_FALSE(keyed.Layered());
    EXPECT_FALSE(ruled.Layered());
    Press(keyed, "ctrl+alt+u");
    EXPECT_TRUE(NoteSays("Resumed"));
    EXPECT_TRUE(WaitUntil([&] { return ruled.Opacity() == 90 && late.Opacity() == 90 && ClickThrough(late); }, 2000));
    EXPECT_FALSE(keyed.Layered()) << "what the keys did before the pause is not the rules' to bring back";
    Press(keyed, "ctrl+alt+Down");
    EXPECT_TRUE(WaitUntil([&] { return keyed.Opacity() == 239; }, 2000));
    CloseAndExpectExitZero();
}

// A window of its own opacity 150 under its remembered rule: Forget takes
// the rule out, every other byte of the file as it was, and the window is
// at 150 again; a second Forget says there is nothing to forget.
TEST_F(WayOut, ForgetTakesTheRememberedRuleAndGivesTheWindowBack)
{
    TargetWindow target("Forget Own", "ForgetOwnClass");
    target.SetOwnOpacity(150);
    const std::string user = std::string("; mine\r\n[Properties]\r\nUpdateTime=0\r\n") + kKeys + "[Rule Theirs]\r\nTitle=x\r\nAlpha=9\r\n";
    const std::string remembered = "[Rule wine_tests.exe]\r\n; Written by the Remember key, which changes or removes it\r\n"
                                   "Exe=wine_tests.exe\r\nClass=ForgetOwnClass\r\nAlpha=60\r\n\r\n";
    const std::size_t at = user.find("[Rule Theirs]");
    StartHidden(user.substr(0, at) + remembered + user.substr(at));
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 60; }, 3000));
    Press(target, "ctrl+alt+f");
    ASSERT_TRUE(NoteSays("Forgotten"));
    EXPECT_EQ(File(), user);
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 150; }, 2000));
    Press(target, "ctrl+alt+f");
    EXPECT_TRUE(NoteSays("Nothing remembered for this window"));
    EXPECT_EQ(File(), user);
    CloseAndExpectExitZero();
}

// A Forget that cannot write the file changes nothing, as a failed Remember:
// the window stays as the keys set it, and they go on from there.
TEST_F(WayOut, AForgetThatFailsLeavesTheWindowAsItIs)
{
    TargetWindow target("Forget Fails", "ForgetFailsClass");
    const std::string settings = std::string("[Properties]\r\nUpdateTime=0\r\n") + kKeys +
                                 "[Rule wine_tests.exe]\r\n; Written by the Remember key, which changes or removes it\r\n"
                                 "Exe=wine_tests.exe\r\nClass=ForgetFailsClass\r\nAlpha=239\r\n";
    StartHidden(settings);
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 3000));
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 223; }, 2000));
    const std::string path = scratch_.File("monitor.ini");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    Press(target, "ctrl+alt+f");
    EXPECT_TRUE(NoteSays("Not forgotten: monitor.ini cannot be written (the file is read-only)"));
    Press(target, "ctrl+alt+Down");
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 207; }, 2000)) << target.Opacity();
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(File(), settings);
    CloseAndExpectExitZero();
    EXPECT_FALSE(target.Layered());
}

// A [Windows] name decides its window, before a key touched it and after:
// Remember says so and writes nothing, and what the keys set goes back, by
// Normal and at the end.
TEST_F(WayOut, RememberOnANamedWindowSaysTheNameDecides)
{
    TargetWindow target("Remember Named", "RememberNamedClass");
    TargetWindow witness("Remember Named Witness");
    const std::string settings = std::string("[Properties]\nUpdateTime=200\n[Windows]\nRemember Named=120\n"
                                             "Remember Named Witness=60\n") + kKeys +
                                 "AlwaysOnTop=Ctrl+Alt+T\nNormal=Ctrl+Alt+0\n";
    StartHidden(settings);
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 120; }, 3000));
    Press(target, "ctrl+alt+s");
    EXPECT_TRUE(NoteSays("Not remembered: a name of [Windows] decides this window"));
    Press(target, "ctrl+alt+t");
    ASSERT_TRUE(WaitUntil([&] { return OnTop(target); }, 2000));
    WaitForNoteToGo();
    WaitForPasses(witness); // passes that leave the window to the keys
    Press(target, "ctrl+alt+s");
    EXPECT_TRUE(NoteSays("Not remembered: a name of [Windows] decides this window"));
    EXPECT_EQ(File(), settings);
    Press(target, "ctrl+alt+0");
    EXPECT_TRUE(WaitUntil([&] { return !OnTop(target) && target.Opacity() == 120; }, 2000)) << target.Opacity();
    Press(target, "ctrl+alt+t");
    ASSERT_TRUE(WaitUntil([&] { return OnTop(target); }, 2000));
    CloseAndExpectExitZero();
    EXPECT_FALSE(OnTop(target));
}

// The wheel over a window the monitor made click-through steps that
// window, not the one beneath it.
TEST_F(WayOut, TheWheelReachesAWindowTheMonitorMadeClickThrough)
{
    TargetWindow under("Wheel Beneath", "WheelBeneathClass");
    TargetWindow over("Wheel Through", "WheelThroughClass");
    SetWindowPos(under.Handle(), nullptr, 100, 300, 300, 160, SWP_NOZORDER);
    SetWindowPos(over.Handle(), HWND_TOP, 120, 320, 240, 120, 0);
    StartHidden(std::string("[Properties]\nUpdateTime=0\n[Rule through]\nClass=WheelThroughClass\nAlpha=200\n"
                            "ClickThrough=yes\n") + kKeys + "Wheel=Ctrl+Shift\nStep=16\n");
    ASSERT_TRUE(WaitUntil([&] { return over.Opacity() == 200 && ClickThrough(over); }, 3000));
    FocusForKeys(under.Handle());
    SetWindowPos(over.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const auto held = [] { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) && (GetAsyncKeyState(VK_SHIFT) & 0x8000); };
    for (int attempt = 0; attempt < 3 && !held(); ++attempt) {
        RunUnix("Z:\\usr\\bin\\xdotool keyup ctrl+shift keydown ctrl+shift");
        WaitUntil(held, 1000);
    }
    ClickAt({240, 380}, MouseButton::WheelDown);
    RunUnix("Z:\\usr\\bin\\xdotool keyup ctrl+shift");
    EXPECT_TRUE(WaitUntil([&] { return over.Opacity() == 184; }, 2000)) << over.Opacity();
    EXPECT_FALSE(under.Layered());
    CloseAndExpectExitZero();
}

// A window that answers too slowly to be changed: each key's note says
// nothing changed, and nothing is made later; once it answers in time again,
// the next key steps from what the window shows, not from what was asked.
TEST_F(WayOut, AWindowThatDoesNotAnswerIsNotChangedAndTheNoteSaysSo)
{
    TargetWindow busy("Keys Busy", "KeysBusyClass");
    StartHidden(std::string("[Properties]\nUpdateTime=0\n") + kKeys + "ClickThrough=Ctrl+Alt+T\n");
    busy.AnswerSlowly(600);
    for (const char* keys : {"ctrl+alt+Down", "ctrl+alt+t"}) {
        WaitForNoteToGo();
        Press(busy, keys);
        EXPECT_TRUE(NoteSays("Not changed: the window does not answer")) << keys;
    }
    busy.AnswerSlowly(0);
    WaitForInputHandled(busy.Handle());
    EXPECT_FALSE(busy.Layered()) << "made later, by surprise: " << busy.Opacity();
    Press(busy, "ctrl+alt+Down");
    EXPECT_TRUE(WaitUntil([&] { return busy.Opacity() == 239; }, 2000)) << busy.Opacity();
    EXPECT_TRUE(NoteSays("239 (94 %)"));
    EXPECT_EQ(busy.ExStyle() & WS_EX_TRANSPARENT, 0u);
    CloseAndExpectExitZero();
    EXPECT_FALSE(busy.Layered());
}

// A window whose application keeps its click-through off: three steps of
// opacity are made, the click-through is refused, and the window is given
// back whole before the keys let it go, its record with it.
TEST_F(WayOut, ARefusalAfterEarlierStepsGivesThemBack)
{
    TargetWindow target(TargetWindow::Args{.title = "Refuses Through", .className = "RefusesThroughClass",
                                           .keepsBits = WS_EX_TRANSPARENT});
    StartHidden(std::string("[Properties]\nUpdateTime=0\n") + kKeys + "ClickThrough=Ctrl+Alt+T\nNormal=Ctrl+Alt+0\n");
    for (int press = 0; press < 3; ++press) Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 207; }, 3000)) << target.Opacity();
    Press(target, "ctrl+alt+t");
    EXPECT_TRUE(NoteSays("Not changed: this window would not take the change"));
    EXPECT_TRUE(WaitUntil([&] { return !target.Layered() && !GetPropA(target.Handle(), "Opalune.FoundLook"); }, 2000))
        << target.Opacity();
    Press(target, "ctrl+alt+Down");
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 2000)) << "207 counted as found: " << target.Opacity();
    Press(target, "ctrl+alt+0");
    EXPECT_TRUE(WaitUntil([&] { return !target.Layered(); }, 2000));
    CloseAndExpectExitZero();
}

// Normal's note says what the window shows, once it shows it: a window that
// does not answer is not normal yet, and is given back as soon as it
// answers; a window whose application has since come to keep its layered
// style stays as it is, and the note says why.
struct NormalCase {
    const char* name;
    void (*hinder)(TargetWindow& target);
    const char* note;
    bool normalOnceItAnswers;
};

std::ostream& operator<<(std::ostream& out, const NormalCase& c) { return out << c.name; }

class NormalNote : public WayOut, public testing::WithParamInterface<NormalCase> {};

TEST_P(NormalNote, ComesOnceTheWindowIsAsFound)
{
    TargetWindow target("Normal Note", "NormalNoteClass");
    StartHidden(std::string("[Properties]\nUpdateTime=0\n") + kKeys + "Normal=Ctrl+Alt+0\n");
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 3000)) << target.Opacity();
    WaitForNoteToGo();
    GetParam().hinder(target);
    Press(target, "ctrl+alt+0");
    EXPECT_TRUE(NoteSays(GetParam().note));
    EXPECT_EQ(target.Opacity(), 239);
    if (GetParam().normalOnceItAnswers) {
        target.AnswerSlowly(0);
        EXPECT_TRUE(WaitUntil([&] { return !target.Layered(); }, 3000)) << target.Opacity();
        EXPECT_TRUE(NoteSays("normal"));
    }
    CloseAndExpectExitZero();
}

INSTANTIATE_TEST_SUITE_P(
    Table, NormalNote,
    testing::Values(NormalCase{"busy", [](TargetWindow& target) { target.AnswerSlowly(600); },
                               "Not normal yet: the window does not answer", true},
                    NormalCase{"keeping its style", [](TargetWindow& target) { target.KeepStyleBits(WS_EX_LAYERED); },
                               "Not changed: this window would not take the change", false}),
    CaseName());

// A window for a hover rule at (100, 300) and, under the pointer at first,
// a window elsewhere at (700, 500): elsewhere is a window too, as the
// desktop is on Windows, since Wine sees no pointer over X's bare root.
struct HoverScene {
    explicit HoverScene(const std::string& name)
        : target(name + " Target", name + "TargetClass"), elsewhere(name + " Elsewhere", name + "ElsewhereClass")
    {
        SetWindowPos(target.Handle(), nullptr, 100, 300, 240, 120, SWP_NOZORDER);
        SetWindowPos(elsewhere.Handle(), nullptr, 700, 500, 300, 300, SWP_NOZORDER);
        RunUnix("Z:\\usr\\bin\\xdotool mousemove 900 700");
    }
    TargetWindow target;
    TargetWindow elsewhere;
};

// The pointer over a click-through window of a rule with HoverAlpha: the
// window takes it; the pointer gone, the rule's Alpha again.
TEST_F(WayOut, HoverShowsTheHoverAlphaWhileThePointerIsOver)
{
    HoverScene scene("Hover");
    TargetWindow& target = scene.target;
    StartHidden("[Properties]\nUpdateTime=0\n[Rule hover]\nClass=HoverTargetClass\nAlpha=100\nHoverAlpha=230\n"
                "ClickThrough=yes\n");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 100 && ClickThrough(target); }, 3000));
    for (int round = 0; round < 2; ++round) {
        RunUnix("Z:\\usr\\bin\\xdotool mousemove 200 350 mousemove 220 360");
        EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 230; }, 2000)) << target.Opacity();
        RunUnix("Z:\\usr\\bin\\xdotool mousemove 880 690 mousemove 850 650");
        EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 100; }, 2000)) << target.Opacity();
    }
    CloseAndExpectExitZero();
}

// The system drops a low-level hook that answers too slowly, without a
// word; the monitor sees that as a pointer that moves while its hook sees
// nothing, and installs the hook again. Moving the pointer with
// SetCursorPos is such a move: it is no input, so no hook sees it. After
// two checks of the hook the log says it was installed again, and the new
// hook serves the hover at once.
TEST_F(WayOut, AHookThatSeesNoMovesIsInstalledAgainAndServes)
{
    HoverScene scene("Hook");
    TargetWindow& target = scene.target;
    StartHidden("[Properties]\nUpdateTime=0\nLog=monitor.log\n[Rule hover]\nClass=HookTargetClass\nAlpha=100\n"
                "HoverAlpha=230\n");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 100; }, 3000));
    const std::string log = scratch_.File("monitor.log");
    constexpr const char* kReinstalled = "the system had dropped the mouse hook";
    ASSERT_EQ(ReadBytes(log).find(kReinstalled), std::string::npos);
    // Over no window, moved without input until the checks see it: Wine
    // makes input of the moves the X server reports over its own windows.
    int step = 0;
    EXPECT_TRUE(WaitUntil([&] {
        SetCursorPos(1150 + step % 2 * 50, 60 + step % 3 * 30); // a move each tenth of a second
        ++step;
        Sleep(100);
        return ReadBytes(log).find(kReinstalled) != std::string::npos;
    }, 8000)) << ReadBytes(log);
    EXPECT_EQ(target.Opacity(), 100); // no move of the pointer's onto it was seen
    RunUnix("Z:\\usr\\bin\\xdotool mousemove 200 350 mousemove 220 360");
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 230; }, 2000)) << target.Opacity();
    CloseAndExpectExitZero();
}

} // namespace
