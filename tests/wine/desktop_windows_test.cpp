// Windows as a real desktop has them: a window that draws its own
// transparency is never touched (by the one-shot, 256, a name, a rule, a key
// or the wheel), since any change freezes it; a colour key its application
// set is kept at every opacity; a window that refuses a change is named once
// and not held; Alt with the wheel leaves no lone Alt that enters a menu.
#include "monitor_fixture.h"
#include "target_window.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace {

constexpr const char* kKeys = "[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\nNormal=Ctrl+Alt+0\n";

class DesktopWindows : public Monitor {
protected:
    // The test's one-window program under a name of the case's choosing, in
    // the scratch folder: a window of another program by that name.
    std::string ProgramCopy(const char* name)
    {
        const std::string program = scratch_.File(name);
        EXPECT_TRUE(CopyFileA((BinDirectory() + "\\window.exe").c_str(), program.c_str(), TRUE));
        return program;
    }
};

bool HasRecord(HWND window) { return GetPropA(window, "Opalune.FoundLook") != nullptr; }

// The window keeps redrawing itself, and every redraw since `from` worked;
// its layered attributes are still none.
void ExpectStillDrawing(const TargetWindow& window)
{
    const int from = window.Redraws();
    ASSERT_TRUE(WaitUntil([&] { return window.Redraws() >= from + 3; }, 3000));
    EXPECT_EQ(window.RedrawFailures(), 0);
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    EXPECT_FALSE(window.Attributes(key, alpha, flags)) << "attributes were set: flags " << flags;
    EXPECT_TRUE(window.Layered());
}

TEST(DrawnPerPixel, TheWindowIsOneThatTheTestCanFreeze)
{
    // The window the cases below use breaks as the program would break it.
    TargetWindow frozen(TargetWindow::Args{.title = "Drawn Frozen", .drawsPerPixel = true});
    ASSERT_TRUE(WaitUntil([&] { return frozen.Redraws() >= 2; }, 3000));
    ASSERT_EQ(frozen.RedrawFailures(), 0);
    SetLayeredWindowAttributes(frozen.Handle(), 0, 150, LWA_ALPHA);
    const int from = frozen.Redraws();
    ASSERT_TRUE(WaitUntil([&] { return frozen.Redraws() >= from + 3; }, 3000));
    EXPECT_GT(frozen.RedrawFailures(), 0);
}

TEST(DrawnPerPixel, TheOneShotLeavesItAsIfItWereNotFound)
{
    TargetWindow drawn(TargetWindow::Args{.title = "Drawn One Shot", .drawsPerPixel = true});
    for (const char* alpha : {"150", "256"}) {
        const OneShotResult result = RunOneShot(OpaluneCommandLine(std::string(alpha) + " Drawn One Shot"));
        ASSERT_TRUE(result.ended);
        EXPECT_TRUE(result.boxes.empty());
        ExpectStillDrawing(drawn);
    }
}

// A name and a rule find it: it stays as it draws itself, the box says so
// once for its program and class, and it holds no record.
TEST_F(DesktopWindows, NamesAndRulesLeaveAWindowThatDrawsItselfAndSaySoOnce)
{
    TargetWindow named(TargetWindow::Args{.title = "Drawn Named", .className = "DrawnNamedClass", .drawsPerPixel = true});
    TargetWindow ruled(TargetWindow::Args{.title = "Drawn Ruled", .className = "DrawnRuledClass", .drawsPerPixel = true});
    TargetWindow witness("Drawn Witness");
    Settings("[Properties]\nUpdateTime=200\n[Windows]\nDrawn Named=120\nDrawn Witness=60\n[Rule Drawn]\nTitle=Drawn Ruled\nAlpha=90\n");
    Start();
    // One box, or a second that names both: a newer report takes the
    // place of one still waiting, and names every refusal so far.
    std::string boxes;
    const auto namesBoth = [&] {
        return boxes.find("DrawnNamedClass") != std::string::npos && boxes.find("DrawnRuledClass") != std::string::npos;
    };
    for (int i = 0; i < 2 && !namesBoth(); ++i) {
        const auto box = process_->WaitForMessageBox(5000);
        ASSERT_TRUE(box) << boxes;
        boxes += box->text + "\n";
    }
    EXPECT_NE(boxes.find("class DrawnNamedClass: this window draws its own transparency"), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("class DrawnRuledClass: this window draws its own transparency"), std::string::npos) << boxes;
    WaitForPasses(witness);
    WaitForPasses(witness);
    EXPECT_EQ(process_->VisibleBoxesSay(), "") << "told again at a later pass";
    ExpectStillDrawing(named);
    ExpectStillDrawing(ruled);
    EXPECT_FALSE(HasRecord(ruled.Handle()));
    CloseAndExpectExitZero();
    ExpectStillDrawing(ruled);
}

