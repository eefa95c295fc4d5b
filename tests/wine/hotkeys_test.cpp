// The monitor's hotkeys with real key presses (xdotool) while a window of
// another process is in front: steps down and up and both ends, normal,
// click-through, on top, the note, the [Windows] passes held off, keys
// taken by another program, key texts it cannot use, and the windows given
// back when the monitor ends.
#include "monitor_fixture.h"
#include "target_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr const char* kKeys = "[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\nMoreOpaque=Ctrl+Alt+Up\nNormal=Ctrl+Alt+0\n"
                              "ClickThrough=Ctrl+Alt+T\nAlwaysOnTop=Ctrl+Alt+P\n";

class Keys : public Monitor {
protected:
    HWND Note() const { return process_->FindWindowOfClass("OpaluneFeedbackNote"); }
};

// InFullscreen=no: while a window that covers its monitor is in front, the
// keys are the system's again (this process can take the chord, and the
// window gets the key, changed by nothing); a smaller window in front gets
// them back.
TEST_F(Keys, InFullscreenNoLetsAFullscreenWindowHaveTheKeys)
{
    TargetWindow game("Fullscreen Game");
    SetWindowLongA(game.Handle(), GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
    SetWindowPos(game.Handle(), HWND_TOP, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), SWP_FRAMECHANGED);
    StartHidden("[Properties]\nUpdateTime=0\n[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\nInFullscreen=no\n");
    const auto free = [] { // whether the chord is nobody's: the monitor let it go
        const bool taken = RegisterHotKey(nullptr, 77, MOD_CONTROL | MOD_ALT, VK_DOWN) != FALSE;
        if (taken) UnregisterHotKey(nullptr, 77);
        return taken;
    };
    ASSERT_FALSE(free()) << "the monitor holds the key while nothing is in fullscreen";
    FocusForKeys(game.Handle());
    ASSERT_TRUE(WaitUntil(free, 3000)) << "the key was not let go";
    const int before = game.KeyPresses();
    PressKey("ctrl+alt+Down");
    EXPECT_TRUE(WaitUntil([&] { return game.KeyPresses() > before; }, 3000));
    EXPECT_FALSE(game.Layered());
    SetWindowLongA(game.Handle(), GWL_STYLE, static_cast<LONG>(WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    SetWindowPos(game.Handle(), nullptr, 40, 40, 600, 400, SWP_NOZORDER | SWP_FRAMECHANGED);
    // Where each press goes shows whether the monitor took the key back: to
    // the game while it is let go, to the monitor once taken. Taking the
    // chord to find out, as above, could hold it at the very moment the
    // monitor asks for it again, and the monitor leaves a key another
    // program holds with that program.
    const auto pressReachesTheMonitor = [&] {
        const int presses = game.KeyPresses();
        Press(game, "ctrl+alt+Down");
        WaitUntil([&] { return game.Opacity() == 239 || game.KeyPresses() > presses; }, 2000);
        return game.Opacity() == 239;
    };
    EXPECT_TRUE(WaitUntil(pressReachesTheMonitor, 3000)) << "the key did not come back: " << game.Opacity();
    CloseAndExpectExitZero();
}

TEST_F(Keys, StepsDownStopAtTheStepAndStepsUpEndNormal)
{
    TargetWindow target("Key Steps");
    StartHidden(std::string(kKeys) + "Step=100\n");
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 155; }, 2000));
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 100; }, 2000));
    Press(target, "ctrl+alt+Down"); // at the step already: it stays, as the Up's 200 shows
    Press(target, "ctrl+alt+Up");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 200; }, 2000)) << target.Opacity();
    Press(target, "ctrl+alt+Up");
    EXPECT_TRUE(WaitUntil([&] { return !target.Layered(); }, 2000));
    CloseAndExpectExitZero();
}

