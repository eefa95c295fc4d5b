// What the benchmark rows share: the clock, CPU times, the summary of a
// series, crowds of windows in a process of their own, the bench's own
// windows and a monitor on settings of its own.
#pragma once

#include "tests/common/desktop.h"
#include "tests/common/harness.h"
#include "tests/common/process_window.h"
#include "tests/common/unix_program.h"

#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// How long the bench waits for a program or a window before it goes on.
inline constexpr DWORD kPatienceMs = 120000;

inline std::string BenchPath() { return BinDirectory() + "\\bench.exe"; }

inline double Now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// The CPU time a process has used: Wine counts it until the process is up
// and running, and in steps of 10 ms.
inline double CpuMs(HANDLE process)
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
inline double ThreadCpuMs(HWND window)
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

// The CPU time of every thread of a process, summed: its GUI thread, its
// workers, and the threads of its keys and hooks.
inline double AllThreadsCpuMs(DWORD processId)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    double total = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != processId) continue;
        const HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
        if (!thread) continue;
        FILETIME created, exited, kernel, user;
        if (GetThreadTimes(thread, &created, &exited, &kernel, &user)) {
            auto ms = [](FILETIME t) { return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e4; };
            total += ms(kernel) + ms(user);
        }
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return total;
}

struct Stats {
    double median, low, high;
};

inline Stats Summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

inline std::string Show(const Stats& s, const char* unit)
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

// When input last reached one of the bench's windows: a key going down, a
// turn of the wheel or a button going down, as its window procedure takes
// it; -1 until then.
inline double& InputArrivedAt()
{
    thread_local double at = -1;
    return at;
}

inline LRESULT CALLBACK BenchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_MOUSEWHEEL || message == WM_LBUTTONDOWN ||
        message == WM_MOUSEMOVE)
        InputArrivedAt() = Now();
    return DefWindowProcA(window, message, wParam, lParam);
}

inline void RegisterBenchClass()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = BenchProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BenchCrowd";
    RegisterClassA(&wc);
}

// What an answering crowd tells the bench as it goes: each window it has
// made and when (Now()), in memory both processes map by this name.
struct CrowdLedger {
    static constexpr int kMost = 20000;
    std::atomic<int> made;
    struct Made {
        HWND window;
        double at;
    } windows[kMost];
};
inline constexpr char kCrowdLedgerName[] = "Local\\OpaluneBenchCrowdLedger";

// The ledger mapped into this process; `create` makes it (the bench, before
// it starts the crowd), or else opens the one made.
class CrowdLedgerView {
public:
    explicit CrowdLedgerView(bool create)
        : mapping_(create ? CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(CrowdLedger),
                                               kCrowdLedgerName)
                          : OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, kCrowdLedgerName)),
          ledger_(mapping_ ? static_cast<CrowdLedger*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0)) : nullptr)
    {
    }
    CrowdLedgerView(const CrowdLedgerView&) = delete;
    CrowdLedgerView& operator=(const CrowdLedgerView&) = delete;
    ~CrowdLedgerView()
    {
        if (ledger_) UnmapViewOfFile(ledger_);
        if (mapping_) CloseHandle(mapping_);
    }
    CrowdLedger* operator->() const { return ledger_; }
    explicit operator bool() const { return ledger_ != nullptr; }

private:
    HANDLE mapping_;
    CrowdLedger* ledger_;
};

// A hidden or visible crowd makes all its windows before it answers any
// message, as a program busy at its start does; an answering one answers
// between windows, as most programs do, and writes each in the ledger.
inline int RunCrowd(int count, bool visible, bool answering = false)
{
    RegisterBenchClass();
    std::optional<CrowdLedgerView> ledger;
    if (answering) ledger.emplace(false);
    for (int i = 0; i < count; ++i) {
        const HWND window = CreateWindowExA(0, "BenchCrowd", ("Bench window " + std::to_string(i)).c_str(),
                                            WS_OVERLAPPED | (visible ? WS_VISIBLE : 0), 0, 0, 10, 10, nullptr, nullptr,
                                            GetModuleHandleA(nullptr), nullptr);
        if (!ledger || !*ledger || i >= CrowdLedger::kMost) continue;
        (*ledger)->windows[i] = {window, Now()};
        (*ledger)->made.store(i + 1);
        PumpMessages();
    }
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}