// Once for the monitor's whole run: a pause and its resume, which read the
// rules anew, tell it no more.
TEST_F(DesktopWindows, AWindowThatDrawsItselfIsToldOnceAcrossAPause)
{
    TargetWindow ruled(TargetWindow::Args{.title = "Drawn Paused", .className = "DrawnPausedClass", .drawsPerPixel = true});
    TargetWindow witness("Drawn Paused Witness");
    Settings("[Properties]\nUpdateTime=200\n[Windows]\nDrawn Paused Witness=60\n[Rule Drawn]\nTitle=Drawn Paused\nAlpha=90\n"
             "[Hotkeys]\nPause=Ctrl+Alt+Home\n");
    Start();
    const auto box = process_->WaitForMessageBox(5000);
    ASSERT_TRUE(box);
    EXPECT_NE(box->text.find("class DrawnPausedClass: this window draws its own transparency"), std::string::npos) << box->text;
    WaitUntilHidden();
    for (const char* note : {"Paused", "Resumed"}) {
        Press(witness, "ctrl+alt+Home");
        ASSERT_TRUE(NoteSays(note));
    }
    WaitForPasses(witness);
    WaitForPasses(witness);
    EXPECT_EQ(process_->VisibleBoxes(), 0) << "told again after the resume";
    ExpectStillDrawing(ruled);
    CloseAndExpectExitZero();
}

// A plain window that one name, written sixty times, and its class set: it
// is changed once a pass, never caught half-changed and taken for a window
// that draws its own transparency.
TEST_F(DesktopWindows, ANameWrittenManyTimesChangesItsWindowOnceAndSaysNothing)
{
    TargetWindow target("Repeated Name", "RepeatedNameClass");
    std::string settings = "[Properties]\nUpdateTime=100\n[Windows]\n";
    for (int i = 0; i < 60; ++i) settings += "Repeated Name=100\nRepeatedNameClass=120\n";
    Settings(settings);
    Start();
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 120; }, 3000)) << target.Opacity();
    for (int i = 0; i < 3; ++i) WaitForPasses(target);
    // The pass that made it layered again sets its opacity a moment after the flag.
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 120; }, 2000)) << target.Opacity();
    EXPECT_EQ(process_->VisibleBoxesSay(), "");
    CloseAndExpectExitZero();
}

TEST_F(DesktopWindows, AKeyLeavesAWindowThatDrawsItselfAndSaysSo)
{
    TargetWindow drawn(TargetWindow::Args{.title = "Drawn Keyed", .drawsPerPixel = true});
    StartHidden(std::string("[Properties]\nUpdateTime=0\n") + kKeys);
    Press(drawn, "ctrl+alt+Down");
    EXPECT_TRUE(NoteSays("Not changed: this window draws its own transparency"));
    ExpectStillDrawing(drawn);
    EXPECT_FALSE(HasRecord(drawn.Handle()));
    CloseAndExpectExitZero();
}