TEST_F(Keys, EachPressShowsANoteThatTakesNoFocusAndNoClicks)
{
    TargetWindow target("Key Note");
    StartHidden(kKeys);
    Press(target, "ctrl+alt+Down");
    HWND note = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (note = Note()) && IsWindowVisible(note); }, 2000));
    char text[64] = {};
    GetWindowTextA(note, text, sizeof text);
    EXPECT_STREQ(text, "239 (94 %)");
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(note, GWL_EXSTYLE));
    EXPECT_TRUE(exStyle & WS_EX_NOACTIVATE);
    EXPECT_TRUE(exStyle & WS_EX_TRANSPARENT);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_EQ(GetForegroundWindow(), target.Handle());
    RECT noteAt{}, targetAt{};
    GetWindowRect(note, &noteAt);
    GetWindowRect(target.Handle(), &targetAt);
    EXPECT_GE(noteAt.top, targetAt.top);
    EXPECT_LE(noteAt.bottom, targetAt.bottom);
    UpdateWindow(note); // painted, for the picture
    Screenshot("hotkey-note");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(note); }, 3000)); // about a second
    Press(target, "ctrl+alt+t");
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(note) != 0; }, 2000));
    GetWindowTextA(note, text, sizeof text);
    EXPECT_STREQ(text, "click-through on");
    CloseAndExpectExitZero();
}

TEST_F(Keys, ClickThroughAndOnTopToggleAndNormalGivesBackWhatWasThere)
{
    TargetWindow target("Key Toggles");
    target.SetOwnOpacity(200);
    StartHidden(kKeys);
    Press(target, "ctrl+alt+t");
    ASSERT_TRUE(WaitUntil([&] { return (target.ExStyle() & WS_EX_TRANSPARENT) != 0; }, 2000));
    EXPECT_TRUE(target.Layered());
    EXPECT_EQ(target.Opacity(), 200);
    Press(target, "ctrl+alt+t");
    ASSERT_TRUE(WaitUntil([&] { return (target.ExStyle() & WS_EX_TRANSPARENT) == 0; }, 2000));
    Press(target, "ctrl+alt+p");
    ASSERT_TRUE(WaitUntil([&] { return (target.ExStyle() & WS_EX_TOPMOST) != 0; }, 2000));
    Press(target, "ctrl+alt+p");
    ASSERT_TRUE(WaitUntil([&] { return (target.ExStyle() & WS_EX_TOPMOST) == 0; }, 2000));
    Press(target, "ctrl+alt+p");
    ASSERT_TRUE(WaitUntil([&] { return (target.ExStyle() & WS_EX_TOPMOST) != 0; }, 2000));
    Press(target, "ctrl+alt+t");
    ASSERT_TRUE(WaitUntil([&] { return (target.ExStyle() & WS_EX_TRANSPARENT) != 0; }, 2000));
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 184; }, 2000));
    Press(target, "ctrl+alt+0");
    EXPECT_TRUE(WaitUntil([&] {
        return target.Opacity() == 200 && !(target.ExStyle() & (WS_EX_TOPMOST | WS_EX_TRANSPARENT));
    }, 2000));
    EXPECT_TRUE(target.Layered());
    CloseAndExpectExitZero();
}

TEST_F(Keys, APassLeavesAWindowAKeyChangedUntilNormal)
{
    TargetWindow target("Key Named");
    TargetWindow witness("Key Witness");
    StartHidden("[Properties]\nUpdateTime=100\n[Windows]\nKey Named=50\nKey Witness=5\n" + std::string(kKeys));
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 50; }, 2000));
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 34; }, 2000));
    WaitForPasses(witness);
    EXPECT_EQ(target.Opacity(), 34);
    Press(target, "ctrl+alt+0");
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 50; }, 2000)); // the passes again
    CloseAndExpectExitZero();
}

class KeysEnd : public Keys, public testing::WithParamInterface<bool> {};

// The monitor is closed, or the session ends: then the system ends the
// process once the monitor has answered, so the windows are given back
// while it answers.
TEST_P(KeysEnd, WindowsAKeyChangedAreGivenBack)
{
    TargetWindow target("Key End");
    StartHidden(kKeys);
    Press(target, "ctrl+alt+t");
    ASSERT_TRUE(WaitUntil([&] { return (target.ExStyle() & WS_EX_TRANSPARENT) != 0; }, 2000));
    Press(target, "ctrl+alt+p");
    ASSERT_TRUE(WaitUntil([&] { return (target.ExStyle() & WS_EX_TOPMOST) != 0; }, 2000));
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 2000));
    if (GetParam()) {
        DWORD_PTR answered = 0;
        ASSERT_NE(SendMessageTimeoutA(form_, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answered), 0);
    } else {
        CloseAndExpectExitZero();
    }
    EXPECT_FALSE(target.Layered());
    EXPECT_FALSE(target.ExStyle() & (WS_EX_TOPMOST | WS_EX_TRANSPARENT));
    if (GetParam()) CloseAndExpectExitZero();
}

INSTANTIATE_TEST_SUITE_P(Table, KeysEnd, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "SessionEnds" : "MonitorCloses"; });

