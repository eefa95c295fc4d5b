// Monitor mode against real windows: each case runs opalune.exe monitor in a
// scratch directory of its own with its own monitor.ini, and watches what
// happens to the listed windows, the monitor window and its tray icon.
#include "tests/common/desktop.h"
#include "tests/common/harness.h"
#include "monitor_fixture.h"
#include "target_window.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <psapi.h>
#include <shellapi.h>
#include <tlhelp32.h>

namespace {


TEST_F(Monitor, TheFirstPassRunsAtCreation)
{
    TargetWindow byTitle("Monitored Title");
    TargetWindow byClass("", "MonitoredClass");
    TargetWindow restored({"Monitored Restore", "OpaluneTestTarget", WS_EX_LAYERED | WS_EX_TOOLWINDOW, 200});
    Settings("[Properties]\nUpdateTime=0\n[Windows]\nMonitored Title=150\nMonitoredClass=300\nMonitored Restore=256\n");
    Start();
    // The pass runs in the monitor's process, and its workers change the
    // windows side by side: wait for every change.
    EXPECT_TRUE(WaitUntil([&] { return !restored.Layered() && byTitle.Opacity() == 150 && byClass.Opacity() == 44; },
                          3000))
        << restored.Layered() << " " << byTitle.Opacity() << " " << byClass.Opacity();
    EXPECT_EQ(restored.ExStyle() & WS_EX_TOOLWINDOW, static_cast<DWORD>(WS_EX_TOOLWINDOW));
    CloseAndExpectExitZero();
    EXPECT_EQ(byTitle.Opacity(), 150); // nothing is undone at the end
}

// Log= names a file that the monitor tells what it does, a line each: its
// start, what it shows in boxes, reads of monitor.ini, and its end with why.
// Without it, nothing of the kind is written.
TEST_F(Monitor, ItsLogSaysWhatItDidAndWhyItEnded)
{
    TargetWindow target("Logged Window");
    Settings("[Properties]\nUpdateTime=0\nLog=monitor.log\n[Rule Bad]\nTitel=x\n[Rule Logged]\nTitle=Logged Window\nAlpha=80\n");
    Start();
    const auto box = process_->WaitForMessageBox(5000);
    ASSERT_TRUE(box);
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 80; }, 3000));
    EditSettings("[Properties]\nUpdateTime=0\nLog=monitor.log\n[Rule Logged]\nTitle=Logged Window\nAlpha=90\n");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 90; }, 3000));
    CloseAndExpectExitZero();
    const std::string log = ReadBytes(scratch_.File("monitor.log"));
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(log.substr(at, end - at));
    ASSERT_GE(lines.size(), 4u) << log;
    for (const std::string& line : lines) // "2026-12-24 18:47:05.123 "
        EXPECT_TRUE(line.size() > 24 && line[4] == '-' && line[10] == ' ' && line[19] == '.' && line[23] == ' ') << line;
    EXPECT_EQ(lines.front().substr(24, 17), "started: process ") << lines.front();
    const auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.substr(24) == text; });
    };
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("[Rule Bad] Titel") != std::string::npos; }))
        << log;
    // Both reads, the one whose rules it could not all use too.
    EXPECT_GE(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.substr(24) == "monitor.ini read"; }), 2)
        << log;
    EXPECT_EQ(lines.back().substr(24), "ended: its window was closed") << log;
    EXPECT_FALSE(has("paused")) << log;
}

// A Log= that cannot be kept is said once in a box, naming it, and the
// monitor goes on without a log: monitor.ini itself (each line would be a
// save, read and logged again), a device, a missing folder, a folder, a
// file another program holds shut, a path too long for the system.
class UnusableLog : public Monitor, public testing::WithParamInterface<std::string> {};

