// Latencies from what a user does (a window appears, a click, a key) to
// the window's new look, each against the way of the same input to a window.
#include "tests/bench/rows.h"

#include "tests/bench/bench_support.h"

#include <optional>

namespace {

// Sends the input with xdotool, on a thread of its own, and gives the
// milliseconds from the moment the clock saw the desktop take it in until
// `done` held, checked every millisecond while the bench's windows are
// answered; -1 when either did not come within five seconds.
double SinceInput(InputClock& clock, const std::string& xdotoolArguments, const std::function<bool()>& done)
{
    clock.Reset();
    InputArrivedAt() = -1;
    std::atomic<bool> sent{false};
    std::thread send([&] {
        RunUnixProgram("Z:\\usr\\bin\\xdotool " + xdotoolArguments);
        sent = true;
    });
    double doneAt = -1;
    UntilPumping([&] {
        if (clock.At() < 0 || !done()) return false;
        doneAt = Now();
        return true;
    }, Now());
    UntilPumping([&] { return sent.load(); }, Now());
    send.join();
    return doneAt < 0 ? -1 : doneAt - clock.At();
}

bool ReachedTheWindow() { return InputArrivedAt() >= 0; }

// The floor of a key's latency: a key that no one holds, on its way to the
// bench's window in front.
void MeasureKeyFloor(InputClock& clock, std::vector<double>& floors)
{
    clock.Watch(0, VK_LEFT);
    if (const double floor = SinceInput(clock, "key ctrl+alt+Left", ReachedTheWindow); floor >= 0) floors.push_back(floor);
}

// With `ratio`, the medians' ratio too: where the floor is the same work
// done bare, not only the input's way to a window.
void PrintLatencyRow(const char* what, std::vector<double> took, std::vector<double> floors, int trials,
                     const char* floorWhat, const char* goal, bool ratio = false)
{
    const std::size_t measured = took.size();
    if (took.empty()) took.push_back(-1);
    if (floors.empty()) floors.push_back(-1);
    const Stats s = Summarise(took);
    const Stats f = Summarise(floors);
    char times[32] = "";
    if (ratio) std::snprintf(times, sizeof times, "%.2f x", s.median / f.median);
    std::printf("| %s, %zu of %d trials | median %.1f ms, worst %.1f ms | floor: %s, median %.1f ms, worst %.1f ms | %s | "
                "%s |\n",
                what, measured, trials, s.median, s.high, floorWhat, f.median, f.high, times, goal);
}

// Brings one of the bench's windows in front, with the X server's keyboard
// focus, as a user's click would; both steps again while the front, read
// after the X focus step, is not the window's (as FocusForKeys does).
void FocusBenchWindow(HWND window, const std::string& title)
{
    const ULONGLONG end = GetTickCount64() + 3000;
    do {
        UntilPumping([&] {
            SetForegroundWindow(window);
            return GetForegroundWindow() == window;
        }, Now());
        XdotoolPumping("search --onlyvisible --name \"^" + title + "$\" windowfocus --sync");
    } while (GetForegroundWindow() != window && GetTickCount64() < end);
}

} // namespace

