// The mouse way, as a user takes it with no [Hotkeys] and no monitor.ini:
// "Choose a window…" in the monitor's menu, a click on a window of another
// process, then its panel used by real keys; Esc during a pick; a panel
// whose window closes; the monitor's end giving back what a panel set.
#include "monitor_fixture.h"
#include "target_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

class MouseWay : public Monitor {
protected:
    std::string File() const { return ReadBytes(scratch_.File("monitor.ini")); }

    // The monitor's menu opened on its picture, as a right click there does.
    void OpenMenu()
    {
        ShowWindowAsync(form_, SW_SHOWNORMAL);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(form_) != 0; }, 3000));
        FocusForKeys(form_);
        POINT client{0, 0};
        ClientToScreen(form_, &client);
        ClickAt({client.x + 40, client.y + 40}, MouseButton::Right);
        ASSERT_TRUE(WaitUntil([] { return VisibleMenu() != nullptr; }, 3000)) << "no menu opened";
    }

    static HWND VisibleMenu()
    {
        for (HWND menu = nullptr; (menu = FindWindowExA(nullptr, menu, "#32768", nullptr));)
            if (IsWindowVisible(menu)) return menu;
        return nullptr;
    }

    HWND Visible(const char* className) const
    {
        const HWND window = process_->FindWindowOfClass(className);
        return window && IsWindowVisible(window) ? window : nullptr;
    }

    // "Choose a window…" from the menu: the pick's cover is up.
    void StartPick()
    {
        OpenMenu();
        PressKey("c");
        ASSERT_TRUE(WaitUntil([&] { return Visible("OpalunePickCover") != nullptr; }, 3000)) << "no pick started";
    }

    // The pointer over the window, its frame round it, then a click there:
    // the window's panel, in front.
    HWND ChooseWith(const TargetWindow& target, const std::string& screenshot = "")
    {
        const POINT at = Centre(target.Handle());
        RunUnix("Z:\\usr\\bin\\xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
        EXPECT_TRUE(WaitUntil([&] { return FramesRound(target.Handle()); }, 3000)) << "no frame round the window";
        if (!screenshot.empty()) Screenshot(screenshot);
        ClickAt(at, MouseButton::Left);
        HWND panel = nullptr;
        EXPECT_TRUE(WaitUntil([&] { return (panel = Visible("TOpalunePanel")) && GetForegroundWindow() == panel; }, 3000))
            << "no panel in front";
        EXPECT_EQ(AskedText(panel), "Opalune - " + AskedText(target.Handle()));
        // Under Wine the X server's keyboard focus can stay with a tray
        // notification shown meanwhile, whatever window is in front: the
        // keys go where the front is.
        if (panel) FocusForKeys(panel);
        return panel;
    }

    bool FramesRound(HWND window) const
    {
        const HWND frame = Visible("OpaluneOutline");
        RECT framed{}, target{};
        return frame && GetWindowRect(frame, &framed) && GetWindowRect(window, &target) && EqualRect(&framed, &target);
    }

    // The notification shown from a tray icon, if one shows: its text is
    // the window's.
    static HWND BalloonWindow()
    {
        for (HWND tip = nullptr; (tip = FindWindowExA(nullptr, tip, "tooltips_class32", nullptr));)
            if (IsWindowVisible(tip) && !AskedText(tip).empty()) return tip;
        return nullptr;
    }

    static POINT Centre(HWND window)
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    // The panel's answer to what was asked last.
    bool PanelSays(HWND panel, const std::string& text) const
    {
        return WaitUntil([&] {
            for (HWND child = nullptr; (child = FindWindowExA(panel, child, "Static", nullptr));)
                if (AskedText(child) == text) return true;
            return false;
        }, 3000);
    }

    // A key into the panel; how long until the window shows `alpha`.
    static long long MsUntilOpacity(const TargetWindow& target, const std::string& key, int alpha)
    {
        const auto start = std::chrono::steady_clock::now();
        PressKey(key);
        if (!WaitUntil([&] { return target.Opacity() == alpha; }, 3000)) return -1;
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    }
};