TEST_P(UnusableLog, IsSaidOnceAndTheMonitorGoesOn)
{
    TargetWindow witness("Unusable Log Witness");
    CreateDirectoryA(scratch_.File("folder").c_str(), nullptr);
    // Shared with no one while the case runs.
    const HANDLE held = CreateFileA(scratch_.File("held.log").c_str(), GENERIC_READ, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string settings = "[Properties]\r\nUpdateTime=100\r\nLog=" + GetParam() +
                                 "\r\n[Windows]\r\nUnusable Log Witness=90\r\n";
    Settings(settings);
    Start();
    const auto box = process_->WaitForMessageBox(5000);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text.rfind("Log=" + GetParam() + " cannot be written (", 0), 0u) << box->text;
    EXPECT_TRUE(WaitUntil([&] { return witness.Opacity() == 90; }, 3000));
    WaitForPasses(witness);
    EXPECT_EQ(process_->VisibleBoxes(), 0) << "told again";
    CloseAndExpectExitZero();
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(scratch_.File("monitor.ini")), settings);
    EXPECT_EQ(ReadBytes(scratch_.File("held.log")), "");
}

INSTANTIATE_TEST_SUITE_P(Table, UnusableLog, testing::Values(
    "monitor.ini", "MONITOR.INI", ".\\monitor.ini", "NUL", "CON", "missing\\monitor.log", "folder", "held.log",
    std::string(300, 'l') + ".log"),
    CaseName());

// The clicks, the pointer and the wheel are watched by one hook on one
// thread: a monitor that watches all three has one thread more than the
// same monitor that watches none (it had three).
TEST(MouseWatches, AreOneHookOnOneThread)
{
    const auto threadsOf = [](DWORD process) {
        const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        int threads = 0;
        THREADENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
            threads += entry.th32OwnerProcessID == process;
        CloseHandle(snapshot);
        return threads;
    };
    const std::string keys = "[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\n";
    const auto settled = [&](const std::string& settings) {
        ScratchDirectory scratch;
        WriteBytes(scratch.File("monitor.ini"), settings);
        OpaluneProcess process(OpaluneCommandLine("monitor"), scratch.Path());
        EXPECT_NE(process.WaitForWindow("TOpaluneMonitor"), nullptr);
        // Counted once the count has stood still for a while.
        int count = 0;
        for (int same = 0; same < 5;) {
            Sleep(100);
            const int now = threadsOf(process.Id());
            same = now == count ? same + 1 : 0;
            count = now;
        }
        return count;
    };
    const int without = settled("[Properties]\nUpdateTime=0\n[Rule None]\nTitle=No Such Window\nAlpha=100\n" + keys);
    const int with = settled("[Properties]\nUpdateTime=0\n[Rule None]\nTitle=No Such Window\nAlpha=100\nInactiveAlpha=90\n"
                             "HoverAlpha=80\n" + keys + "Wheel=Ctrl+Shift\n");
    ASSERT_GT(without, 0);
    EXPECT_EQ(with - without, 1) << without << " threads without the watches, " << with << " with them";
}