namespace {

struct AppearAndSwap {
    std::vector<double> appear, inFront, swap;
};

// Windows of the bench's appearing, each to its first opacity and, as it
// comes in front, to the Alpha of the window in front. All under whatever
// keeps "Bench latency*" at 200 in front and 100 behind.
void MeasureAppear(int trials, AppearAndSwap& took)
{
    // What keeps them is ready: a window of the title has its look.
    const HWND witness = BenchWindow("Bench latency witness");
    UntilPumping([&] { return OpacityOf(witness) >= 0; }, Now());
    DestroyWindow(witness);
    PumpMessages();
    for (int i = 0; i < trials; ++i) {
        const double start = Now();
        const HWND window = BenchWindow("Bench latency " + std::to_string(i));
        const double shown = UntilPumping([&] { return OpacityOf(window) >= 0; }, start);
        if (shown >= 0) took.appear.push_back(shown);
        const double inFront = GetForegroundWindow() == window
                                   ? UntilPumping([&] { return OpacityOf(window) == 200; }, start, 1000)
                                   : -1;
        if (inFront >= 0) took.inFront.push_back(inFront);
        DestroyWindow(window);
        PumpMessages();
    }
}

// Two windows that have been there a while, brought in front in turn by
// SetForegroundWindow, each switch timed until both show their new looks,
// and only from the looks of where they stand: a window that already
// showed what the switch gives it would time nothing. A keeper that never
// gives the window in front its Alpha has none measured.
void MeasureSwap(int trials, AppearAndSwap& took)
{
    const HWND windows[] = {BenchWindow("Bench latency swap 1"), BenchWindow("Bench latency swap 2")};
    const auto standing = [&](int front) {
        return OpacityOf(windows[front]) == 200 && OpacityOf(windows[1 - front]) == 100;
    };
    // New windows are looked at again over their first seconds; the switch
    // between windows a user has had open a while comes after those looks.
    PumpingFor(3000);
    int front = GetForegroundWindow() == windows[0] ? 0 : 1;
    if (UntilPumping([&] { return standing(front); }, Now(), 1000) >= 0) {
        for (int i = 0; i < trials; ++i) {
            front = 1 - front;
            const double switched = Now();
            SetForegroundWindow(windows[front]);
            const double swapped = UntilPumping([&] { return standing(front); }, switched, 1000);
            if (swapped < 0) break;
            took.swap.push_back(swapped);
            // The next switch at another moment of any periodic look.
            PumpingFor(static_cast<DWORD>(17 + 23 * i % 61));
        }
    }
    for (const HWND window : windows) DestroyWindow(window);
    PumpMessages();
}

AppearAndSwap MeasureAppearAndSwap(int trials)
{
    AppearAndSwap took;
    MeasureAppear(trials, took);
    MeasureSwap(trials, took);
    return took;
}

} // namespace

// From a window's appearing to its opacity and, in front, to its Alpha;
// from a foreground switch between two windows to the swap of their Alpha
// and InactiveAlpha; with a monitor that runs no passes, against the same
// with a process of its own whose window-event hooks set the opacities and
// nothing else (hook_floor.exe), in the same run. A trial the floor never
// gets to (its hook told of no such change within a second) is left out of
// its figures, and the row says how many it had.
void RuleLatency(int trials)
{
    AppearAndSwap monitor;
    {
        const BenchMonitor running("[Properties]\nUpdateTime=0\n[Rule latency]\nTitle=Bench latency*\n"
                                   "Alpha=200\nInactiveAlpha=100\n");
        monitor = MeasureAppearAndSwap(trials);
    }
    AppearAndSwap floor;
    {
        const std::string program = BinDirectory() + "\\hook_floor.exe";
        const OpaluneProcess hook(CommandLineOf(program, "Bench latency 200 100"), "", program);
        floor = MeasureAppearAndSwap(trials);
    }
    auto row = [&](const char* what, std::vector<double>& values, std::vector<double>& floors, const char* goal) {
        const std::size_t measured = values.size();
        const std::size_t floorMeasured = floors.size();
        if (values.empty()) values.push_back(-1);
        const Stats s = Summarise(values);
        std::printf("| %s, %zu of %d trials, read back every 1 ms | median %.1f ms, worst %.1f ms | ", what, measured, trials,
                    s.median, s.high);
        if (floors.empty()) {
            std::printf("floor: a window-event hook of a process of its own that sets the opacity, 0 of %d trials (its "
                        "hook told of no such change) | | %s |\n",
                        trials, goal);
            return;
        }
        const Stats f = Summarise(floors);
        std::printf("floor: a window-event hook of a process of its own that sets the opacity, %zu of %d trials, median "
                    "%.1f ms, worst %.1f ms | %.2f x | %s |\n",
                    floorMeasured, trials, f.median, f.high, s.median / f.median, goal);
    };
    row("rule latency, window appears to opacity set", monitor.appear, floor.appear, "1.5 x the floor");
    row("rule latency, window appears in front to its Alpha", monitor.inFront, floor.inFront, "1.5 x the floor");
    row("rule latency, foreground switch between two windows there a while, to the swap", monitor.swap, floor.swap,
        "1.5 x the floor");
}