constexpr const char* kUserFile = "; mine\r\n[Properties]\r\nUpdateTime=0\r\n";

// From the menu to a rule: each Page Down 10 % less, Alt+T
// click-through, Alt+N as found; set again, Alt+R writes the rule and
// nothing else, Alt+F takes it out again.
TEST_F(MouseWay, ChooseAWindowFromTheMenuAndSetItInItsPanel)
{
    TargetWindow target("Mouse Chosen", "MouseChosenClass");
    StartHidden(kUserFile);
    EXPECT_EQ(BalloonWindow(), nullptr) << "a monitor.ini is there: nothing to tell";
    StartPick();
    const HWND panel = ChooseWith(target, "pick-frame");
    ASSERT_NE(panel, nullptr);
    Screenshot("panel", panel);
    for (const int alpha : {230, 204, 179}) {
        const long long ms = MsUntilOpacity(target, "Next", alpha);
        EXPECT_GE(ms, 0) << "never at " << alpha << "; at " << target.Opacity();
        std::printf("Page Down to %d: %lld ms\n", alpha, ms);
    }
    EXPECT_TRUE(PanelSays(panel, "179 (70 %)"));
    EXPECT_TRUE(PanelSays(panel, "70 %"));
    PressKey("alt+t");
    EXPECT_TRUE(WaitUntil([&] { return (target.ExStyle() & WS_EX_TRANSPARENT) != 0; }, 2000)) << "not click-through";
    PressKey("alt+n");
    EXPECT_TRUE(WaitUntil([&] { return !target.Layered() && !(target.ExStyle() & WS_EX_TRANSPARENT); }, 2000)) << "not as found";
    EXPECT_TRUE(PanelSays(panel, "normal"));
    EXPECT_TRUE(PanelSays(panel, "100 %")) << "the slider does not show the window as found";
    EXPECT_EQ(File(), kUserFile);

    PressKey("alt+o"); // the focus back on the slider, from the Normal button
    ASSERT_GE(MsUntilOpacity(target, "Left", 252), 0) << "Left is not 1 % less";
    PressKey("alt+r");
    ASSERT_TRUE(PanelSays(panel, "Remembered"));
    const std::string remembered = File();
    EXPECT_EQ(remembered.substr(0, std::string(kUserFile).size()), kUserFile) << remembered;
    EXPECT_NE(remembered.find("Class=MouseChosenClass\r\nAlpha=252\r\n"), std::string::npos) << remembered;
    PressKey("alt+f");
    ASSERT_TRUE(PanelSays(panel, "Forgotten"));
    EXPECT_EQ(File(), kUserFile);
    EXPECT_TRUE(WaitUntil([&] { return !target.Layered(); }, 3000)) << "the window kept the forgotten look";
    CloseAndExpectExitZero();
}

// With no monitor.ini at all, the icon says what to do, and Remember in a
// panel makes the file: the short comments, then the rule.
TEST_F(MouseWay, RememberWithNoFileMakesIt)
{
    TargetWindow target("Mouse New File", "MouseNewFileClass");
    Start();
    // The first run says what to do, from the icon (Wine's tray shows it
    // about two seconds on, for ten).
    HWND balloon = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (balloon = BalloonWindow()) != nullptr; }, 10000)) << "no notification of the first run";
    EXPECT_EQ(AskedText(balloon), "No monitor.ini here. Right-click the picture and choose Choose a window\u2026, or Edit monitor.ini.");
    Screenshot("first-run", balloon);
    WaitUntilHidden();
    StartPick();
    const HWND panel = ChooseWith(target);
    ASSERT_NE(panel, nullptr);
    ASSERT_GE(MsUntilOpacity(target, "Home", 26), 0) << "Home is not 10 %";
    PressKey("End");
    ASSERT_TRUE(WaitUntil([&] { return !target.Layered(); }, 2000)) << "End is not 100 %";
    ASSERT_GE(MsUntilOpacity(target, "Home", 26), 0);
    PressKey("alt+r");
    ASSERT_TRUE(PanelSays(panel, "Remembered"));
    const std::string made = File();
    EXPECT_EQ(made.rfind("; monitor.ini: the settings of \"opalune.exe monitor\"", 0), 0u) << made;
    EXPECT_NE(made.find("[Rule wine_tests.exe]\r\n"), std::string::npos) << made;
    EXPECT_NE(made.find("Alpha=26\r\n"), std::string::npos) << made;
    // The rule holds the window from now on; the monitor's end gives it back.
    CloseAndExpectExitZero();
    EXPECT_FALSE(target.Layered());
}

