// Benchmarks of opalune.exe under the window manager, each against a floor
// measured in the same run, so that the ratios hold on a noisy machine.
// Prints a Markdown table. It measures; it never fails.
#include "rules/rule_set.h"
#include "settings/ini_file.h"
#include "tests/common/desktop.h"
#include "tests/common/harness.h"
#include "tests/common/process_window.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// How long the bench waits for a program or a window before it goes on.
constexpr DWORD kPatienceMs = 120000;

std::string BenchPath() { return BinDirectory() + "\\bench.exe"; }

double Now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// The CPU time a process has used: Wine counts it until the process is up
// and running, and in steps of 10 ms.
double CpuMs(HANDLE process)
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    auto ms = [](FILETIME t) { return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e4; };
    return ms(kernel) + ms(user);
}

// The CPU time of the thread that owns a window of another process: its GUI
// thread, where the monitor's passes run. Wine's GetProcessTimes for another
// process stops counting once the process has started; a thread's times are
// read live. Wine counts in steps of 10 ms.
double ThreadCpuMs(HWND window)
{
    const DWORD threadId = GetWindowThreadProcessId(window, nullptr);
    const HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, threadId);
    if (!thread) return -1;
    FILETIME created, exited, kernel, user;
    GetThreadTimes(thread, &created, &exited, &kernel, &user);
    CloseHandle(thread);
    auto ms = [](FILETIME t) { return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e4; };
    return ms(kernel) + ms(user);
}

struct Stats {
    double median, low, high;
};

Stats Summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

std::string Show(const Stats& s, const char* unit)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.2f %s (%.2f to %.2f)", s.median, unit, s.low, s.high);
    return text;
}

// Top-level windows "Bench window 0", ... in a process of their own, so that
// their titles are read as other applications' are; hidden, or visible for
// the rules, which look at visible windows only.
class Crowd {
public:
    explicit Crowd(int count, bool visible = false)
        : process_(CommandLineOf(BenchPath(), (visible ? "visible-crowd " : "crowd ") + std::to_string(count)), "",
                   BenchPath())
    {
        WaitUntil([&] { return FindWindowA(nullptr, ("Bench window " + std::to_string(count - 1)).c_str()) != nullptr; },
                120000);
    }

private:
    OpaluneProcess process_;
};

void RegisterBenchClass()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BenchCrowd";
    RegisterClassA(&wc);
}