// A window shaped by a colour key keeps it at every opacity, by every path,
// and gets it back alone when it is given back.
TEST_F(DesktopWindows, AColourKeyIsKeptByTheOneShotARuleAndAKey)
{
    constexpr COLORREF kKey = RGB(255, 0, 255);
    TargetWindow oneShot("Keyed One Shot");
    TargetWindow ruled("Keyed Ruled");
    TargetWindow keyed("Keyed Keyed");
    for (TargetWindow* window : {&oneShot, &ruled, &keyed}) window->SetOwnColorKey(kKey);
    const auto keeps = [&](const TargetWindow& window, int alpha) {
        COLORREF key = 0;
        BYTE value = 0;
        DWORD flags = 0;
        return window.Attributes(key, value, flags) && key == kKey && flags == (LWA_ALPHA | LWA_COLORKEY) && value == alpha;
    };
    ASSERT_TRUE(RunOneShot(OpaluneCommandLine("100 Keyed One Shot")).ended);
    EXPECT_TRUE(keeps(oneShot, 100));
    StartHidden(std::string("[Properties]\nUpdateTime=0\n[Rule Keyed]\nTitle=Keyed Ruled\nAlpha=150\n") + kKeys);
    EXPECT_TRUE(WaitUntil([&] { return keeps(ruled, 150); }, 3000));
    Press(keyed, "ctrl+alt+Down");
    EXPECT_TRUE(WaitUntil([&] { return keeps(keyed, 239); }, 3000));
    CloseAndExpectExitZero();
    for (TargetWindow* window : {&ruled, &keyed}) {
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        EXPECT_TRUE(window->Attributes(key, alpha, flags) && key == kKey && flags == LWA_COLORKEY) << flags;
    }
}

// Normal is the window's own look: a window shaped by a colour key keeps
// it, and the layered flag it needs, when 256, a [Windows] name or Pause
// makes it normal, whether it was faded first or not.
TEST_F(DesktopWindows, AColourKeyStaysWhenTheWindowIsMadeNormal)
{
    constexpr COLORREF kKey = RGB(0, 255, 255);
    TargetWindow plain("Keyed Normal Plain");
    TargetWindow faded("Keyed Normal Faded");
    TargetWindow named("Keyed Normal Named");
    TargetWindow paused("Keyed Normal Paused");
    for (TargetWindow* window : {&plain, &faded, &named, &paused}) window->SetOwnColorKey(kKey);
    const auto keyOnly = [&](const TargetWindow& window) {
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        return window.Layered() && window.Attributes(key, alpha, flags) && key == kKey && flags == LWA_COLORKEY;
    };
    for (const char* name : {"Keyed Normal Faded", "Keyed Normal Named"})
        ASSERT_TRUE(RunOneShot(OpaluneCommandLine(std::string("100 ") + name)).ended);
    ASSERT_FALSE(keyOnly(faded)); // the case can fail
    for (const char* name : {"Keyed Normal Plain", "Keyed Normal Faded"})
        ASSERT_TRUE(RunOneShot(OpaluneCommandLine(std::string("256 ") + name)).ended);
    EXPECT_TRUE(keyOnly(plain));
    EXPECT_TRUE(keyOnly(faded));
    StartHidden("[Properties]\nUpdateTime=200\n[Windows]\nKeyed Normal Named=256\nKeyed Normal Paused=120\n"
                "[Hotkeys]\nPause=Ctrl+Alt+Home\n");
    ASSERT_TRUE(WaitUntil([&] { return paused.Opacity() == 120; }, 3000));
    EXPECT_TRUE(WaitUntil([&] { return keyOnly(named); }, 3000));
    Press(paused, "ctrl+alt+Home");
    EXPECT_TRUE(NoteSays("Paused"));
    EXPECT_TRUE(WaitUntil([&] { return keyOnly(paused); }, 3000));
    CloseAndExpectExitZero();
}

// A window whose application keeps its style: the change is not claimed as
// done. The box names it once, for a rule or a [Windows] name alike, and
// nothing holds it.
struct RefusingCase {
    const char* name;
    const char* settings; // besides the witness's name
};

std::ostream& operator<<(std::ostream& out, const RefusingCase& c) { return out << c.name; }

class Refusing : public DesktopWindows, public testing::WithParamInterface<RefusingCase> {};

