// The rules of monitor.ini against real windows of another process: every
// matching window at once, windows that appear or are renamed, the window
// in front, the look a window had given back, the file edited under the
// running monitor, and rules it cannot use reported in a box.
#include "monitor_fixture.h"
#include "target_window.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A visible window of the test's own thread, which answers the window's
// messages only while it pumps them (PumpUntil), as a program does
// between its work.
HWND MakePlainWindow(const std::string& title)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "OpaluneTestPlain";
    RegisterClassA(&windowClass); // once; later calls find it there
    return CreateWindowExA(0, "OpaluneTestPlain", title.c_str(), WS_OVERLAPPED | WS_VISIBLE, 0, 0, 40, 40, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

template <class Condition>
bool PumpUntil(Condition done, DWORD timeoutMs)
{
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        PumpMessages();
        if (done()) return true;
        if (GetTickCount64() > end) return false;
        Sleep(5);
    }
}

class Rules : public Monitor {
protected:
    // UpdateTime 0: only the pass at start-up, so whatever happens later is
    // the rules' own doing.
    void StartWith(const std::string& rules, const std::string& windows = "")
    {
        Settings("[Properties]\nUpdateTime=0\n[Windows]\n" + windows + rules);
        Start();
    }

    // The first pass has set a window that was there before the start: the
    // monitor watches the desktop's events from then on.
    void StartAndWaitForTheFirstPass(const std::string& rules)
    {
        TargetWindow before("Rule First Pass");
        StartWith(rules + "[Rule First pass]\nTitle=Rule First Pass\nAlpha=1\n");
        ASSERT_TRUE(WaitUntil([&] { return before.Opacity() == 1; }, 3000));
    }
};

TEST_F(Rules, EveryMatchingWindowGetsTheRulesOpacity)
{
    TargetWindow one("Rule Term 1");
    TargetWindow two("Rule Term 2");
    TargetWindow three(TargetWindow::Args{.title = "Rule Term 3", .className = "OtherClass"});
    TargetWindow other("Not A Term");
    StartWith("[Rule Terminals]\nExe=wine_tests.exe\nTitle=rule term *\nAlpha=200\n");
    EXPECT_TRUE(WaitUntil([&] { return one.Opacity() == 200 && two.Opacity() == 200 && three.Opacity() == 200; }, 3000));
    EXPECT_FALSE(other.Layered());
    CloseAndExpectExitZero();
}

// An editor that saves in place writes the file in two parts, 300 ms apart
// as on a busy machine: the first part ends inside a section's name, before
// the rule of a window. The monitor never acts on the half: the window is
// never let go, no box names the cut line, and a real edit still lands.
TEST_F(Rules, AHalfWrittenSaveIsNeverActedOn)
{
    TargetWindow sentinel("Half Sentinel");
    std::string settings = "[Properties]\r\nUpdateTime=0\r\n";
    for (int i = 0; i < 40; ++i) settings += "; a comment line of the user's own, to give the save some length\r\n";
    settings += "[Rule Sentinel]\r\nTitle=Half Sentinel\r\nAlpha=120\r\n";
    const std::size_t cut = settings.find("[Rule Sentinel]") + 3;
    Settings(settings);
    Start();
    ASSERT_TRUE(WaitUntil([&] { return sentinel.Opacity() == 120; }, 3000));
    std::atomic<bool> done{false};
    std::atomic<int> letGo{0};
    std::thread watch([&] {
        while (!done) {
            if (sentinel.Opacity() != 120) ++letGo;
            Sleep(2);
        }
    });
    const std::string path = scratch_.File("monitor.ini");
    // Saves 930 ms apart, so that the half of one save or another falls on
    // each of the monitor's looks at the file, twice a second.
    for (int save = 0; save < 8; ++save) {
        WriteBytes(path, settings.substr(0, cut));
        Sleep(300);
        WriteBytes(path, settings);
        Sleep(630);
    }
    done = true;
    watch.join();
    EXPECT_EQ(letGo, 0) << "the rule's window was let go after a half save";
    EXPECT_EQ(process_->VisibleBoxesSay(), "");
    settings.replace(settings.find("Alpha=120"), 9, "Alpha=130");
    EditSettings(settings);
    EXPECT_TRUE(WaitUntil([&] { return sentinel.Opacity() == 130; }, 2000)) << "a whole save took longer than a second";
    CloseAndExpectExitZero();
}