TEST_F(Monitor, WithoutALogNothingIsWritten)
{
    Settings("[Properties]\nUpdateTime=0\n[Rule Bad]\nTitel=x\n");
    Start();
    ASSERT_TRUE(process_->WaitForMessageBox(5000));
    CloseAndExpectExitZero();
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA(scratch_.File("*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    std::vector<std::string> names;
    do
        if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..") names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    EXPECT_EQ(names, std::vector<std::string>{"monitor.ini"});
}

// A notification area that takes no icon: a window of the taskbar's class
// above the desktop's own, which the shell finds first and whose answer to
// every icon is no. Its thread answers at once, so no sender waits on it.
class RefusingTray {
public:
    RefusingTray()
    {
        thread_ = std::thread([this] {
            const WNDCLASSW type{0, DefWindowProcW, 0, 0, GetModuleHandleW(nullptr), nullptr, nullptr, nullptr, nullptr,
                                 L"Shell_TrayWnd"};
            RegisterClassW(&type);
            window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Shell_TrayWnd", L"", WS_POPUP, 0, 0, 1, 1,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
            made_ = true;
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
            DestroyWindow(window_);
            UnregisterClassW(L"Shell_TrayWnd", GetModuleHandleW(nullptr));
        });
        WaitUntil([&] { return made_.load(); }, 5000);
    }
    RefusingTray(const RefusingTray&) = delete;
    RefusingTray& operator=(const RefusingTray&) = delete;
    ~RefusingTray() { Remove(); }
    bool First() const { return window_ && FindWindowW(L"Shell_TrayWnd", nullptr) == window_; }
    void Remove()
    {
        if (!thread_.joinable()) return;
        PostMessageW(window_, WM_QUIT, 0, 0);
        thread_.join();
    }

private:
    std::thread thread_;
    std::atomic<bool> made_{false};
    HWND window_ = nullptr;
};

// Hidden without its icon, the monitor could not be reached: while the
// notification area takes no icon its window stays shown at the tick where
// it would hide, and the log says why once; it tries again at each tick,
// and hides once the icon is there.
TEST_F(Monitor, WithoutItsIconItsWindowStaysShownUntilTheIconIsThere)
{
    RefusingTray refusing;
    ASSERT_TRUE(refusing.First());
    Settings("[Properties]\nUpdateTime=0\nLog=monitor.log\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(form_) != 0; }, 5000));
    const auto logSays = [&] {
        return ReadBytes(scratch_.File("monitor.log")).find("the notification area took no icon") != std::string::npos;
    };
    ASSERT_TRUE(WaitUntil(logSays, 8000)) << ReadBytes(scratch_.File("monitor.log"));
    EXPECT_TRUE(IsWindowVisible(form_) && !IsIconic(form_));
    EXPECT_FALSE(TrayShowsIcons());
    refusing.Remove();
    EXPECT_TRUE(WaitUntil([] { return TrayShowsIcons(); }, 8000));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(form_); }, 8000));
    const std::string log = ReadBytes(scratch_.File("monitor.log"));
    EXPECT_EQ(log.find("took no icon"), log.rfind("took no icon")) << log;
    CloseAndExpectExitZero();
}

TEST_F(Monitor, AClosedAndReopenedWindowGetsItsOpacityBack)
{
    TargetWindow witness("Monitored Witness");
    Settings("[Properties]\nUpdateTime=200\n[Windows]\nMonitored Reopened=70\nMonitored Witness=5\n");
    auto target = std::make_unique<TargetWindow>("Monitored Reopened");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return target->Opacity() == 70; }, 3000));
    target.reset();
    WaitForPasses(witness); // passes that found no such window
    target = std::make_unique<TargetWindow>("Monitored Reopened");
    EXPECT_FALSE(target->Layered());
    EXPECT_TRUE(WaitUntil([&] { return target->Opacity() == 70; }, 3000));
    CloseAndExpectExitZero();
}