TEST_P(Refusing, TheWindowIsNamedOnceAndNotHeld)
{
    TargetWindow refusing(TargetWindow::Args{.title = "Refusing Window", .className = "RefusingClass", .keepsStyle = true});
    TargetWindow witness("Refusing Witness");
    Settings(std::string("[Properties]\nUpdateTime=200\n[Windows]\nRefusing Witness=60\n") + GetParam().settings);
    Start();
    const auto box = process_->WaitForMessageBox(5000);
    ASSERT_TRUE(box);
    EXPECT_NE(box->text.find("class RefusingClass: this window would not take the change"), std::string::npos) << box->text;
    WaitForPasses(witness);
    WaitForPasses(witness);
    EXPECT_EQ(process_->VisibleBoxesSay(), "") << "told again at a later pass";
    EXPECT_FALSE(refusing.Layered());
    EXPECT_FALSE(HasRecord(refusing.Handle()));
    CloseAndExpectExitZero();
}

INSTANTIATE_TEST_SUITE_P(Table, Refusing,
                         testing::Values(RefusingCase{"a rule", "[Rule Refusing]\nTitle=Refusing Window\nAlpha=90\n"},
                                         RefusingCase{"a name", "Refusing Window=60\n"}),
                         CaseName());

// The same window under a key: the note says it was not changed.
TEST_F(DesktopWindows, AKeyedWindowThatRefusesIsNotHeld)
{
    TargetWindow keyed(TargetWindow::Args{.title = "Refusing Keyed", .keepsStyle = true});
    StartHidden(std::string("[Properties]\nUpdateTime=0\n") + kKeys);
    Press(keyed, "ctrl+alt+Down");
    EXPECT_TRUE(NoteSays("Not changed: this window would not take the change"));
    EXPECT_FALSE(keyed.Layered());
    EXPECT_FALSE(HasRecord(keyed.Handle()));
    CloseAndExpectExitZero();
}

// Wheel=Alt: the wheel steps the window, and letting Alt go enters no menu
// bar, since a press of a key no keyboard has went with the swallowed wheel.
TEST_F(DesktopWindows, AltWithTheWheelLeavesNoLoneAlt)
{
    TargetWindow target("Wheel Alt Target");
    SetWindowPos(target.Handle(), nullptr, 100, 300, 240, 120, SWP_NOZORDER);
    StartHidden(std::string("[Properties]\nUpdateTime=0\n") + kKeys + "Wheel=Alt\n");
    FocusForKeys(target.Handle());
    // A lone Alt does enter the menu bar here: what the case could miss.
    PressKey("alt");
    ASSERT_TRUE(WaitUntil([&] { return target.KeyMenus() == 1; }, 3000));
    PressKey("Escape");
    const auto held = [] { return (GetAsyncKeyState(VK_MENU) & 0x8000) != 0; };
    for (int attempt = 0; attempt < 3 && !held(); ++attempt) {
        RunUnix("Z:\\usr\\bin\\xdotool keyup alt keydown alt");
        WaitUntil(held, 1000);
    }
    ClickAt({220, 360}, MouseButton::WheelDown);
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 239; }, 3000));
    RunUnix("Z:\\usr\\bin\\xdotool keyup alt");
    // A key after the release reaches the window only once the release is
    // handled, and only if no menu took the keyboard.
    const int before = target.KeyPresses();
    PressKey("a");
    EXPECT_TRUE(WaitUntil([&] { return target.KeyPresses() > before; }, 3000));
    EXPECT_EQ(target.KeyMenus(), 1);
    CloseAndExpectExitZero();
}