// From a Store app's window appearing in its frame (the frame's process
// named ApplicationFrameHost.exe, the app's window from a process of its
// own) to the frame's opacity, by a rule of the app's program name.
void StoreFrameLatency(int trials)
{
    const ScratchDirectory programs;
    const std::string host = programs.File("ApplicationFrameHost.exe");
    const std::string app = programs.File("benchstore.exe");
    for (const std::string& copy : {host, app}) CopyFileA((BinDirectory() + "\\window.exe").c_str(), copy.c_str(), FALSE);
    const BenchMonitor monitor("[Properties]\nUpdateTime=0\n[Rule store]\nExe=benchstore.exe\nAlpha=200\n");
    {
        // The monitor has its rules: a window of the app's program has its look.
        const OpaluneProcess witness("\"" + app + "\" \"Bench store witness\"", "", app);
        UntilPumping([&] { return OpacityOf(FindWindowA(nullptr, "Bench store witness")) == 200; }, Now());
    }
    std::vector<double> appear;
    for (int i = 0; i < trials; ++i) {
        const std::string title = "Bench store " + std::to_string(i);
        const OpaluneProcess frameProcess("\"" + host + "\" \"" + title + "\" ApplicationFrameWindow", "", host);
        HWND frame = nullptr;
        UntilPumping([&] { return (frame = FindWindowA("ApplicationFrameWindow", title.c_str())) != nullptr; }, Now());
        char handle[32];
        std::snprintf(handle, sizeof handle, "%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(frame)));
        const OpaluneProcess appProcess("\"" + app + "\" Bench Windows.UI.Core.CoreWindow " + handle, "", app);
        if (UntilPumping([&] { return FindWindowExA(frame, nullptr, "Windows.UI.Core.CoreWindow", nullptr) != nullptr; }, Now()) < 0)
            continue;
        const double shown = UntilPumping([&] { return OpacityOf(frame) == 200; }, Now());
        if (shown >= 0) appear.push_back(shown);
    }
    if (appear.empty()) appear.push_back(-1);
    const Stats s = Summarise(appear);
    std::printf("| rule latency, a Store app's window appears in its frame to the frame's opacity, %zu of %d trials | "
                "median %.1f ms, worst %.1f ms | read back every 1 ms | | 100 ms |\n",
                appear.size(), trials, s.median, s.high);
}

// From a key press, as the desktop takes it in, to the window's new
// opacity, against an ordinary key's way to the window in front.
void HotkeyLatency(int trials)
{
    const BenchMonitor monitor("[Properties]\nUpdateTime=0\n[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\n"
                               "MoreOpaque=Ctrl+Alt+Up\nStep=1\n");
    monitor.WaitUntilHidden();
    const HWND window = BenchWindow("Bench hotkey");
    FocusBenchWindow(window, "Bench hotkey");
    InputClock clock(0);
    std::vector<double> pressed, floors;
    for (int i = 0; i < trials; ++i) {
        MeasureKeyFloor(clock, floors);
        const int expected = 254 - i;
        clock.Watch(0, VK_DOWN);
        const double took = SinceInput(clock, "key ctrl+alt+Down", [&] { return OpacityOf(window) == expected; });
        if (took < 0) break;
        pressed.push_back(took);
    }
    PrintLatencyRow("hotkey, key press to new opacity", pressed, floors, trials,
                    "a key no one holds, to the window in front", "under 20 ms");
    DestroyWindow(window);
}

// The window in front swapped by real clicks, alternating between two
// windows: from the click leaving the X server until both opacities show
// the swap, against the same click's way to the window it lands on.
void ClickSwapLatency(int trials)
{
    const BenchMonitor monitor("[Properties]\nUpdateTime=0\n[Rule clicks]\nTitle=Bench click*\n"
                               "Alpha=200\nInactiveAlpha=100\n");
    monitor.WaitUntilHidden();
    const HWND windows[2] = {BenchWindow("Bench click 1"), BenchWindow("Bench click 2")};
    SetWindowPos(windows[0], nullptr, 100, 300, 200, 100, SWP_NOZORDER);
    SetWindowPos(windows[1], nullptr, 400, 300, 200, 100, SWP_NOZORDER);
    UntilPumping([&] { return OpacityOf(windows[0]) >= 0 && OpacityOf(windows[1]) >= 0; }, Now());
    InputClock clock(WM_LBUTTONDOWN);
    std::vector<double> swaps, floors;
    for (int i = 0; i < trials; ++i) {
        const HWND front = windows[i % 2];
        const HWND back = windows[1 - i % 2];
        RECT at{};
        GetWindowRect(front, &at);
        const std::string click = "mousemove " + std::to_string((at.left + at.right) / 2) + " " +
                                  std::to_string((at.top + at.bottom) / 2) + " click 1";
        double landed = -1;
        const double took = SinceInput(clock, click, [&] {
            if (landed < 0 && ReachedTheWindow()) landed = InputArrivedAt() - clock.At();
            return OpacityOf(front) == 200 && OpacityOf(back) == 100;
        });
        if (took >= 0) swaps.push_back(took);
        if (landed >= 0) floors.push_back(landed);
    }
    for (const HWND window : windows) DestroyWindow(window);
    PrintLatencyRow("rule latency, foreground swap by real clicks", swaps, floors, trials,
                    "the click to the window it lands on", "median 50 ms, worst 100 ms");
}


// From the Remember key, as the desktop takes it in, until the rule is
// written and read again and holds a second window of the same program and
// class, at normal opacity until then, at the look the keys gave the first;
// against an ordinary key's way to the window in front.
void RememberLatency(int trials)
{
    const BenchMonitor monitor("[Properties]\nUpdateTime=0\n[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\n"
                               "Remember=Ctrl+Alt+S\nStep=1\n");
    monitor.WaitUntilHidden();
    const HWND window = BenchWindow("Bench remember");
    const HWND other = BenchWindow("Bench remembered");
    FocusBenchWindow(window, "Bench remember");
    InputClock clock(0);
    std::vector<double> took, floors;
    for (int i = 0; i < trials; ++i) {
        MeasureKeyFloor(clock, floors);
        const int expected = 254 - i;
        XdotoolPumping("key ctrl+alt+Down");
        if (UntilPumping([&] { return OpacityOf(window) == expected; }, Now()) < 0) break;
        clock.Watch(0, 'S');
        const double written = SinceInput(clock, "key ctrl+alt+s", [&] { return OpacityOf(other) == expected; });
        if (written < 0) break;
        took.push_back(written);
    }
    DestroyWindow(window);
    DestroyWindow(other);
    PrintLatencyRow("Remember key to the rule written and applied", took, floors, trials,
                    "a key no one holds, to the window in front", "under 100 ms");
}

// How long the monitor's window takes to answer while Remember writes a
// 4 MiB monitor.ini, from the key until the rule holds a second window:
// the longest of its answers, asked again and again, against the longest
// while it has nothing to do.
void RememberLargeFileAnswer(int trials)
{
    std::string comments;
    while (comments.size() < 4u << 20) comments += "; a comment line the user keeps in a large file of settings\n";
    const BenchMonitor monitor("[Properties]\nUpdateTime=0\n[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\n"
                               "Remember=Ctrl+Alt+S\nStep=1\n" + comments);
    monitor.WaitUntilHidden();
    const HWND window = BenchWindow("Bench large remember");
    const HWND other = BenchWindow("Bench large remembered");
    FocusBenchWindow(window, "Bench large remember");
    const auto longestAnswer = [&](const std::function<bool()>& until, double forMs) {
        double longest = 0;
        const double start = Now();
        while (until ? !until() : Now() - start < forMs) {
            if (Now() - start > kPatienceMs) return -1.0;
            const double asked = Now();
            DWORD_PTR answer = 0;
            SendMessageTimeoutA(monitor.Form(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer);
            longest = std::max(longest, Now() - asked);
            PumpMessages();
        }
        return longest;
    };
    std::vector<double> took, floors;
    for (int i = 0; i < trials; ++i) {
        floors.push_back(longestAnswer(nullptr, 300));
        const int expected = 254 - i;
        XdotoolPumping("key ctrl+alt+Down");
        if (UntilPumping([&] { return OpacityOf(window) == expected; }, Now()) < 0) break;
        std::thread press([] { RunUnixProgram("Z:\\usr\\bin\\xdotool key ctrl+alt+s"); });
        const double longest = longestAnswer([&] { return OpacityOf(other) == expected; }, 0);
        press.join();
        if (longest < 0) break;
        took.push_back(longest);
    }
    DestroyWindow(window);
    DestroyWindow(other);
    PrintLatencyRow("the monitor's longest answer while Remember writes a 4 MiB monitor.ini", took, floors, trials,
                    "its longest answer while idle", "within 50 ms");
}

// A notch of the wheel with the modifiers held, from the desktop taking it
// in to the new opacity of the window under the pointer, against the same
// notch without them on its way to that window.
void WheelLatency(int trials)
{
    const BenchMonitor monitor("[Properties]\nUpdateTime=0\n[Hotkeys]\nStep=1\nWheel=Ctrl+Shift\n");
    monitor.WaitUntilHidden();
    const HWND window = BenchWindow("Bench wheel");
    SetWindowPos(window, nullptr, 100, 300, 200, 100, SWP_NOZORDER);
    FocusBenchWindow(window, "Bench wheel");
    const auto held = [] { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) && (GetAsyncKeyState(VK_SHIFT) & 0x8000); };
    InputClock clock(WM_MOUSEWHEEL);
    std::vector<double> took, floors;
    for (int i = 0; i < trials; ++i) {
        if (const double floor = SinceInput(clock, "mousemove 200 350 click 5", ReachedTheWindow); floor >= 0)
            floors.push_back(floor);
        for (int attempt = 0; attempt < 3 && !held(); ++attempt) {
            XdotoolPumping("keyup ctrl+shift keydown ctrl+shift");
            UntilPumping(held, Now());
        }
        const int expected = 254 - i;
        const double stepped = SinceInput(clock, "click 5", [&] { return OpacityOf(window) == expected; });
        XdotoolPumping("keyup ctrl+shift");
        if (stepped < 0) break;
        took.push_back(stepped);
    }
    DestroyWindow(window);
    PrintLatencyRow("wheel notch with the modifiers to the new opacity", took, floors, trials,
                    "the same notch without them, to the window", "under 20 ms");
}

namespace {

// A hidden monitor on these settings, whose rule holds 100 windows of
// another process that waits for its messages as an application does
// (Title=Bench window*, at 150), and a window of the bench's own in front
// with the keyboard's focus.
class HeldScene {
public:
    explicit HeldScene(const std::string& settings) : monitor_(settings)
    {
        monitor_.WaitUntilHidden();
        crowd_.emplace(100, true);
        for (int i = 0; i < 100; ++i) windows_.push_back(FindWindowA(nullptr, ("Bench window " + std::to_string(i)).c_str()));
        UntilPumping([&] {
            return std::all_of(windows_.begin(), windows_.end(), [](HWND window) { return OpacityOf(window) == 150; });
        }, Now());
        front_ = BenchWindow("Bench held front");
        FocusBenchWindow(front_, "Bench held front");
    }
    HeldScene(const HeldScene&) = delete;
    HeldScene& operator=(const HeldScene&) = delete;
    ~HeldScene() { DestroyWindow(front_); }
    const BenchMonitor& Monitor() const { return monitor_; }
    const std::vector<HWND>& Windows() const { return windows_; }

private:
    BenchMonitor monitor_;
    std::optional<Crowd> crowd_;
    std::vector<HWND> windows_;
    HWND front_ = nullptr;
};

bool AllAt(const std::vector<HWND>& windows, int alpha)
{
    return std::all_of(windows.begin(), windows.end(), [&](HWND window) { return OpacityOf(window) == alpha; });
}

void PrintWayOutRow(const char* what, std::vector<double> took, const std::vector<double>& floors, int trials,
                    const char* goal)
{
    PrintLatencyRow(what, std::move(took), floors, trials, "a key no one holds, to the window in front", goal);
}

} // namespace

// Peek over 100 windows a rule holds: from the key going down, as the
// desktop takes it in, until the last window shows as found, and from its
// going up until the last has the rule's look again.
void PeekLatency(int trials)
{
    const HeldScene scene("[Properties]\nUpdateTime=0\n[Rule peek]\nTitle=Bench window*\nAlpha=150\n"
                          "[Hotkeys]\nPeek=Ctrl+Alt+Space\n");
    const std::vector<HWND>& windows = scene.Windows();
    InputClock clock(0);
    std::vector<double> down, up, floors;
    for (int i = 0; i < trials; ++i) {
        MeasureKeyFloor(clock, floors);
        clock.Watch(0, VK_SPACE);
        // As found to the eye: normal, or layered at full opacity.
        const double shown = SinceInput(clock, "keydown ctrl+alt+space", [&] {
            return std::all_of(windows.begin(), windows.end(), [](HWND window) {
                const int alpha = OpacityOf(window);
                return alpha == -1 || alpha == 255;
            });
        });
        clock.Watch(0, VK_SPACE, true);
        const double back = SinceInput(clock, "keyup space keyup ctrl+alt", [&] { return AllAt(windows, 150); });
        if (shown >= 0) down.push_back(shown);
        if (back >= 0) up.push_back(back);
    }
    PrintWayOutRow("Peek down over 100 held windows, to the last as found", down, floors, trials, "50 ms");
    PrintWayOutRow("Peek let go over 100 held windows, to the last at its rule again", up, floors, trials, "50 ms");
}

// Pause and resume over 100 windows a rule holds, from the key to the last
// window as found, and to the last at the rule's look again; against the
// key's way to the window in front, and against the bare loop of the same
// window-manager calls.
void PauseLatency(int trials)
{
    const HeldScene scene("[Properties]\nUpdateTime=0\n[Rule pause]\nTitle=Bench window*\nAlpha=150\n"
                          "[Hotkeys]\nPause=Ctrl+Alt+Home\n");
    const std::vector<HWND>& windows = scene.Windows();
    InputClock clock(0);
    std::vector<double> paused, resumed, floors;
    for (int i = 0; i < trials; ++i) {
        MeasureKeyFloor(clock, floors);
        clock.Watch(0, VK_HOME);
        const double off = SinceInput(clock, "key ctrl+alt+Home", [&] { return AllAt(windows, -1); });
        clock.Watch(0, VK_HOME);
        const double on = SinceInput(clock, "key ctrl+alt+Home", [&] { return AllAt(windows, 150); });
        if (off >= 0) paused.push_back(off);
        if (on >= 0) resumed.push_back(on);
    }
    // The bare loop of the same calls over the same windows, from this
    // process, with the monitor paused so that it leaves them alone.
    std::vector<double> pauseLoops, resumeLoops;
    clock.Watch(0, VK_HOME);
    if (SinceInput(clock, "key ctrl+alt+Home", [&] { return AllAt(windows, -1); }) >= 0) {
        for (int i = 0; i < trials; ++i) {
            double start = Now();
            for (const HWND window : windows) {
                SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_LAYERED);
                SetLayeredWindowAttributes(window, 0, 150, LWA_ALPHA);
            }
            resumeLoops.push_back(Now() - start);
            start = Now();
            for (const HWND window : windows)
                SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) & ~WS_EX_LAYERED);
            pauseLoops.push_back(Now() - start);
        }
        clock.Watch(0, VK_HOME);
        SinceInput(clock, "key ctrl+alt+Home", [&] { return AllAt(windows, 150); });
    }
    PrintWayOutRow("Pause over 100 held windows, to the last as found", paused, floors, trials, "50 ms");
    PrintWayOutRow("resume over 100 windows, to the last at its rule again", resumed, floors, trials, "50 ms");
    const char* loop = "the bare loop of the same calls over the same windows from one thread of another process";
    PrintLatencyRow("Pause over 100 held windows, against the bare loop", paused, pauseLoops, trials, loop, "at most 1 x",
                    true);
    PrintLatencyRow("resume over 100 windows, against the bare loop", resumed, resumeLoops, trials, loop, "at most 1 x",
                    true);
}

