// The finder's search as a user sees it: a real click on Search until the
// grid has painted its rows, against the same click on the system button of
// another process whose handler runs only the bare loop over the windows
// and shows a count (tests/bench/search_floor.cpp). Both are timed from the
// moment the desktop takes the button's release in, as a low-level mouse
// hook of the bench sees it, so that the tool that sends the click costs
// neither side anything.
#include "tests/bench/rows.h"

#include "tests/bench/bench_support.h"
#include "tests/common/unix_program.h"

#include <thread>

namespace {

POINT Centre(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A real left click on `button`, then the milliseconds from its release
// until `shows` (a window of the same thread) shows another text and has
// painted it; -1 when it did not within the patience.
double ClickToPainted(InputClock& released, HWND button, HWND shows)
{
    const std::string before = AskedText(shows);
    released.Reset();
    const POINT at = Centre(button);
    std::thread click([at] {
        RunUnixProgram("Z:\\usr\\bin\\xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) +
                       " click 1");
    });
    const bool taken = UntilPumping([&] { return released.At() >= 0; }, Now()) >= 0;
    // The text is asked for by a sent message, answered once the click's
    // handler is done; the window has painted once its update region is empty.
    const ULONGLONG end = GetTickCount64() + kPatienceMs;
    while (taken && AskedText(shows) == before && GetTickCount64() < end) PumpMessages();
    while (taken && GetUpdateRect(shows, nullptr, FALSE) && GetTickCount64() < end) PumpMessages();
    const double took = taken && GetTickCount64() < end ? Now() - released.At() : -1;
    click.join();
    return took;
}

std::string SeriesText(const std::vector<std::vector<double>>& series, const char* unit)
{
    std::vector<double> all;
    std::string medians;
    for (const std::vector<double>& one : series) {
        all.insert(all.end(), one.begin(), one.end());
        char median[32];
        std::snprintf(median, sizeof median, "%s%.2f", medians.empty() ? "" : " / ", Summarise(one).median);
        medians += median;
    }
    const Stats s = Summarise(all);
    char text[160];
    std::snprintf(text, sizeof text, "%.2f %s (%.2f to %.2f; series %s)", s.median, unit, s.low, s.high, medians.c_str());
    return text;
}

} // namespace

void FinderSearch(int repeats)
{
    InputClock released(WM_LBUTTONUP);
    for (const int windows : {100, 1000}) {
        Crowd crowd(windows);
        OpaluneProcess finder(OpaluneCommandLine("find"));
        HWND form = nullptr;
        WaitUntil([&] { return (form = FindProcessWindow(finder.Id(), "TFinder")) && IsWindowVisible(form); }, kPatienceMs);
        const HWND edit = FindWindowExA(form, nullptr, "Edit", nullptr);
        const HWND search = FindWindowExA(form, nullptr, "Button", "Search");
        const HWND grid = FindWindowExA(form, nullptr, "TStringGrid", nullptr);
        const std::string floorPath = BinDirectory() + "\\search_floor.exe";
        OpaluneProcess floorProcess(CommandLineOf(floorPath, "bench window 1"), "", floorPath);
        HWND floor = nullptr;
        WaitUntil([&] { return (floor = FindProcessWindow(floorProcess.Id(), "BenchSearchFloor")) && IsWindowVisible(floor); },
                  kPatienceMs);
        RECT finderAt{};
        GetWindowRect(form, &finderAt);
        SetWindowPos(floor, nullptr, finderAt.right + 20, finderAt.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        const HWND floorButton = FindWindowExA(floor, nullptr, "Button", "Search");
        const HWND floorLabel = FindWindowExA(floor, nullptr, "Static", nullptr);
        std::vector<std::vector<double>> times(3), floors(3), ratios(3);
        for (int series = 0; series < 3; ++series) {
            for (int i = 0; i < repeats; ++i) {
                // Two searches of as many rows, so that each click shows other rows.
                SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(i % 2 ? "Bench window 2" : "Bench window 1"));
                const double time = ClickToPainted(released, search, grid);
                const double floorTime = ClickToPainted(released, floorButton, floorLabel);
                if (time < 0 || floorTime <= 0) continue;
                times[series].push_back(time);
                floors[series].push_back(floorTime);
                ratios[series].push_back(time / floorTime);
            }
            if (times[series].empty()) times[series] = floors[series] = ratios[series] = {-1};
        }
        std::printf("| finder search, %d windows (a real click on Search until the grid has painted its rows) | %s | "
                    "floor %s (the same click on a system button of another process running the bare loop) | %s | at "
                    "most 1.2 |\n",
                    windows, SeriesText(times, "ms").c_str(), SeriesText(floors, "ms").c_str(),
                    SeriesText(ratios, "x").c_str());
        PostMessageA(form, WM_CLOSE, 0, 0);
        PostMessageA(floor, WM_CLOSE, 0, 0);
        finder.WaitForExit(kPatienceMs);
        floorProcess.WaitForExit(kPatienceMs);
    }
}