// The shell's windows, made by a program of the test: a rule for every class
// changes none of them, nor the top-level core windows of Start's and
// Search's programs; a window of another class, and an app's core window,
// it does change.
TEST_F(DesktopWindows, TheShellsWindowsAreNeverChangedByARule)
{
    const std::string window = ProgramCopy("shellish.exe");
    std::vector<std::unique_ptr<OpaluneProcess>> programs;
    std::vector<std::pair<std::string, std::string>> shell; // title, class
    for (const char* name : {"NotifyIconOverflowWindow", "TopLevelWindowForOverflowXamlIsland", "XamlExplorerHostIslandWindow",
                             "MultitaskingViewFrame", "ForegroundStaging", "TaskListThumbnailWnd", "Shell_SecondaryTrayWnd", "WorkerW"})
        shell.emplace_back(std::string("Shell ") + name, name);
    for (const auto& [title, className] : shell)
        programs.push_back(std::make_unique<OpaluneProcess>("\"" + window + "\" \"" + title + "\" " + className, "", window));
    for (const char* name : {"StartMenuExperienceHost.exe", "SearchHost.exe"}) {
        const std::string host = ProgramCopy(name);
        shell.emplace_back(std::string("Shell ") + name, "Windows.UI.Core.CoreWindow");
        programs.push_back(std::make_unique<OpaluneProcess>("\"" + host + "\" \"Shell " + name + "\" Windows.UI.Core.CoreWindow", "", host));
    }
    const std::string app = ProgramCopy("coreapp.exe");
    programs.push_back(std::make_unique<OpaluneProcess>("\"" + app + "\" \"Shell App\" Windows.UI.Core.CoreWindow", "", app));
    programs.push_back(std::make_unique<OpaluneProcess>("\"" + window + "\" \"Shell Other\" OpaluneShellOther", "", window));
    std::vector<HWND> windows;
    for (const auto& [title, className] : shell) {
        HWND found = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (found = FindWindowA(className.c_str(), title.c_str())) != nullptr; }, 5000)) << title;
        windows.push_back(found);
    }
    HWND other = nullptr;
    HWND core = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (other = FindWindowA("OpaluneShellOther", "Shell Other")) && (core = FindWindowA("Windows.UI.Core.CoreWindow", "Shell App"));
    }, 5000));
    const auto layered = [](HWND hwnd) { return (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; };
    Settings("[Properties]\nUpdateTime=200\n[Rule Every]\nClass=*\nAlpha=120\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return layered(other) && layered(core); }, 5000)) << "the rule changes no window at all";
    for (std::size_t i = 0; i < windows.size(); ++i) EXPECT_FALSE(layered(windows[i])) << shell[i].first;
    CloseAndExpectExitZero();
    for (HWND each : windows) PostMessageA(each, WM_CLOSE, 0, 0);
    PostMessageA(other, WM_CLOSE, 0, 0);
    PostMessageA(core, WM_CLOSE, 0, 0);
}

// A Store app as Windows 10 and 11 make it: a frame of ApplicationFrameHost.exe,
// and the app's own core window inside it from the app's process. A rule
// by the app's name holds the frame once the app's window is in it; a rule
// by the host's name holds a frame that has no app window.
TEST_F(DesktopWindows, AStoreAppsFrameIsItsAppsWindow)
{
    const std::string host = ProgramCopy("ApplicationFrameHost.exe");
    const std::string app = ProgramCopy("storeapp.exe");
    const auto frame = [&](const std::string& title) {
        return std::make_unique<OpaluneProcess>("\"" + host + "\" \"" + title + "\" ApplicationFrameWindow", "", host);
    };
    const auto calculator = frame("Store Calculator");
    const auto starting = frame("Store Starting");
    HWND calculatorFrame = nullptr;
    HWND startingFrame = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        calculatorFrame = FindWindowA("ApplicationFrameWindow", "Store Calculator");
        startingFrame = FindWindowA("ApplicationFrameWindow", "Store Starting");
        return calculatorFrame && startingFrame;
    }, 5000));
    Settings("[Properties]\nUpdateTime=0\n[Rule App]\nExe=storeapp.exe\nAlpha=150\n[Rule Host]\nExe=ApplicationFrameHost.exe\nAlpha=100\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return OpacityOf(calculatorFrame) == 100 && OpacityOf(startingFrame) == 100; }, 3000));
    char handle[32];
    std::snprintf(handle, sizeof handle, "%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(calculatorFrame)));
    const OpaluneProcess core("\"" + app + "\" Calculator Windows.UI.Core.CoreWindow " + handle, "", app);
    ASSERT_TRUE(WaitUntil([&] { return FindWindowExA(calculatorFrame, nullptr, "Windows.UI.Core.CoreWindow", nullptr) != nullptr; }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return OpacityOf(calculatorFrame) == 150; }, 3000)) << OpacityOf(calculatorFrame);
    EXPECT_EQ(OpacityOf(startingFrame), 100);
    CloseAndExpectExitZero();
    EXPECT_EQ(GetWindowLongA(calculatorFrame, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

} // namespace