// The pointer moved onto a window of a rule with HoverAlpha, as the
// desktop takes the move in, until the window shows it, and moved off until
// it shows the rule's Alpha again, against the same move's way to the
// window it lands on.
void HoverLatency(int trials)
{
    const BenchMonitor monitor("[Properties]\nUpdateTime=0\n[Rule hover]\nTitle=Bench hover\nAlpha=100\nHoverAlpha=200\n");
    monitor.WaitUntilHidden();
    const HWND window = BenchWindow("Bench hover");
    const HWND elsewhere = BenchWindow("Other elsewhere");
    SetWindowPos(window, nullptr, 100, 300, 200, 100, SWP_NOZORDER);
    SetWindowPos(elsewhere, nullptr, 500, 300, 200, 100, SWP_NOZORDER);
    UntilPumping([&] { return OpacityOf(window) == 100; }, Now());
    XdotoolPumping("mousemove 600 350");
    InputClock clock(WM_MOUSEMOVE);
    std::vector<double> onto, off, floors;
    for (int i = 0; i < trials; ++i) {
        double landed = -1;
        const double over = SinceInput(clock, "mousemove 200 350", [&] {
            if (landed < 0 && ReachedTheWindow()) landed = InputArrivedAt() - clock.At();
            return OpacityOf(window) == 200;
        });
        const double left = SinceInput(clock, "mousemove 600 350", [&] { return OpacityOf(window) == 100; });
        if (over >= 0) onto.push_back(over);
        if (left >= 0) off.push_back(left);
        if (landed >= 0) floors.push_back(landed);
    }
    DestroyWindow(window);
    DestroyWindow(elsewhere);
    PrintLatencyRow("hover, the pointer onto the window to its HoverAlpha", onto, floors, trials,
                    "the move to the window it lands on", "median 100 ms");
    PrintLatencyRow("hover, the pointer off the window to its Alpha", off, floors, trials,
                    "the move to the window it lands on", "median 100 ms");
}