// A rule for a program holds its windows, not its passing popups: a menu
// open on its window (TrackPopupMenu, on a thread of its own as a program
// would have it), a drop-down list, and an owned captionless popup that
// takes no activation (an autocomplete list, a tooltip) stay as they are.
TEST_F(Rules, AProgramsPopupsAreNotChangedWithIt)
{
    TargetWindow owner("Popup Owner", "PopupOwnerClass");
    const auto popup = [&](const char* className, DWORD exStyle) {
        return CreateWindowExA(exStyle, className, "", WS_POPUP | WS_VISIBLE, 300, 300, 120, 80, owner.Handle(), nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    };
    const HWND list = popup("ComboLBox", WS_EX_TOOLWINDOW);
    const HWND quiet = popup("STATIC", WS_EX_NOACTIVATE | WS_EX_TOPMOST);
    ASSERT_TRUE(list && quiet);
    HWND menuOwner = nullptr;
    std::thread menuThread([&] {
        menuOwner = CreateWindowExA(0, "STATIC", "Popup Menu Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 100, 200, 100, nullptr,
                                    nullptr, GetModuleHandleA(nullptr), nullptr);
        const HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 1, "&First");
        AppendMenuA(menu, MF_STRING, 2, "&Second");
        SetForegroundWindow(menuOwner);
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 520, 140, 0, menuOwner, nullptr);
        DestroyMenu(menu);
        DestroyWindow(menuOwner);
    });
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = FindWindowA("#32768", nullptr)) && IsWindowVisible(menu); }, 3000));
    const auto layered = [](HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; };
    StartHidden("[Properties]\nUpdateTime=200\n[Rule Tests]\nExe=wine_tests.exe\nAlpha=200\nInactiveAlpha=150\n");
    ASSERT_TRUE(WaitUntil([&] { return owner.Opacity() == 150 || owner.Opacity() == 200; }, 3000)) << owner.Opacity();
    TargetWindow witness("Popup Witness");
    ASSERT_TRUE(WaitUntil([&] { return witness.Layered(); }, 3000));
    for (int pass = 0; pass < 2; ++pass) {
        witness.SetExStyle(witness.ExStyle() & ~static_cast<DWORD>(WS_EX_LAYERED));
        ASSERT_TRUE(WaitUntil([&] { return witness.Layered(); }, 3000)); // a pass since
    }
    EXPECT_FALSE(layered(menu)) << "the menu";
    EXPECT_FALSE(layered(list)) << "the drop-down list";
    EXPECT_FALSE(layered(quiet)) << "the quiet popup";
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(menuOwner, WM_CANCELMODE, 0, 0);
    menuThread.join();
    DestroyWindow(list);
    DestroyWindow(quiet);
    CloseAndExpectExitZero();
}

// Percent in a rule and in the keys' step; a [Windows] name reads numbers
// alone, so its percent counts as any other text does: normal.
TEST_F(Rules, PercentsCountAsPartsOf255WhereTheRulesAndKeysReadThem)
{
    TargetWindow ruled("Percent Ruled");
    TargetWindow named("Percent Named");
    named.SetOwnOpacity(90);
    StartHidden("[Properties]\nUpdateTime=200\n[Windows]\nPercent Named=60%\n[Rule Percent]\nTitle=Percent Ruled\nAlpha=60%\n"
                "[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\nStep=5%\n");
    ASSERT_TRUE(WaitUntil([&] { return ruled.Opacity() == 153; }, 3000)) << ruled.Opacity();
    EXPECT_TRUE(WaitUntil([&] { return !named.Layered(); }, 3000)) << named.Opacity();
    Press(ruled, "ctrl+alt+Down");
    EXPECT_TRUE(WaitUntil([&] { return ruled.Opacity() == 140; }, 3000)) << ruled.Opacity();
    CloseAndExpectExitZero();
}