// Twenty rules that match none of the crowd: ten that ask for the program's
// name, so that every window's process is looked up, and ten titles.
inline std::string TwentyRules()
{
    std::string text;
    for (int i = 0; i < 10; ++i) text += "[Rule exe " + std::to_string(i) + "]\nExe=*nothing" + std::to_string(i) + "*.exe\n";
    for (int i = 0; i < 10; ++i) text += "[Rule title " + std::to_string(i) + "]\nTitle=*no such window " + std::to_string(i) + "*\n";
    return text;
}

// Milliseconds from `start` until `done` holds, answering the bench's own
// windows meanwhile, as an application does; -1 after `limitMs`.
inline double UntilPumping(const std::function<bool()>& done, double start, ULONGLONG limitMs = 5000)
{
    const ULONGLONG end = GetTickCount64() + limitMs;
    while (!done()) {
        if (GetTickCount64() > end) return -1;
        PumpMessages();
        Sleep(1);
    }
    return Now() - start;
}

// Answers the bench's own windows for `ms`, as an application that waits
// for its user does.
inline void PumpingFor(DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
        PumpMessages();
        Sleep(1);
    }
}

inline HWND BenchWindow(const std::string& title)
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
    HWND Form() const { return form_; }
    DWORD ProcessId() const { return process_.Id(); }
    // Its working set, in KiB; -1 when the system does not say.
    double WorkingSetKiB() const
    {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        if (!K32GetProcessMemoryInfo(process_.Handle(), &counters, sizeof counters)) return -1;
        return static_cast<double>(counters.WorkingSetSize) / 1024;
    }
    // The monitor has hidden its window after its three seconds, and the
    // front has moved on: from then on the bench decides which window is in front.
    void WaitUntilHidden() const
    {
        WaitUntil([&] { return !IsWindowVisible(form_); }, kPatienceMs);
        // The front passes on after the window is hidden, perhaps to one of
        // the bench's own windows, whose thread takes it only while it pumps.
        UntilPumping([&] { return FrontPassedOn(form_); }, Now());
    }

private:
    ScratchDirectory scratch_;
    OpaluneProcess process_;
    HWND form_ = nullptr;
};

// The bare loop of a search: every top-level window, its class and title.
inline double FloorSearch()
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

// The moment the desktop takes one kind of input in (a mouse message, or a
// key going down), as low-level hooks on the bench's thread see it before
// any window or other hook does; -1 until it comes. The hooks run only
// while the thread pumps its messages (UntilPumping), and never wait.
class InputClock {
public:
    explicit InputClock(UINT mouseMessage, DWORD virtualKey = 0)
    {
        State() = {mouseMessage, virtualKey, -1};
        mouse_ = SetWindowsHookExW(WH_MOUSE_LL, MouseHook, GetModuleHandleW(nullptr), 0);
        keyboard_ = SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHook, GetModuleHandleW(nullptr), 0);
    }
    InputClock(const InputClock&) = delete;
    InputClock& operator=(const InputClock&) = delete;
    ~InputClock()
    {
        if (mouse_) UnhookWindowsHookEx(mouse_);
        if (keyboard_) UnhookWindowsHookEx(keyboard_);
    }

    void Reset() { State().at = -1; }
    // Watches for another kind of input from now on; with `release`, a
    // key's going up in place of its going down.
    void Watch(UINT mouseMessage, DWORD virtualKey = 0, bool release = false)
    {
        State() = {mouseMessage, virtualKey, -1, release};
    }
    double At() const { return State().at; }

private:
    struct Watched {
        UINT mouseMessage;
        DWORD virtualKey;
        double at;
        bool release = false;
    };
    // The hooks' procedures have no context of their own: their thread's one clock.
    static Watched& State()
    {
        thread_local Watched watched{};
        return watched;
    }
    static LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM event) noexcept
    {
        if (code == HC_ACTION && message == State().mouseMessage) State().at = Now();
        return CallNextHookEx(nullptr, code, message, event);
    }
    static LRESULT CALLBACK KeyboardHook(int code, WPARAM message, LPARAM event) noexcept
    {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(event);
        const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        if (code == HC_ACTION && (State().release ? up : down) && State().virtualKey && key->vkCode == State().virtualKey)
            State().at = Now();
        return CallNextHookEx(nullptr, code, message, event);
    }

    HHOOK mouse_ = nullptr;
    HHOOK keyboard_ = nullptr;
};

// Runs xdotool with these arguments while the thread pumps its messages, so
// that the bench's own low-level hooks never hold the input up.
inline void XdotoolPumping(const std::string& arguments)
{
    std::atomic<bool> done{false};
    std::thread run([&] {
        RunUnixProgram("Z:\\usr\\bin\\xdotool " + arguments);
        done = true;
    });
    UntilPumping([&] { return done.load(); }, Now());
    run.join();
}