// The CPU time of fading 100 held windows (Fade=300) out with Pause and in
// again with resume, summed over all of the monitor's threads, per fade of
// the 100; against the same changes made at once (Fade=0) in the same run.
void FadeCpu(int trials)
{
    std::vector<double> cpu[2]; // at once, faded
    for (int faded = 0; faded < 2; ++faded) {
        const HeldScene scene(std::string("[Properties]\nUpdateTime=0\n") + (faded ? "Fade=300\n" : "") +
                              "[Rule pause]\nTitle=Bench window*\nAlpha=150\n[Hotkeys]\nPause=Ctrl+Alt+End\n");
        const std::vector<HWND>& windows = scene.Windows();
        const DWORD monitor = scene.Monitor().ProcessId();
        InputClock clock(0);
        for (int i = 0; i < trials; ++i) {
            const double before = AllThreadsCpuMs(monitor);
            clock.Watch(0, VK_END);
            if (SinceInput(clock, "key ctrl+alt+End", [&] { return AllAt(windows, -1); }) < 0) break;
            clock.Watch(0, VK_END);
            if (SinceInput(clock, "key ctrl+alt+End", [&] { return AllAt(windows, 150); }) < 0) break;
            cpu[faded].push_back((AllThreadsCpuMs(monitor) - before) / 2);
        }
    }
    PrintLatencyRow("fading 100 held windows out and in (Fade=300, Pause and resume), CPU of all the monitor's threads "
                    "per fade of the 100",
                    cpu[1], cpu[0], trials, "the same changes at once (Fade=0)", "");
}