// A window that covers its whole monitor takes FullscreenAlpha in place of
// the rule's others, and the rule's Alpha again once it is smaller.
TEST_F(Rules, AFullscreenWindowTakesFullscreenAlpha)
{
    TargetWindow player("Fullscreen Player", "FullscreenPlayerClass");
    const auto cover = [&](bool whole) {
        SetWindowLongA(player.Handle(), GWL_STYLE, static_cast<LONG>((whole ? WS_POPUP : WS_OVERLAPPEDWINDOW) | WS_VISIBLE));
        if (whole)
            SetWindowPos(player.Handle(), nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                         SWP_NOZORDER | SWP_FRAMECHANGED);
        else
            SetWindowPos(player.Handle(), nullptr, 40, 40, 800, 600, SWP_NOZORDER | SWP_FRAMECHANGED);
    };
    cover(false);
    StartHidden("[Properties]\nUpdateTime=200\n[Rule Player]\nClass=FullscreenPlayerClass\nAlpha=150\nFullscreenAlpha=256\n");
    ASSERT_TRUE(WaitUntil([&] { return player.Opacity() == 150; }, 3000)) << player.Opacity();
    cover(true);
    EXPECT_TRUE(WaitUntil([&] { return !player.Layered(); }, 3000)) << player.Opacity();
    cover(false);
    EXPECT_TRUE(WaitUntil([&] { return player.Opacity() == 150; }, 3000)) << player.Opacity();
    CloseAndExpectExitZero();
    EXPECT_FALSE(player.Layered());
}

TEST_F(Rules, SelectorsMustAllMatchAndTheFirstRuleWins)
{
    TargetWindow byClass(TargetWindow::Args{.title = "Rule Window", .className = "RuleClassA"});
    TargetWindow wrongExe(TargetWindow::Args{.title = "Rule Window 2", .className = "RuleClassB"});
    StartWith("[Rule First]\nClass=ruleclassa\nAlpha=111\n"
              "[Rule Wrong program]\nClass=RuleClassB\nExe=notepad.exe\nAlpha=50\n"
              "[Rule Second]\nTitle=Rule Window*\nAlpha=222\n");
    EXPECT_TRUE(WaitUntil([&] { return byClass.Opacity() == 111 && wrongExe.Opacity() == 222; }, 3000));
    CloseAndExpectExitZero();
}

TEST_F(Rules, AWindowThatAppearsGetsItsOpacityWithoutAPass)
{
    StartAndWaitForTheFirstPass("[Rule New]\nTitle=Rule New Window*\nAlpha=77\n");
    std::vector<std::unique_ptr<TargetWindow>> windows;
    for (int i = 0; i < 3; ++i) {
        windows.push_back(std::make_unique<TargetWindow>("Rule New Window " + std::to_string(i)));
        const TargetWindow& window = *windows.back();
        EXPECT_TRUE(WaitUntil([&] { return window.Opacity() == 77; }, 1000)) << i;
    }
    CloseAndExpectExitZero();
}