// Esc during a pick: no panel, nothing changed, and the pointer's window
// gets no click; the monitor's own window is never outlined.
TEST_F(MouseWay, EscDuringAPickChoosesNothing)
{
    TargetWindow target("Mouse Escaped", "MouseEscapedClass");
    StartHidden(kUserFile);
    StartPick();
    const POINT at = Centre(target.Handle());
    RunUnix("Z:\\usr\\bin\\xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
    ASSERT_TRUE(WaitUntil([&] { return FramesRound(target.Handle()); }, 3000));
    // The monitor's own window cannot be chosen: the frame leaves the other
    // window and goes round none.
    const POINT own = Centre(form_);
    RunUnix("Z:\\usr\\bin\\xdotool mousemove " + std::to_string(own.x) + " " + std::to_string(own.y));
    EXPECT_TRUE(WaitUntil([&] { return !Visible("OpaluneOutline"); }, 3000)) << "a frame round the monitor's own window";
    PressKey("Escape");
    EXPECT_TRUE(WaitUntil([&] { return !Visible("OpalunePickCover") && !Visible("OpaluneOutline"); }, 3000));
    EXPECT_EQ(Visible("TOpalunePanel"), nullptr);
    EXPECT_FALSE(target.Layered());
    // A right click cancels as well, and its release opens nothing beneath.
    StartPick();
    ClickAt(at, MouseButton::Right);
    EXPECT_TRUE(WaitUntil([&] { return !Visible("OpalunePickCover"); }, 3000));
    EXPECT_EQ(Visible("TOpalunePanel"), nullptr);
    CloseAndExpectExitZero();
}

// A panel goes with its window, and with Esc; the monitor's end gives
// back a window a panel set.
TEST_F(MouseWay, APanelGoesWithItsWindowAndTheEndGivesBack)
{
    auto gone = std::make_unique<TargetWindow>("Mouse Gone", "MouseGoneClass");
    TargetWindow kept("Mouse Kept", "MouseKeptClass");
    SetWindowPos(kept.Handle(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); // apart from the other
    StartHidden(kUserFile);
    StartPick();
    ASSERT_NE(ChooseWith(*gone), nullptr);
    gone.reset();
    EXPECT_TRUE(WaitUntil([&] { return Visible("TOpalunePanel") == nullptr; }, 3000)) << "the panel outlived its window";
    StartPick();
    ASSERT_NE(ChooseWith(kept), nullptr);
    ASSERT_GE(MsUntilOpacity(kept, "Next", 230), 0);
    PressKey("alt+p");
    ASSERT_TRUE(WaitUntil([&] { return (kept.ExStyle() & WS_EX_TOPMOST) != 0; }, 2000)) << "not on top";
    // Esc closes the panel; the window keeps what it set, held until the end.
    PressKey("Escape");
    EXPECT_TRUE(WaitUntil([&] { return Visible("TOpalunePanel") == nullptr; }, 3000)) << "Esc left the panel open";
    EXPECT_EQ(kept.Opacity(), 230);
    CloseAndExpectExitZero();
    EXPECT_FALSE(kept.Layered());
    EXPECT_EQ(kept.ExStyle() & WS_EX_TOPMOST, 0u);
}

} // namespace