// A key in a window's panel, as the desktop takes it in, to the window's
// new opacity (Left: 1 % less each), against an ordinary key's way to the
// window in front. The panel is opened as a user opens it: the monitor's
// menu on its picture, Choose a window, a click on the window.
void PanelLatency(int trials)
{
    const BenchMonitor monitor("[Properties]\nUpdateTime=0\n");
    monitor.WaitUntilHidden();
    const HWND window = BenchWindow("Bench panel");
    FocusBenchWindow(window, "Bench panel");
    InputClock clock(0);
    std::vector<double> took, floors;
    for (int i = 0; i < trials; ++i) {
        clock.Watch(0, VK_LEFT);
        if (const double floor = SinceInput(clock, "key Left", ReachedTheWindow); floor >= 0) floors.push_back(floor);
    }
    ShowWindowAsync(monitor.Form(), SW_SHOWNORMAL);
    UntilPumping([&] { return IsWindowVisible(monitor.Form()) != 0; }, Now());
    FocusBenchWindow(monitor.Form(), "OpaluneMonitor");
    POINT picture{40, 40};
    ClientToScreen(monitor.Form(), &picture);
    XdotoolPumping("mousemove " + std::to_string(picture.x) + " " + std::to_string(picture.y) + " click 3");
    UntilPumping([] { return FindWindowA("#32768", nullptr) && IsWindowVisible(FindWindowA("#32768", nullptr)); }, Now());
    XdotoolPumping("key c");
    UntilPumping([&] { return FindProcessWindow(monitor.ProcessId(), "OpalunePickCover") != nullptr; }, Now());
    RECT box{};
    GetWindowRect(window, &box);
    XdotoolPumping("mousemove " + std::to_string((box.left + box.right) / 2) + " " + std::to_string((box.top + box.bottom) / 2) +
                   " click 1");
    HWND panel = nullptr;
    UntilPumping([&] {
        panel = FindProcessWindow(monitor.ProcessId(), "TOpalunePanel");
        return panel && GetForegroundWindow() == panel;
    }, Now());
    if (panel) {
        char title[256] = {};
        GetWindowTextA(panel, title, sizeof title);
        XdotoolPumping(std::string("search --onlyvisible --name \"^") + title + "$\" windowfocus --sync");
        for (int i = 0; i < trials; ++i) {
            const int expected = (255 * (99 - i) + 50) / 100; // the slider's percent as an opacity
            clock.Watch(0, VK_LEFT);
            const double ms = SinceInput(clock, "key Left", [&] { return OpacityOf(window) == expected; });
            if (ms < 0) break;
            took.push_back(ms);
        }
    }
    PrintLatencyRow("a window's panel, Left to the window's new opacity", took, floors, trials,
                    "the same key to the window in front", "50 ms");
    DestroyWindow(window);
}