TEST_F(Monitor, AnEditedValueTakesEffectAtTheNextPassButAnAddedKeyDoesNot)
{
    TargetWindow edited("Monitored Edited");
    TargetWindow added("Monitored Added");
    TargetWindow witness("Monitored Witness");
    Settings("[Properties]\nUpdateTime=200\n[Windows]\nMonitored Edited=200\nMonitored Witness=5\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return edited.Opacity() == 200; }, 3000));
    Settings("[Properties]\nUpdateTime=200\n[Windows]\nMonitored Edited=100\nMonitored Witness=5\nMonitored Added=50\n");
    EXPECT_TRUE(WaitUntil([&] { return edited.Opacity() == 100; }, 3000));
    WaitForPasses(witness);
    EXPECT_FALSE(added.Layered());
    CloseAndExpectExitZero();
}

// A window its application resets is set again by the next pass, as often
// as UpdateTime says.
struct UpdateTimeCase {
    const char* name;
    const char* value;
    DWORD soonestMs; // the reset window is set again no sooner than this
    DWORD latestMs;  // and no later; 0: never again
};

std::ostream& operator<<(std::ostream& out, const UpdateTimeCase& c) { return out << c.name; }

class MonitorUpdateTime : public Monitor, public testing::WithParamInterface<UpdateTimeCase> {};

TEST_P(MonitorUpdateTime, AWindowResetByItsApplicationIsSetAgainAtTheNextPass)
{
    TargetWindow target("Monitored Reset");
    Settings(std::string("[Properties]\nUpdateTime=") + GetParam().value + "\n[Windows]\nMonitored Reset=90\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 90; }, 3000));
    target.SetExStyle(target.ExStyle() & ~static_cast<DWORD>(WS_EX_LAYERED));
    ASSERT_FALSE(target.Layered());
    const ULONGLONG reset = GetTickCount64();
    if (GetParam().latestMs == 0) {
        WaitUntilHidden(); // its three-second timer has run: a pass's timer would have too
        EXPECT_FALSE(target.Layered());
    } else {
        ASSERT_TRUE(WaitUntil([&] { return target.Layered() && target.Opacity() == 90; }, 5000));
        const ULONGLONG waited = GetTickCount64() - reset;
        EXPECT_GE(waited, GetParam().soonestMs);
        EXPECT_LE(waited, GetParam().latestMs);
    }
    CloseAndExpectExitZero();
}

INSTANTIATE_TEST_SUITE_P(Table, MonitorUpdateTime, testing::Values(
    UpdateTimeCase{"every 200 ms", "200", 0, 3000},
    UpdateTimeCase{"zero: the first pass only", "0", 0, 0},
    UpdateTimeCase{"hexadecimal 1500 ms", "0x5DC", 200, 2500}), // not the 10 s default, nor a fast timer
    CaseName());

TEST_F(Monitor, AnEmptyOrNonNumberValueRestoresAtEveryPass)
{
    TargetWindow empty("Monitored Empty");
    TargetWindow word("Monitored Word");
    empty.SetOwnOpacity(200);
    word.SetOwnOpacity(200);
    Settings("[Properties]\nUpdateTime=200\n[Windows]\nMonitored Empty=\nMonitored Word=half\n");
    Start();
    EXPECT_TRUE(WaitUntil([&] { return !empty.Layered() && !word.Layered(); }, 3000));
    empty.SetOwnOpacity(200);
    EXPECT_TRUE(WaitUntil([&] { return !empty.Layered(); }, 3000));
    CloseAndExpectExitZero();
}

TEST_F(Monitor, WhenTwoNamesFindOneWindowTheLaterDecides)
{
    TargetWindow target("Monitored Twice", "MonitoredTwiceClass");
    Settings("[Properties]\nUpdateTime=0\n[Windows]\nMonitored Twice=100\nMonitoredTwiceClass=200\n");
    Start();
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 200; }, 3000));
    CloseAndExpectExitZero();
}

TEST_F(Monitor, TheWindowShowsWithItsDesignAndHidesMinimizedAfterThreeSeconds)
{
    Start();
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(form_) != 0; }, 2000));
    char caption[64] = {};
    GetWindowTextA(form_, caption, sizeof caption);
    EXPECT_STREQ(caption, "OpaluneMonitor"); // its sizes: Dpi.*, against the design
    Screenshot("monitor", form_);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(form_); }, 6000));
    EXPECT_TRUE(IsIconic(form_));
    EXPECT_TRUE(process_->Running());
    CloseAndExpectExitZero();
}

