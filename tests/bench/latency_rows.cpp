// Latencies from what a user does (a window appears, a click, a key) to
// the window's new look, each against the way of the same input to a window.
#include "tests/bench/rows.h"

#include "tests/bench/bench_support.h"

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