int RunCrowd(int count, bool visible)
{
    RegisterBenchClass();
    for (int i = 0; i < count; ++i)
        CreateWindowExA(0, "BenchCrowd", ("Bench window " + std::to_string(i)).c_str(),
                        WS_OVERLAPPED | (visible ? WS_VISIBLE : 0), 0, 0, 10, 10, nullptr, nullptr,
                        GetModuleHandleA(nullptr), nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}

void OneShot(int repeats)
{
    Crowd target(1);
    const std::string floor = BinDirectory() + "\\floor.exe";
    std::vector<double> wall[2];
    std::vector<double> ratio;
    for (int i = 0; i < repeats; ++i) {
        for (int which = 0; which < 2; ++which) {
            const double start = Now();
            const std::string program = which == 0 ? OpalunePath() : floor;
            OpaluneProcess run(CommandLineOf(program, "128 Bench window 0"), "", program);
            run.WaitForExit(kPatienceMs);
            wall[which].push_back(Now() - start);
        }
        ratio.push_back(wall[0].back() / wall[1].back());
    }
    std::printf("| one-shot wall time | %s | floor %s | %s | at most 1.05 |\n", Show(Summarise(wall[0]), "ms").c_str(),
                Show(Summarise(wall[1]), "ms").c_str(), Show(Summarise(ratio), "x").c_str());
}

// CPU time of the monitor's process until its window shows, which is after
// the pass made at creation.
double MonitorStartCpu(const std::string& directory)
{
    OpaluneProcess monitor(OpaluneCommandLine("monitor"), directory);
    HWND form = nullptr;
    WaitUntil([&] { return (form = FindProcessWindow(monitor.Id(), "TOpaluneMonitor")) && IsWindowVisible(form); }, kPatienceMs);
    const double cpu = CpuMs(monitor.Handle());
    PostMessageA(form, WM_CLOSE, 0, 0);
    monitor.WaitForExit(kPatienceMs);
    return cpu;
}

void MonitorPass(int repeats)
{
    const ScratchDirectory scratch;
    const std::string directory = scratch.Path();
    const std::string ini = directory + "\\monitor.ini";
    for (const int windows : {10, 100, 1000}) {
        Crowd crowd(windows);
        for (const int names : {10, 100, 1000}) {
            std::string text = "[Properties]\nUpdateTime=0\n[Windows]\n";
            for (int i = 0; i < names; ++i) text += "Bench window " + std::to_string(i) + "=128\n";
            std::vector<double> pass;
            for (int i = 0; i < repeats; ++i) {
                std::ofstream(ini, std::ios::trunc) << "[Properties]\nUpdateTime=0\n";
                const double floor = MonitorStartCpu(directory);
                std::ofstream(ini, std::ios::trunc) << text;
                pass.push_back(MonitorStartCpu(directory) - floor);
            }
            std::printf("| monitor pass, %d names over %d windows | %s | floor: start-up without names | | grows "
                        "linearly |\n",
                        names, windows, Show(Summarise(pass), "ms CPU").c_str());
        }
    }
}

double FloorSearch()
{
    const double start = Now();
    EnumWindows(
        [](HWND hwnd, LPARAM) -> BOOL {
            if (!GetWindowThreadProcessId(hwnd, nullptr)) return FALSE;
            char cls[95];
            char title[110];
            GetClassNameA(hwnd, cls, sizeof cls);
            GetWindowTextA(hwnd, title, sizeof title);
            return TRUE;
        },
        0);
    return Now() - start;
}

// Twenty rules that match none of the crowd: ten that ask for the program's
// name, so that every window's process is looked up, and ten titles.
std::string TwentyRules()
{
    std::string text;
    for (int i = 0; i < 10; ++i) text += "[Rule exe " + std::to_string(i) + "]\nExe=*nothing" + std::to_string(i) + "*.exe\n";
    for (int i = 0; i < 10; ++i) text += "[Rule title " + std::to_string(i) + "]\nTitle=*no such window " + std::to_string(i) + "*\n";
    return text;
}

void RulePass(int repeats)
{
    const ScratchDirectory scratch;
    const std::string directory = scratch.Path();
    const std::string ini = directory + "\\monitor.ini";
    Crowd crowd(1000, true);
    std::vector<double> pass, floors, ratios;
    for (int i = 0; i < repeats; ++i) {
        std::ofstream(ini, std::ios::trunc) << "[Properties]\nUpdateTime=0\n";
        const double without = MonitorStartCpu(directory);
        std::ofstream(ini, std::ios::trunc) << "[Properties]\nUpdateTime=0\n" + TwentyRules();
        pass.push_back(std::max(0.0, MonitorStartCpu(directory) - without));
        floors.push_back(FloorSearch());
        ratios.push_back(pass.back() / floors.back());
    }
    std::printf("| rule pass, 20 rules over 1000 visible windows | %s | floor %s (enumerate, class, title) | %s | at "
                "most 1.2 |\n",
                Show(Summarise(pass), "ms CPU").c_str(), Show(Summarise(floors), "ms").c_str(),
                Show(Summarise(ratios), "x").c_str());
}

// A monitor.ini of 1000 names read as a monitor pass reads it: the key list
// and the value of every name. Our reader reads the file once for all of
// them; beside it, the platform's reader asked for the list and for each
// value, as the monitor once did, in the same run.
void SettingsRead(int repeats)
{
    const ScratchDirectory scratch;
    const std::string ini = scratch.File("monitor.ini");
    std::string text = "[Properties]\nUpdateTime=0\n[Windows]\n";
    for (int i = 0; i < 1000; ++i) text += "Bench window " + std::to_string(i) + "=128\n";
    std::ofstream(ini, std::ios::trunc) << text;
    std::vector<double> ours, platform, ratios;
    for (int i = 0; i < repeats; ++i) {
        double start = Now();
        const IniDocument document = TIniFile(ini).Read();
        TStringList names;
        ReadSection(document, "Windows", names);
        std::int64_t sum = 0;
        for (int n = 0; n < names.Count(); ++n) sum += ReadInteger(document, "Windows", names[n], 256);
        ours.push_back(Now() - start);
        start = Now();
        std::vector<char> list(16384);
        const DWORD copied = GetPrivateProfileStringA("Windows", nullptr, "", list.data(), 16384, ini.c_str());
        for (DWORD at = 0; at < copied && list[at];) {
            char value[2048];
            GetPrivateProfileStringA("Windows", list.data() + at, "", value, sizeof value, ini.c_str());
            sum -= std::atoi(value);
            at += static_cast<DWORD>(std::strlen(list.data() + at)) + 1;
        }
        platform.push_back(Now() - start);
        ratios.push_back(ours.back() / platform.back());
        if (sum != 0) std::fprintf(stderr, "the readers disagree\n");
    }
    std::printf("| monitor.ini of 1000 names: key list and every value | %s | platform's reader %s | %s | at most "
                "1.0 |\n",
                Show(Summarise(ours), "ms").c_str(), Show(Summarise(platform), "ms").c_str(),
                Show(Summarise(ratios), "x").c_str());
}

// A monitor.ini of 5000 rule sections, read and its rules built as the
// monitor does at start and at every save.
void ManyRules(int repeats)
{
    const ScratchDirectory scratch;
    const std::string ini = scratch.File("monitor.ini");
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "[Rule " + std::to_string(i) + "]\nTitle=*bench rule " + std::to_string(i) + "*\nAlpha=200\n";
    std::ofstream(ini, std::ios::trunc) << text;
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const double start = Now();
        const RuleSet rules(RuleSectionsOf(TIniFile(ini).Read()));
        times.push_back(Now() - start);
        if (rules.Rules().size() != 5000) std::fprintf(stderr, "%zu rules read\n", rules.Rules().size());
    }
    std::printf("| monitor.ini of 5000 rule sections, read and its rules built | %s | | | at most 50 ms |\n",
                Show(Summarise(times), "ms").c_str());
}