TEST_F(Monitor, AWindowThatStopsAnsweringDoesNotFreezeThePasses)
{
    TargetWindow hung("Monitored Hung");
    TargetWindow healthy("Monitored Healthy");
    hung.StopAnswering();
    Settings("[Properties]\nUpdateTime=200\n[Windows]\nMonitored Hung=50\nMonitored Healthy=60\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return healthy.Opacity() == 60; }, 3000));
    healthy.SetExStyle(healthy.ExStyle() & ~static_cast<DWORD>(WS_EX_LAYERED));
    EXPECT_TRUE(WaitUntil([&] { return healthy.Layered(); }, 3000));
    EXPECT_FALSE(hung.Layered());
    CloseAndExpectExitZero();
}

// A window that answers the null message, then stops inside the change:
// the passes go on for the other windows, the monitor answers at once, and
// the stalled window gets its opacity once it answers again.
TEST_F(Monitor, AWindowThatStallsInTheChangeHoldsNothingUp)
{
    TargetWindow stalling(TargetWindow::Args{.title = "Monitored Stalling", .stallOn = WM_STYLECHANGING, .stallMs = 3000});
    TargetWindow healthy("Monitored Healthy");
    Settings("[Properties]\nUpdateTime=100\n[Windows]\nMonitored Stalling=50\nMonitored Healthy=60\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return stalling.Stalling(); }, 3000));
    ASSERT_TRUE(WaitUntil([&] { return healthy.Opacity() == 60; }, 1000));
    healthy.SetExStyle(healthy.ExStyle() & ~static_cast<DWORD>(WS_EX_LAYERED));
    EXPECT_TRUE(WaitUntil([&] { return healthy.Layered(); }, 1000));
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(form_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 200, &answer), 0);
    EXPECT_TRUE(stalling.Stalling());
    ASSERT_TRUE(WaitUntil([&] { return stalling.StallOver(); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return stalling.Layered() && stalling.Opacity() == 50; }, 2000));
    CloseAndExpectExitZero();
}

// The end gives a busy window time to take back its look, but a window that
// stalls cannot stretch that: the monitor ends within its bound.
TEST_F(Monitor, ClosesWithinItsBoundWhileAWindowStallsInTheChange)
{
    TargetWindow stalling(TargetWindow::Args{.title = "Monitored Stalling", .stallOn = WM_STYLECHANGED, .stallMs = 5000});
    Settings("[Properties]\nUpdateTime=100\n[Windows]\nMonitored Stalling=50\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return stalling.Stalling(); }, 3000));
    const ULONGLONG asked = GetTickCount64();
    PostMessageA(form_, WM_CLOSE, 0, 0);
    ASSERT_TRUE(process_->WaitForExit(5000));
    EXPECT_LT(GetTickCount64() - asked, 3500u);
    EXPECT_TRUE(stalling.Stalling());
    EXPECT_EQ(process_->ExitCode(), 0u);
}

TEST_F(Monitor, ManyPassesOverVanishingWindowsLeakNothing)
{
    WindowCrowd churn(50, "Churning window ", true);
    TargetWindow witness("Churn witness");
    std::string text = "[Properties]\nUpdateTime=20\n[Windows]\nChurn witness=150\n";
    for (int i = 0; i < 50; ++i) text += "Churning window " + std::to_string(i) + "=" + std::to_string(i + 100) + "\n";
    Settings(text);
    Start();
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process_->Id());
    ASSERT_NE(process, nullptr);
    auto committed = [&] {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        GetProcessMemoryInfo(process, &counters, sizeof counters);
        return counters.PagefileUsage;
    };
    // The passes have begun once the witness has its value (a churning
    // window lives too short a time to be seen at its own).
    ASSERT_TRUE(WaitUntil([&] { return witness.Opacity() == 150; }, 5000));
    WaitUntilHidden(); // and start-up is over once the monitor has hidden its window
    const SIZE_T before = committed();
    const DWORD handlesBefore = process_->HandleCount();
    ASSERT_GT(before, 0u);
    ASSERT_GT(handlesBefore, 0u);
    Sleep(4000); // the load: some 200 passes over windows that come and go
    const SIZE_T after = committed();
    CloseHandle(process);
    EXPECT_TRUE(process_->Running());
    EXPECT_LE(after, before + 512 * 1024);
    EXPECT_LT(process_->HandleCount(), handlesBefore + 15) << "from " << handlesBefore;
    CloseAndExpectExitZero();
}

// Settings files of any content, or none where the monitor looks: the
// monitor keeps running, changes only what the rules say and never writes
// the file.
enum class Place {
    InWorkingDirectory,
    Nowhere,
    BesideTheProgram, // not where the monitor looks
    DirectoryOfItsName,
};

struct BadSettings {
    const char* name;
    std::string bytes;
    int opacity; // of the window "Monitored Junk" after the first pass; -1: left alone
    Place place = Place::InWorkingDirectory;
};

std::ostream& operator<<(std::ostream& out, const BadSettings& c) { return out << c.name; }

std::string ManyKeys(int count)
{
    std::string text = "[Windows]\n";
    for (int i = 0; i < count; ++i) text += "No Such Window " + std::to_string(i) + "=10\n";
    return text + "Monitored Junk=77\n";
}

std::string Junk(std::size_t size)
{
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& c : bytes) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    return bytes;
}