TEST_F(Keys, KeysItCannotUseAreListedInOneBoxAndTheOthersWork)
{
    TargetWindow target("Key Some");
    ASSERT_TRUE(RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, 'K'));
    StartHidden("[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\nMoreOpaque=Up\nNormal=Ctrl+Alt+Nothing\n"
              "ClickThrough=Ctrl+Ctrl+T\nAlwaysOnTop=Ctrl+Alt+K\nFadeOut=Ctrl+Alt+F\nStep=big\n");
    const auto box = process_->WaitForMessageBox(5000);
    UnregisterHotKey(nullptr, 1);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "opalune");
    for (const char* line : {"MoreOpaque=Up: ", "Normal=Ctrl+Alt+Nothing: ", "ClickThrough=Ctrl+Ctrl+T: ",
                             "AlwaysOnTop=Ctrl+Alt+K: is held by another program", "FadeOut=Ctrl+Alt+F: ", "Step=big: "})
        EXPECT_NE(box->text.find(line), std::string::npos) << line << " in " << box->text;
    EXPECT_EQ(box->text.find("LessOpaque="), std::string::npos) << box->text;
    Press(target, "ctrl+alt+Down");
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 2000));
    EXPECT_FALSE(process_->WaitForMessageBox(300)); // one box, not one per key
    CloseAndExpectExitZero();
}

// A key pressed while the monitor reads a saved file of 50,000 sections
// again acts as at any other time: the file is read, decoded and parsed on
// a thread of its own. The keys are pressed over and over from the save
// until the monitor has the new file, each one waited for; the first comes
// before the monitor has read it (on loaded cores one key may outlast the
// whole read).
TEST_F(Keys, KeysActWhileAHugeFileIsReadAgain)
{
    TargetWindow target("Key During Reload");
    TargetWindow anchor("Key Reload Anchor");
    const auto file = [](int alpha) {
        std::string text = std::string(kKeys) + "Step=1\n[Rule Anchor]\nTitle=Key Reload Anchor\nAlpha=" +
                           std::to_string(alpha) + "\n";
        for (int i = 0; i < 50000; ++i)
            text += "[Section " + std::to_string(i) + "]\nKey=Value of the section number " + std::to_string(i) + "\n";
        return text;
    };
    StartHidden(file(120));
    ASSERT_TRUE(WaitUntil([&] { return anchor.Opacity() == 120; }, 20000));
    EditSettings(file(121));
    const int anchorAtFirstKey = anchor.Opacity();
    int expected = 255;
    DWORD slowest = 0;
    do {
        const ULONGLONG pressed = GetTickCount64();
        Press(target, "ctrl+alt+Down");
        --expected;
        ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == expected; }, 5000)) << "the key after " << 255 - expected;
        slowest = std::max(slowest, static_cast<DWORD>(GetTickCount64() - pressed));
    } while (anchor.Opacity() != 121 && expected > 200);
    EXPECT_EQ(anchor.Opacity(), 121) << "the file was not read again";
    EXPECT_EQ(anchorAtFirstKey, 120) << "the file was read again before the first key";
    EXPECT_LT(slowest, 1000u);
    CloseAndExpectExitZero();
}

TEST_F(Keys, WithoutAHotkeysSectionNoKeyIsTaken)
{
    TargetWindow target("Key None");
    StartHidden("[Properties]\nUpdateTime=0\n");
    ASSERT_TRUE(RegisterHotKey(nullptr, 2, MOD_CONTROL | MOD_ALT, VK_DOWN));
    UnregisterHotKey(nullptr, 2);
    Press(target, "ctrl+alt+Down");
    EXPECT_TRUE(WaitUntil([&] { return target.KeyPresses() > 0; }, 3000)); // the key reached the window
    EXPECT_FALSE(target.Layered());
    CloseAndExpectExitZero();
}

TEST_F(Keys, TheMonitorsOwnWindowIsNeverChanged)
{
    TargetWindow after("Key After");
    StartHidden(kKeys);
    FocusForKeys(form_);
    PressKey("ctrl+alt+Down");
    // The keys are handled in order: once the next press has changed the
    // next window, the press on the monitor's own window is over.
    Press(after, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return after.Opacity() == 239; }, 2000));
    EXPECT_FALSE(GetWindowLongA(form_, GWL_EXSTYLE) & WS_EX_LAYERED);
    CloseAndExpectExitZero();
}

} // namespace