int OpacityOf(HWND window)
{
    BYTE alpha = 0;
    DWORD flags = 0;
    if (!GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA)) return -1;
    return alpha;
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Milliseconds from `start` until `done` holds, answering the bench's own
// windows meanwhile, as an application does; -1 after five seconds.
double UntilPumping(const std::function<bool()>& done, double start)
{
    const ULONGLONG end = GetTickCount64() + 5000;
    while (!done()) {
        if (GetTickCount64() > end) return -1;
        Pump();
        Sleep(1);
    }
    return Now() - start;
}

HWND BenchWindow(const std::string& title)
{
    return CreateWindowExA(0, "BenchCrowd", title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200, 100,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// A monitor on its own settings in the scratch directory, once it shows its
// window; closed, and the settings removed, with the object.
class BenchMonitor {
public:
    explicit BenchMonitor(const std::string& settings)
        : process_((WriteBytes(scratch_.File("monitor.ini"), settings), OpaluneCommandLine("monitor")), scratch_.Path())
    {
        WaitUntil([&] { return (form_ = FindProcessWindow(process_.Id(), "TOpaluneMonitor")) && IsWindowVisible(form_); },
                  kPatienceMs);
    }
    BenchMonitor(const BenchMonitor&) = delete;
    BenchMonitor& operator=(const BenchMonitor&) = delete;
    ~BenchMonitor()
    {
        PostMessageA(form_, WM_CLOSE, 0, 0);
        process_.WaitForExit(kPatienceMs);
    }

private:
    ScratchDirectory scratch_;
    OpaluneProcess process_;
    HWND form_ = nullptr;
};

// From a window's appearing to its opacity, and from a foreground switch to
// the swap of Alpha and InactiveAlpha, with a monitor that runs no passes.
void RuleLatency(int trials)
{
    const BenchMonitor monitor("[Properties]\nUpdateTime=0\n[Rule latency]\nTitle=Bench latency*\n"
                               "Alpha=200\nInactiveAlpha=100\n");
    Sleep(500);
    const HWND other = BenchWindow("Bench other");
    std::vector<double> appear, swap;
    for (int i = 0; i < trials; ++i) {
        const double start = Now();
        const HWND window = BenchWindow("Bench latency " + std::to_string(i));
        const double shown = UntilPumping([&] { return OpacityOf(window) >= 0; }, start);
        if (shown >= 0) appear.push_back(shown);
        const double switched = Now();
        SetForegroundWindow(GetForegroundWindow() == window ? other : window);
        const int expected = GetForegroundWindow() == window ? 200 : 100;
        const double swapped = UntilPumping([&] { return OpacityOf(window) == expected; }, switched);
        if (swapped >= 0) swap.push_back(swapped);
        DestroyWindow(window);
        Pump();
    }
    DestroyWindow(other);
    auto row = [&](const char* what, std::vector<double>& values) {
        if (values.empty()) values.push_back(-1);
        const Stats s = Summarise(values);
        std::printf("| %s, %zu of %d trials | median %.1f ms, worst %.1f ms | read back every 1 ms | | 100 ms |\n", what,
                    values.size(), trials, s.median, s.high);
    };
    row("rule latency, window appears to opacity set", appear);
    row("rule latency, foreground switch to swap", swap);
}

// From a key press (once xdotool has handed it to the X server) to the
// window's new opacity, against the time an ordinary key takes from the X
// server to the window in front.
void HotkeyLatency(int trials)
{
    const BenchMonitor monitor("[Properties]\nUpdateTime=0\n[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\n"
                               "MoreOpaque=Ctrl+Alt+Up\nStep=1\n");
    Sleep(3500); // the monitor hides its window after three seconds, and the front moves
    const HWND window = BenchWindow("Bench hotkey");
    UntilPumping([&] {
        SetForegroundWindow(window);
        return GetForegroundWindow() == window;
    }, Now());
    RunUnix("Z:\\usr\\bin\\xdotool search --onlyvisible --name \"^Bench hotkey$\" windowfocus --sync");
    std::vector<double> pressed, floors;
    int expected = 255;
    for (int i = 0; i < trials; ++i) {
        // The floor: a key that no one holds, from the X server to the window.
        RunUnix("Z:\\usr\\bin\\xdotool key ctrl+alt+Left");
        const double sent = Now();
        bool arrived = false;
        const double delivered = UntilPumping([&] {
            MSG msg;
            while (PeekMessageA(&msg, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) arrived |= msg.wParam == VK_LEFT;
            return arrived;
        }, sent);
        if (delivered >= 0) floors.push_back(delivered);
        RunUnix("Z:\\usr\\bin\\xdotool key ctrl+alt+Down");
        const double start = Now();
        --expected;
        const double took = UntilPumping([&] { return OpacityOf(window) == expected; }, start);
        if (took < 0) break;
        pressed.push_back(took);
    }
    if (pressed.empty()) pressed.push_back(-1);
    if (floors.empty()) floors.push_back(-1);
    const Stats s = Summarise(pressed);
    const Stats f = Summarise(floors);
    std::printf("| hotkey, key press to new opacity, %zu of %d presses | median %.1f ms, worst %.1f ms | floor: a key no "
                "one holds, to the window in front, median %.1f ms, worst %.1f ms | | under 20 ms |\n",
                pressed.size(), trials, s.median, s.high, f.median, f.high);
    DestroyWindow(window);
}

// The window in front swapped by real clicks, alternating between two
// windows: from the click leaving the X server until both opacities show
// the swap, against the same click's way to the window it lands on.
void ClickSwapLatency(int trials)
{
    const BenchMonitor monitor("[Properties]\nUpdateTime=0\n[Rule clicks]\nTitle=Bench click*\n"
                               "Alpha=200\nInactiveAlpha=100\n");
    Sleep(3500); // the monitor hides its window after three seconds, and the front moves
    const HWND windows[2] = {BenchWindow("Bench click 1"), BenchWindow("Bench click 2")};
    SetWindowPos(windows[0], nullptr, 100, 300, 200, 100, SWP_NOZORDER);
    SetWindowPos(windows[1], nullptr, 400, 300, 200, 100, SWP_NOZORDER);
    UntilPumping([&] { return OpacityOf(windows[0]) >= 0 && OpacityOf(windows[1]) >= 0; }, Now());
    std::vector<double> swaps, floors;
    for (int i = 0; i < trials; ++i) {
        const HWND front = windows[i % 2];
        const HWND back = windows[1 - i % 2];
        RECT at{};
        GetWindowRect(front, &at);
        RunUnix("Z:\\usr\\bin\\xdotool mousemove " + std::to_string((at.left + at.right) / 2) + " " +
                std::to_string((at.top + at.bottom) / 2) + " click 1");
        const double clicked = Now();
        bool arrived = false;
        double landed = -1;
        const double took = UntilPumping([&] {
            MSG msg;
            while (PeekMessageA(&msg, front, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) arrived = true;
            if (arrived && landed < 0) landed = Now() - clicked;
            return OpacityOf(front) == 200 && OpacityOf(back) == 100;
        }, clicked);
        if (took >= 0) swaps.push_back(took);
        if (landed >= 0) floors.push_back(landed);
    }
    for (const HWND window : windows) DestroyWindow(window);
    if (swaps.empty()) swaps.push_back(-1);
    if (floors.empty()) floors.push_back(-1);
    const Stats s = Summarise(swaps);
    const Stats f = Summarise(floors);
    std::printf("| rule latency, foreground swap by real clicks, %zu of %d clicks | median %.1f ms, worst %.1f ms | floor: "
                "the click to the window it lands on, median %.1f ms, worst %.1f ms | | median 50 ms, worst 100 ms |\n",
                swaps.size(), trials, s.median, s.high, f.median, f.high);
}

// A rule pass where 20 rules match 1000 visible windows already at their
// look: the monitor's CPU time for a pass, against the bare loop that
// enumerates the windows and reads their classes, titles and layered
// attributes. No change is asked for: the windows are where the rules want
// them.
void MatchingRulePass(int repeats)
{
    Crowd crowd(1000, true);
    std::string rules = "[Properties]\nUpdateTime=1000\n";
    for (int digit = 0; digit < 10; ++digit)
        rules += "[Rule title " + std::to_string(digit) + "]\nTitle=Bench window *" + std::to_string(digit) + "\nAlpha=200\n";
    for (int i = 0; i < 10; ++i) rules += "[Rule exe " + std::to_string(i) + "]\nExe=*nothing" + std::to_string(i) + "*.exe\n";
    const ScratchDirectory scratch;
    const std::string directory = scratch.Path();
    std::ofstream(directory + "\\monitor.ini", std::ios::trunc) << rules;
    OpaluneProcess monitor(OpaluneCommandLine("monitor"), directory);
    const HWND last = FindWindowA(nullptr, "Bench window 999");
    WaitUntil([&] { return OpacityOf(last) == 200; }, 60000);
    Sleep(2500); // past the changes of the first pass
    std::vector<double> passes, floors, ratios;
    for (int i = 0; i < repeats; ++i) {
        const HWND form = FindProcessWindow(monitor.Id(), "TOpaluneMonitor");
        const double before = ThreadCpuMs(form);
        Sleep(5000); // five passes
        passes.push_back((ThreadCpuMs(form) - before) / 5);
        const double start = Now();
        EnumWindows(
            [](HWND hwnd, LPARAM) -> BOOL {
                if (!IsWindowVisible(hwnd)) return TRUE;
                wchar_t cls[256], title[256];
                GetClassNameW(hwnd, cls, 256);
                GetWindowTextW(hwnd, title, 256);
                BYTE alpha = 0;
                DWORD flags = 0;
                GetWindowLongW(hwnd, GWL_EXSTYLE);
                GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags);
                return TRUE;
            },
            0);
        floors.push_back(Now() - start);
        ratios.push_back(passes.back() / floors.back());
    }
    std::printf("| rule pass, 20 rules matching 1000 visible windows at their look | %s | floor %s (enumerate, class, "
                "title, layered attributes) | %s | at most 1.2 |\n",
                Show(Summarise(passes), "ms CPU").c_str(), Show(Summarise(floors), "ms").c_str(),
                Show(Summarise(ratios), "x").c_str());
    PostMessageA(FindProcessWindow(monitor.Id(), "TOpaluneMonitor"), WM_CLOSE, 0, 0);
    monitor.WaitForExit(kPatienceMs);
}

void IdleMonitor(int seconds, const char* what, const std::string& settings)
{
    const ScratchDirectory scratch;
    const std::string directory = scratch.Path();
    const std::string ini = directory + "\\monitor.ini";
    std::ofstream(ini, std::ios::trunc) << settings;
    OpaluneProcess monitor(OpaluneCommandLine("monitor"), directory);
    HWND form = nullptr;
    WaitUntil([&] { return (form = FindProcessWindow(monitor.Id(), "TOpaluneMonitor")) != nullptr; }, kPatienceMs);
    WaitUntil([&] { return !IsWindowVisible(form); }, kPatienceMs);
    const double before = ThreadCpuMs(form);
    for (int waited = 0; waited < seconds; waited += 10) {
        Sleep(static_cast<DWORD>(std::min(10, seconds - waited)) * 1000);
        std::fprintf(stderr, "bench: idle monitor (%s), %d of %d s\n", what, std::min(waited + 10, seconds), seconds);
    }
    const double used = ThreadCpuMs(form) - before;
    std::printf("| hidden idle monitor, %d s, %s | %.2f ms CPU of its GUI thread | | | none between passes |\n", seconds,
                what, used);
    PostMessageA(form, WM_CLOSE, 0, 0);
    monitor.WaitForExit(kPatienceMs);
}

// The floor of a click on Search: a window on a thread of its own with a
// system button whose click runs only the bare loop, so that the click's
// own cost (the button's press, release and repaints) is on both sides.
class FloorFinder {
public:
    FloorFinder() : ready_(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        thread_ = std::thread([this] { Run(); });
        WaitForSingleObject(ready_, 10000);
    }
    ~FloorFinder()
    {
        PostMessageA(form_, WM_CLOSE, 0, 0);
        thread_.join();
        CloseHandle(ready_);
    }
    HWND Button() const { return button_; }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            FloorSearch();
            return 0;
        }
        if (message == WM_CLOSE) {
            DestroyWindow(hwnd);
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    void Run()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Procedure;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = "BenchFloorFinder";
        RegisterClassA(&wc);
        // Clear of the finder, which lies in the middle of the screen.
        form_ = CreateWindowExA(0, wc.lpszClassName, "Bench floor finder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 560,
                                380, 200, nullptr, nullptr, wc.hInstance, nullptr);
        button_ = CreateWindowExA(0, "BUTTON", "Search", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 176, 34, 91, 25, form_,
                                  reinterpret_cast<HMENU>(1), wc.hInstance, nullptr);
        SetEvent(ready_);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    }

    HANDLE ready_;
    HWND form_ = nullptr;
    HWND button_ = nullptr;
    std::thread thread_;
};

double ClickMs(HWND button)
{
    const double start = Now();
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(button, BM_CLICK, 0, 0, SMTO_NORMAL, 120000, &ignored);
    return Now() - start;
}

void FinderSearch(int repeats)
{
    for (const int windows : {100, 1000, 5000}) {
        Crowd crowd(windows);
        OpaluneProcess finder(OpaluneCommandLine("find"));
        HWND form = nullptr;
        WaitUntil([&] { return (form = FindProcessWindow(finder.Id(), "TFinder")) && IsWindowVisible(form); }, kPatienceMs);
        const HWND search = FindWindowExA(form, nullptr, "Button", "Search");
        FloorFinder floor;
        std::vector<double> times, floors, ratios;
        for (int i = 0; i < repeats; ++i) {
            times.push_back(ClickMs(search));
            floors.push_back(ClickMs(floor.Button()));
            ratios.push_back(times.back() / floors.back());
        }
        std::printf("| finder search, %d windows (a click on Search) | %s | floor %s (the same click on a system "
                    "button running the bare loop) | %s | at most 1.2 |\n",
                    windows, Show(Summarise(times), "ms").c_str(), Show(Summarise(floors), "ms").c_str(),
                    Show(Summarise(ratios), "x").c_str());
        PostMessageA(form, WM_CLOSE, 0, 0);
        finder.WaitForExit(kPatienceMs);
    }
}

} // namespace

// bench.exe [REPEATS [IDLE_SECONDS]] prints the table rows; bench.exe
// latency, bench.exe settings and bench.exe finder only those rows; bench.exe crowd N
// (visible-crowd N) holds N windows open for them.
int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "crowd") return RunCrowd(std::atoi(argv[2]), false);
    if (argc == 3 && std::string(argv[1]) == "visible-crowd") return RunCrowd(std::atoi(argv[2]), true);
    // Each row shows as soon as it is measured.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int repeats = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 60;
    RegisterBenchClass();
    if (argc == 2 && std::string(argv[1]) == "latency") {
        RuleLatency(20);
        ClickSwapLatency(20);
        HotkeyLatency(20);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "rules") {
        RulePass(3);
        MatchingRulePass(3);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "settings") {
        SettingsRead(repeats);
        ManyRules(repeats);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "finder") {
        FinderSearch(repeats);
        return 0;
    }
    OneShot(repeats);
    SettingsRead(repeats);
    ManyRules(repeats);
    MonitorPass(std::max(3, repeats / 3));
    RulePass(std::max(3, repeats / 3));
    MatchingRulePass(std::max(3, repeats / 3));
    RuleLatency(20);
    ClickSwapLatency(20);
    HotkeyLatency(20);
    IdleMonitor(idleSeconds, "default interval", "");
    IdleMonitor(idleSeconds, "20 rules (one with InactiveAlpha) and hotkeys",
                "[Rule in front]\nTitle=Bench idle*\nAlpha=200\nInactiveAlpha=150\n" + TwentyRules() +
                    "[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\nMoreOpaque=Ctrl+Alt+Up\n");
    FinderSearch(std::max(3, repeats / 2));
    return 0;
}