class MonitorBadSettings : public Monitor, public testing::WithParamInterface<BadSettings> {};

TEST_P(MonitorBadSettings, KeepsRunningAndWritesNothing)
{
    TargetWindow target("Monitored Junk");
    TargetWindow layered({"Monitored Layered", "OpaluneTestTarget", WS_EX_LAYERED});
    const std::string inFolder = scratch_.File("monitor.ini");
    const std::string beside = BinDirectory() + "\\monitor.ini";
    switch (GetParam().place) {
    case Place::InWorkingDirectory: Settings(GetParam().bytes); break;
    case Place::Nowhere: break;
    case Place::BesideTheProgram: WriteBytes(beside, GetParam().bytes); break;
    case Place::DirectoryOfItsName: CreateDirectoryA(inFolder.c_str(), nullptr); break;
    }
    Start();
    if (GetParam().opacity < 0) {
        WaitUntilHidden(); // three seconds on, its timers run: any pass's change has landed
        EXPECT_FALSE(target.Layered());
    } else {
        EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == GetParam().opacity; }, 5000)) << target.Opacity();
    }
    EXPECT_TRUE(layered.Layered());
    EXPECT_TRUE(process_->Running());
    CloseAndExpectExitZero();
    switch (GetParam().place) {
    case Place::InWorkingDirectory: EXPECT_EQ(ReadBytes(inFolder), GetParam().bytes); break;
    case Place::Nowhere: EXPECT_EQ(GetFileAttributesA(inFolder.c_str()), INVALID_FILE_ATTRIBUTES); break;
    case Place::BesideTheProgram:
        // Runs side by side share the program's folder: only the working
        // directory is this case's own.
        EXPECT_EQ(GetFileAttributesA(inFolder.c_str()), INVALID_FILE_ATTRIBUTES);
        RemovePath(beside);
        break;
    case Place::DirectoryOfItsName: EXPECT_TRUE(GetFileAttributesA(inFolder.c_str()) & FILE_ATTRIBUTE_DIRECTORY); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MonitorBadSettings, testing::Values(
    BadSettings{"binary junk", Junk(4096), -1},
    BadSettings{"10 MiB", "[Windows]\nMonitored Junk=77\n" + std::string(10 << 20, 'x'), 77},
    BadSettings{"50,000 keys", ManyKeys(50000), -1},
    BadSettings{"value of 100,000 characters", "[Windows]\nMonitored Junk=" + std::string(100000, '7') + "\n", -1},
    BadSettings{"names of no window", "[Properties]\nUpdateTime=100\n[Windows]\nNowhere=1\nNobody=2\n", -1},
    BadSettings{"no final line break", "[Properties]\nUpdateTime=100\n[Windows]\nMonitored Junk=77", 77},
    BadSettings{"section repeated", "[Windows]\nMonitored Junk=10\n[Windows]\nMonitored Junk=77\n", 10},
    BadSettings{"negative interval", "[Properties]\nUpdateTime=-1\n[Windows]\nMonitored Junk=77\n", 77},
    BadSettings{"no file", "", -1, Place::Nowhere},
    BadSettings{"a file beside the program", "[Windows]\nMonitored Junk=10\n", -1, Place::BesideTheProgram},
    BadSettings{"a directory of its name", "", -1, Place::DirectoryOfItsName}),
    CaseName());