// Windows that appear more often than the shortest timer ticks (Wine makes
// one every 7 ms or so), made by a thread that answers between them, as a
// program opening many at once does: each has its rule within a second of
// its making, while more keep coming, with no pass to catch up. Another
// thread reads their opacity, so that the making goes at full speed.
TEST_F(Rules, WindowsAppearingFasterThanATimerTicksEachGetTheirOpacityAtOnce)
{
    StartAndWaitForTheFirstPass("[Rule Burst]\nTitle=Rule Burst Window*\nAlpha=77\n");
    struct Made {
        HWND window = nullptr;
        ULONGLONG at = 0;
        ULONGLONG setAt = 0; // when it was first seen at the rule's opacity
    };
    constexpr std::size_t kMost = 2000;
    std::vector<Made> made(kMost);
    std::atomic<std::size_t> count{0};
    std::atomic<bool> making{true};
    std::atomic<bool> read{false};
    std::thread reader([&] {
        std::size_t seen = 0;
        std::vector<std::size_t> waiting;
        // Every window made is looked at: the last may come after a look
        // that found none waiting.
        while (making || seen < count || !waiting.empty()) {
            for (const std::size_t now = count; seen < now; ++seen) waiting.push_back(seen);
            std::erase_if(waiting, [&](std::size_t i) {
                if (OpacityOf(made[i].window) != 77) return made[i].at + 3000 < GetTickCount64(); // given up on
                made[i].setAt = GetTickCount64();
                return true;
            });
            Sleep(5);
        }
        read = true;
    });
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < 2500 && count < kMost) {
        const std::size_t i = count;
        made[i].window = MakePlainWindow("Rule Burst Window " + std::to_string(i));
        made[i].at = GetTickCount64();
        if (!made[i].window) break;
        ++count;
        PumpMessages();
    }
    const ULONGLONG end = GetTickCount64();
    // Answering still, until the reader has seen each at the rule or given up.
    making = false;
    PumpUntil([&] { return read.load(); }, 10000);
    reader.join();
    ASSERT_GT(count.load(), 100u) << "the windows could not be made";
    for (std::size_t i = 0; i < count; ++i) {
        const Made& each = made[i];
        EXPECT_TRUE(each.setAt && each.setAt - each.at <= 1000)
            << i << " of " << count << " made in " << (end - start) << " ms; set after "
            << (each.setAt ? std::to_string(each.setAt - each.at) + " ms" : "never");
        DestroyWindow(each.window);
    }
    CloseAndExpectExitZero();
}

// A new window gets its rule at once while a long pass is under way: the
// pass's slices leave the program's timers their turn (a new window is
// looked at from one of them). The pass is long because its windows are
// slow to look at: long titles that a thousand rules search in vain before
// the last rule takes them (some 10 ms a window here). On a machine so fast
// that the pass ends within the bound, the test shows nothing.
TEST_F(Rules, ANewWindowGetsItsOpacityAtOnceWhileAPassIsUnderWay)
{
    constexpr int kSlow = 200;
    std::vector<HWND> slow;
    for (int i = 0; i < kSlow; ++i) slow.push_back(MakePlainWindow(std::string(3000, 'a') + std::to_string(i)));
    std::string rules = "[Rule New]\nTitle=Rule Pass New\nAlpha=60\n";
    for (int i = 0; i < 1000; ++i) rules += "[Rule Slow " + std::to_string(i) + "]\nTitle=*b" + std::to_string(i) + "?*\n";
    rules += "[Rule Last]\nTitle=a*\nAlpha=90\n";
    const auto slowAtTheRule = [&] {
        return std::count_if(slow.begin(), slow.end(), [](HWND window) { return OpacityOf(window) == 90; });
    };
    StartWith(rules);
    ASSERT_TRUE(PumpUntil([&] { return slowAtTheRule() >= 10; }, 20000)); // the pass is under way
    const HWND fresh = MakePlainWindow("Rule Pass New");
    const int before = static_cast<int>(slowAtTheRule());
    EXPECT_TRUE(PumpUntil([&] { return OpacityOf(fresh) == 60; }, 500))
        << "the pass had looked at " << before << " of " << kSlow << " windows when it appeared, and at "
        << slowAtTheRule() << " half a second later";
    ASSERT_TRUE(PumpUntil([&] { return slowAtTheRule() == kSlow; }, 60000));
    DestroyWindow(fresh);
    for (const HWND window : slow) DestroyWindow(window);
    CloseAndExpectExitZero();
}

TEST_F(Rules, AWindowRenamedSoonAfterItAppearsIsFollowedUp)
{
    StartAndWaitForTheFirstPass("[Rule Manual]\nTitle=* - Reference Manual*\nAlpha=200\n");
    TargetWindow late("Loading...");
    TargetWindow witness("Witness - Reference Manual");
    // The witness appeared after it: once the rules have set the witness,
    // they have looked at the window that does not match yet.
    ASSERT_TRUE(WaitUntil([&] { return witness.Opacity() == 200; }, 2500));
    EXPECT_FALSE(late.Layered());
    Sleep(600); // its application names it a while after it appeared, past the first follow-ups
    late.SetTitle("Intro - Reference Manual (page 1)");
    EXPECT_TRUE(WaitUntil([&] { return late.Opacity() == 200; }, 2500));
    CloseAndExpectExitZero();
}

TEST_F(Rules, AWindowRenamedAwayIsGivenBackAtThePass)
{
    TargetWindow doc("Intro - Reference Manual");
    Settings("[Properties]\nUpdateTime=200\n[Rule Manual]\nTitle=* - Reference Manual*\nAlpha=200\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return doc.Opacity() == 200; }, 3000));
    doc.SetTitle("Something else");
    EXPECT_TRUE(WaitUntil([&] { return !doc.Layered(); }, 3000));
    CloseAndExpectExitZero();
}

TEST_F(Rules, TheWindowInFrontHasAlphaTheOthersInactiveAlpha)
{
    TargetWindow first("Rule Focus 1");
    TargetWindow second("Rule Focus 2");
    StartWith("[Rule Focus]\nTitle=Rule Focus ?\nAlpha=230\nInactiveAlpha=160\n");
    WaitUntilHidden();
    ASSERT_TRUE(WaitUntil([&] { return first.Layered() && second.Layered(); }, 3000));
    for (TargetWindow* front : {&second, &first, &second}) {
        const TargetWindow* back = front == &first ? &second : &first;
        front->Activate();
        EXPECT_TRUE(WaitUntil([&] { return front->Opacity() == 230 && back->Opacity() == 160; }, 1000));
    }
    CloseAndExpectExitZero();
}

// A new window comes in front as it shows, and Wine tells of no such
// change: the window in front is read as a new window is looked at, so that
// one in front shows the front's Alpha from its first look on, not its
// InactiveAlpha until the next look at the front. Wine brings a window in
// front a moment after it shows (through the X focus), and a look in that
// moment still sees the window before it in front: a few of many windows
// may show InactiveAlpha first, each until the next look at the front.
TEST_F(Rules, NewWindowsInFrontHaveAlphaFromTheirFirstLook)
{
    StartAndWaitForTheFirstPass("[Rule New Front]\nTitle=Rule New Front *\nAlpha=230\nInactiveAlpha=160\n");
    WaitUntilHidden();
    constexpr int kWindows = 16;
    int inactiveFirst = 0;
    for (int i = 0; i < kWindows; ++i) {
        const std::string title = "Rule New Front " + std::to_string(i);
        TargetWindow window(title);
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window.Handle(); }, 1000)) << title;
        int first = -1; // the first opacity it showed
        const bool front = WaitUntil([&] {
            const int now = window.Opacity();
            if (first < 0) first = now;
            return now == 230;
        }, 2000, 1);
        ASSERT_GE(first, 0) << title;
        EXPECT_TRUE(front) << title;
        if (first != 230) ++inactiveFirst;
    }
    EXPECT_LE(inactiveFirst, kWindows / 4) << "of " << kWindows << " new windows in front";
    CloseAndExpectExitZero();
}

TEST_F(Rules, TheLookAWindowHadIsGivenBackAtTheEnd)
{
    TargetWindow plain("Rule Back Plain");
    TargetWindow own("Rule Back Own");
    own.SetOwnOpacity(200);
    TargetWindow named("Rule Back Named");
    StartWith("[Rule Back]\nTitle=Rule Back*\nAlpha=90\n", "Rule Back Named=120\n");
    // A [Windows] name decides for its window; the workers make the changes side by side.
    ASSERT_TRUE(WaitUntil([&] { return plain.Opacity() == 90 && own.Opacity() == 90 && named.Opacity() == 120; }, 3000));
    CloseAndExpectExitZero();
    EXPECT_FALSE(plain.Layered());
    EXPECT_TRUE(own.Layered());
    EXPECT_EQ(own.Opacity(), 200);
    EXPECT_EQ(named.Opacity(), 120); // as ever, nothing is undone for the names
}