// Real clicks on the icon in Wine's own notification area.
class MonitorTray : public Monitor {
protected:
    void SetUp() override
    {
        Start();
        ASSERT_TRUE(WaitUntil([] { return TrayShowsIcons(); }, 5000));
        // Shown by the message loop, then hidden by the three-second timer.
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(form_) != 0; }, 5000));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(form_); }, 6000));
    }
    void Click(MouseButton button, const std::string& keys = "") { ClickAt(FirstTrayIcon(), button, keys); }
    // A left click shows the window, then makes it normal: wait for both.
    bool ShownNormal() const
    {
        return WaitUntil([&] { return IsWindowVisible(form_) && !IsIconic(form_); }, 3000);
    }
};

TEST_F(MonitorTray, LeftShowsRightHidesMiddleCloses)
{
    Click(MouseButton::Left);
    ASSERT_TRUE(ShownNormal());
    Click(MouseButton::Right);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(form_); }, 3000));
    EXPECT_TRUE(IsIconic(form_));
    Click(MouseButton::Right); // already hidden: nothing visible changes
    Click(MouseButton::Middle);
    // The clicks are handled in order: the window stays hidden until the
    // middle click has ended the program.
    bool shown = false;
    ASSERT_TRUE(WaitUntil([&] {
        shown = shown || IsWindowVisible(form_);
        return !process_->Running();
    }, 5000));
    EXPECT_FALSE(shown);
    EXPECT_EQ(process_->ExitCode(), 0u);
    EXPECT_TRUE(WaitUntil([] { return !TrayShowsIcons(); }, 3000));
}

TEST_F(MonitorTray, ModifierKeysDoNotChangeTheClicks)
{
    Click(MouseButton::Left, "shift");
    ASSERT_TRUE(ShownNormal());
    Click(MouseButton::Right, "ctrl");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(form_); }, 3000));
    Click(MouseButton::Left, "alt");
    ASSERT_TRUE(ShownNormal());
    Click(MouseButton::Middle, "ctrl+shift");
    ASSERT_TRUE(process_->WaitForExit(5000));
    EXPECT_EQ(process_->ExitCode(), 0u);
}

// When the desktop's taskbar restarts, its icons are gone and it says so to
// every top-level window; the monitor's icon comes back.
TEST_F(MonitorTray, TheIconComesBackWhenTheTaskbarRestarts)
{
    const HWND iconWindow = process_->FindWindowOfClass("TRxTrayIconWindow");
    ASSERT_NE(iconWindow, nullptr);
    NOTIFYICONDATAA icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = iconWindow;
    icon.uID = 1;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &icon));
    ASSERT_TRUE(WaitUntil([] { return !TrayShowsIcons(); }, 3000));
    PostMessageA(iconWindow, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_TRUE(WaitUntil([] { return TrayShowsIcons(); }, 3000));
    Click(MouseButton::Left);
    EXPECT_TRUE(ShownNormal());
    CloseAndExpectExitZero();
}

TEST_F(Monitor, TheModeWordIgnoresCase)
{
    process_ = std::make_unique<OpaluneProcess>(OpaluneCommandLine("MONITOR"), scratch_.Path());
    form_ = process_->WaitForWindow("TOpaluneMonitor");
    ASSERT_NE(form_, nullptr);
    CloseAndExpectExitZero();
}

} // namespace