TEST_F(Rules, AnEditedFileTakesEffectWithinASecond)
{
    TargetWindow target("Rule Edited");
    StartAndWaitForTheFirstPass("");
    EditSettings("[Properties]\nUpdateTime=0\n[Rule Edited]\nTitle=Rule Edited\nAlpha=100\n");
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 100; }, 1500));
    EditSettings("[Properties]\nUpdateTime=0\n[Rule Edited]\nTitle=Rule Edited\nAlpha=180\n");
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 180; }, 1500));
    EditSettings("[Properties]\nUpdateTime=0\n");
    EXPECT_TRUE(WaitUntil([&] { return !target.Layered(); }, 1500));
    EXPECT_TRUE(process_->Running());
    CloseAndExpectExitZero();
}

TEST_F(Rules, RulesItCannotUseAreReportedAndTheOthersApply)
{
    TargetWindow target("Rule Good");
    StartWith("[Rule Misspelt]\nTitel=Rule Good\nAlpha=10\n"
              "[Rule Only values]\nAlpha=20\n"
              "[Rule Good]\nTitle=Rule Good\nAlpha=30\n");
    const auto box = process_->WaitForMessageBox(5000);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "opalune");
    EXPECT_NE(box->text.find("[Rule Misspelt] Titel:"), std::string::npos) << box->text;
    EXPECT_NE(box->text.find("[Rule Only values]"), std::string::npos) << box->text;
    EXPECT_EQ(box->text.find("[Rule Good]"), std::string::npos) << box->text;
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 30; }, 3000));
    // Again at each reload.
    EditSettings("[Properties]\nUpdateTime=0\n[Rule Empty]\nClass=\n");
    const auto again = process_->WaitForMessageBox(3000);
    ASSERT_TRUE(again);
    EXPECT_NE(again->text.find("[Rule Empty] Class:"), std::string::npos) << again->text;
    EXPECT_TRUE(WaitUntil([&] { return !target.Layered(); }, 3000));
    CloseAndExpectExitZero();
}

TEST_F(Rules, NeverTheMonitorsOwnWindowsNorTheNotificationArea)
{
    TargetWindow target("Rule Any");
    StartWith("[Rule Everything]\nTitle=*\nAlpha=128\n");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 128; }, 3000));
    ASSERT_TRUE(WaitUntil([] { return TrayShowsIcons(); }, 5000));
    // A window that appears after them all: once it is set, the rules have
    // seen the monitor's windows and the notification area come.
    TargetWindow later("Rule Any Later");
    ASSERT_TRUE(WaitUntil([&] { return later.Opacity() == 128; }, 3000));
    EXPECT_FALSE(GetWindowLongA(form_, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_FALSE(GetWindowLongA(WineTray(), GWL_EXSTYLE) & WS_EX_LAYERED);
    CloseAndExpectExitZero();
    EXPECT_FALSE(target.Layered());
}

TEST_F(Rules, AHungWindowHoldsUpNeitherTheRulesNorTheMonitor)
{
    TargetWindow hung("Rule Hung");
    hung.StopAnswering();
    StartAndWaitForTheFirstPass("[Rule Hung]\nTitle=Rule H*\nAlpha=60\n");
    TargetWindow healthy("Rule Healthy");
    EXPECT_TRUE(WaitUntil([&] { return healthy.Opacity() == 60; }, 1000));
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(form_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 200, &answer), 0);
    EXPECT_FALSE(hung.Layered());
    CloseAndExpectExitZero();
}

// Many rules, patterns built to make a backtracking matcher explode against
// a long title, and rules that match every window: the monitor stays
// responsive and the rules still decide.
TEST_F(Rules, HostileRulesLeaveTheMonitorResponsive)
{
    TargetWindow longTitle(std::string(5000, 'a'));
    TargetWindow target("Rule Last");
    std::string rules;
    std::string explode;
    for (int i = 0; i < 12; ++i) explode += "*a";
    rules += "[Rule Explode]\nTitle=" + explode + "*b\nAlpha=1\n";
    rules += "[Rule Long]\nTitle=" + std::string(100000, 'a') + "\nAlpha=2\n";
    for (int i = 0; i < 10000; ++i) rules += "[Rule " + std::to_string(i) + "]\nClass=No Such Class " + std::to_string(i) + "\n";
    rules += "[Rule Twice]\nTitle=Rule Last\nAlpha=40\n[Rule Twice]\nTitle=Rule Last\nAlpha=41\n";
    rules += "[Rule All]\nTitle=*\nAlpha=words\n";
    StartWith(rules);
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 40; }, 10000));
    EXPECT_FALSE(longTitle.Layered()); // matched by "*": 256 is its look as found
    // It answers: the bound is one a loaded machine keeps too (the bench
    // measures how soon).
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(form_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 3000, &answer), 0);
    CloseAndExpectExitZero();
}

// A rule's overlays, on a window with its application's own bits and on one
// without: made while the rule applies, given back when it stops (the
// window renamed away) and when the monitor ends.
struct OverlayCase {
    const char* name;
    DWORD foundStyle;
    const char* overlays;
    DWORD applied; // the overlay bits while the rule applies
};

std::ostream& operator<<(std::ostream& out, const OverlayCase& c) { return out << c.name; }

class RuleOverlays : public Rules, public testing::WithParamInterface<OverlayCase> {};

TEST_P(RuleOverlays, AreMadeAndGivenBack)
{
    constexpr DWORD kOverlays = WS_EX_TRANSPARENT | WS_EX_TOPMOST;
    // A layered window has an opacity of its own application's.
    const int ownAlpha = GetParam().foundStyle & WS_EX_LAYERED ? 255 : -1;
    TargetWindow renamed({"Rule Overlay 1", "OpaluneTestTarget", GetParam().foundStyle, ownAlpha});
    TargetWindow kept({"Rule Overlay 2", "OpaluneTestTarget", GetParam().foundStyle, ownAlpha});
    Settings(std::string("[Properties]\nUpdateTime=200\n[Rule Overlay]\nTitle=Rule Overlay *\n") + GetParam().overlays);
    Start();
    for (const TargetWindow* window : {&renamed, &kept})
        EXPECT_TRUE(WaitUntil([&] { return (window->ExStyle() & kOverlays) == GetParam().applied; }, 3000))
            << std::hex << window->ExStyle();
    EXPECT_EQ(renamed.Layered(), (GetParam().applied & WS_EX_TRANSPARENT) != 0 || (GetParam().foundStyle & WS_EX_LAYERED));
    renamed.SetTitle("Something else");
    EXPECT_TRUE(WaitUntil([&] { return (renamed.ExStyle() & (kOverlays | WS_EX_LAYERED)) == GetParam().foundStyle; }, 3000))
        << std::hex << renamed.ExStyle();
    CloseAndExpectExitZero();
    EXPECT_EQ(kept.ExStyle() & (kOverlays | WS_EX_LAYERED), GetParam().foundStyle);
}

INSTANTIATE_TEST_SUITE_P(Table, RuleOverlays, testing::Values(
    OverlayCase{"yes on a plain window", 0, "ClickThrough=yes\nAlwaysOnTop=yes\n", WS_EX_TRANSPARENT | WS_EX_TOPMOST},
    OverlayCase{"no takes the application's own away", WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST,
                "ClickThrough=no\nAlwaysOnTop=no\n", 0},
    OverlayCase{"on top alone", 0, "AlwaysOnTop=yes\n", WS_EX_TOPMOST}),
    CaseName());

} // namespace
