// The one-shot against its floor program, and the monitor's passes, rules
// and idle time in CPU time.
#include "tests/bench/rows.h"

#include "tests/bench/bench_support.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

// Both programs get the same arguments and run back to back within each repeat, so a slow spell of
// the machine tends to fall on both sides of a pair. The clock covers process creation as well as
// the run, and stops before the process object is destroyed.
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
        // One ratio per pair, not a ratio of the two summaries: 21 ms against a floor of 20 ms
        // gives 1.05, just at the printed limit.
        ratio.push_back(wall[0].back() / wall[1].back());
    }
    std::printf("| one-shot wall time | %s | floor %s | %s | at most 1.05 |\n", Show(Summarise(wall[0]), "ms").c_str(),
                Show(Summarise(wall[1]), "ms").c_str(), Show(Summarise(ratio), "x").c_str());
}

namespace {

// CPU time of the monitor's process until its window shows, which is after
// the pass made at creation.
double MonitorStartCpu(const std::string& directory)
{
    // The directory becomes the child's working directory; callers must have written monitor.ini
    // there first.
    OpaluneProcess monitor(OpaluneCommandLine("monitor"), directory);
    HWND form = nullptr;
    // The lookup stores the handle as it tests it, so the same window can be closed below. Until
    // the window exists the null handle ends the condition early.
    WaitUntil([&] { return (form = FindProcessWindow(monitor.Id(), "TOpaluneMonitor")) && IsWindowVisible(form); }, kPatienceMs);
    // CPU time counts from the start of the process, so one reading is the whole start-up. It is
    // taken before the close is posted, which keeps shutdown work out of it.
    const double cpu = CpuMs(monitor.Handle());
    PostMessageA(form, WM_CLOSE, 0, 0);
    monitor.WaitForExit(kPatienceMs);
    return cpu;
}

// How often the crowd is looked at while the bench waits on it: each look
// reads every window, and more often would load the machine the monitor is
// measured on.
constexpr DWORD kCrowdLookMs = 100;

// How many of the crowd's windows have this opacity.
int CrowdAt(int alpha)
{
    // A lambda without captures is needed for the enumeration callback, so this struct carries the
    // wanted opacity in and the count out through the LPARAM.
    struct Count {
        int alpha, windows;
    } count{alpha, 0};
    EnumWindows(
        [](HWND hwnd, LPARAM parameter) -> BOOL {
            auto& count = *reinterpret_cast<Count*>(parameter);
            char title[32] = {};
            GetWindowTextA(hwnd, title, sizeof title);
            // 13 is the length of the prefix with its trailing space, so the window's number plays
            // no part in the match.
            if (std::strncmp(title, "Bench window ", 13) == 0 && OpacityOf(hwnd) == count.alpha) ++count.windows;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.windows;
}

// The crowd's windows, whatever their look.
std::vector<HWND> CrowdWindows()
{
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND hwnd, LPARAM parameter) -> BOOL {
            char title[32] = {};
            GetWindowTextA(hwnd, title, sizeof title);
            if (std::strncmp(title, "Bench window ", 13) == 0) reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The longest of the monitor's answers to a null message sent every 50 ms
// from a thread of its own, while the object lives.
class AnswerWatch {
public:
    explicit AnswerWatch(HWND form)
        : thread_([this, form] {
              while (!stop_) {
                  const double start = Now();
                  DWORD_PTR result = 0;
                  SendMessageTimeoutA(form, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result);
                  const double took = Now() - start;
                  if (took > worst_) worst_ = took;
                  Sleep(50);
              }
          })
    {
    }
    ~AnswerWatch() { Stop(); }
    double Stop()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return worst_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<double> worst_{0};
    std::thread thread_;
};

} // namespace

// With `count` windows of another process appearing under one rule: the
// monitor's longest answer to a null message, every 50 ms while they appear
// and over three passes after, against the idle monitor's; how many are at
// the rule a second after the last appeared, and when all are; and the
// monitor's working set with them held, against before; and the monitor's
// end until every window has its look back, against the bare loop that
// takes the layered style off the same windows from here.
void CrowdScale(int count)
{
    const BenchMonitor monitor("[Properties]\nUpdateTime=2000\n[Rule crowd]\nTitle=Bench window *\nAlpha=100\n");
    monitor.WaitUntilHidden();
    double idle = 0;
    {
        AnswerWatch watch(monitor.Form());
        Sleep(1000); // some twenty answers of the idle monitor
        idle = watch.Stop();
    }
    const double memoryBefore = monitor.WorkingSetKiB();
    auto appearing = std::make_unique<AnswerWatch>(monitor.Form());
    Crowd crowd(count, true);
    const double appeared = Now();
    Sleep(1000); // the measure is what a second brings
    const int atOne = CrowdAt(100);
    WaitUntil([&] { return CrowdAt(100) == count; }, 300000, kCrowdLookMs);
    const double allAt = Now() - appeared;
    const double worstAppearing = appearing->Stop();
    AnswerWatch passing(monitor.Form());
    Sleep(6000); // three passes
    const double worstPassing = passing.Stop();
    const double memoryHeld = monitor.WorkingSetKiB();
    const double closing = Now();
    PostMessageA(monitor.Form(), WM_CLOSE, 0, 0);
    const bool allBack = WaitUntil([&] { return CrowdAt(-1) == count; }, 300000, kCrowdLookMs);
    const double ended = Now() - closing;
    const int givenBack = CrowdAt(-1);
    const std::vector<HWND> windows = CrowdWindows();
    for (const HWND window : windows) {
        SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_LAYERED);
        SetLayeredWindowAttributes(window, 0, 100, LWA_ALPHA);
    }
    const double floorStart = Now();
    for (const HWND window : windows) SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    const double floor = Now() - floorStart;
    std::printf("| %d windows appearing under one rule: the monitor's longest answer to a null message (every 50 ms) "
                "while they appear, and over three passes | %.0f ms, and %.0f ms | floor: the idle monitor's, %.1f ms | | "
                "100 ms |\n",
                count, worstAppearing, worstPassing, idle);
    std::printf("| the same: windows at their rule a second after the last appeared | %d of %d; all after %.1f s | | | all |\n",
                atOne, count, allAt / 1000);
    std::printf("| the same: the monitor's working set with them held | %.1f MiB, %.1f KiB a window (its workers' "
                "threads, started meanwhile, included) | before they appeared, %.1f MiB | | |\n",
                memoryHeld / 1024, (memoryHeld - memoryBefore) / count, memoryBefore / 1024);
    if (allBack)
        std::printf("| the same: closing the monitor, to every window given back | %.0f ms | floor: the bare loop taking the "
                    "layered style off them, %.0f ms | %.2f x | at most 1.5 x |\n",
                    ended, floor, ended / floor);
    else
        std::printf("| the same: closing the monitor, to every window given back | %d of %d given back after %.0f s | floor: "
                    "the bare loop taking the layered style off them, %.0f ms | | at most 1.5 x |\n",
                    givenBack, count, ended / 1000, floor);
}

// With `count` windows of another process that answers between them, as most
// programs do, appearing under one rule: from each window's making, as its
// process writes it down, to its opacity read back here (every 20 ms), and
// the monitor's longest answer to a null message meanwhile.
void CrowdArrival(int count)
{
    const BenchMonitor monitor("[Properties]\nUpdateTime=2000\n[Rule crowd]\nTitle=Bench window *\nAlpha=100\n");
    monitor.WaitUntilHidden();
    const CrowdLedgerView ledger(true);
    if (!ledger) {
        std::printf("| the same, the windows' process answering between them | not measured: the ledger could not be "
                    "shared (%lu) | | | |\n", GetLastError());
        return;
    }
    ledger->made.store(0);
    AnswerWatch answers(monitor.Form());
    const OpaluneProcess crowd(CommandLineOf(BenchPath(), "answering-crowd " + std::to_string(count)), "", BenchPath());
    std::vector<double> took;
    std::vector<int> waiting; // made, not yet at the rule
    int seen = 0;
    double lastMade = -1;
    while (static_cast<int>(took.size()) < count) {
        const int made = ledger->made.load();
        for (; seen < made; ++seen) waiting.push_back(seen);
        if (made == count && lastMade < 0) lastMade = Now();
        if (lastMade >= 0 && Now() - lastMade > 120000) break;
        const double now = Now();
        std::erase_if(waiting, [&](int i) {
            if (OpacityOf(ledger->windows[i].window) != 100) return false;
            took.push_back(now - ledger->windows[i].at);
            return true;
        });
        Sleep(20);
    }
    const double worstAnswer = answers.Stop();
    const int withinASecond = static_cast<int>(std::count_if(took.begin(), took.end(), [](double ms) { return ms <= 1000; }));
    const Stats stats = took.empty() ? Stats{-1, -1, -1} : Summarise(took);
    std::printf("| the same, the windows' process answering between them: from each window's making to its rule | "
                "median %.0f ms, worst %.0f ms; %d of %d within a second; the monitor's longest answer %.0f ms | "
                "read back every 20 ms | | each within a second; 100 ms |\n",
                stats.median, stats.high, withinASecond, count, worstAnswer);
}

// The cost of a pass is a difference of two start-ups over the same crowd, one with the names in
// monitor.ini and one without: 80 ms with names and 50 ms without count as 30 ms.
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
                // The temporary stream is destroyed at the end of the statement, which flushes and
                // closes the file before the monitor starts and reads it. Truncating drops the
                // names left by the repeat before.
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


// As in MonitorPass, start-up without rules is subtracted from start-up with them. The bare search
// is timed in the same repeat, so each ratio compares neighbours in time over the same windows.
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
        // Noise between two start-ups can exceed a cheap pass: 46 ms with rules and 47 ms without
        // would give -1, which is counted as 0.
        pass.push_back(std::max(0.0, MonitorStartCpu(directory) - without));
        floors.push_back(FloorSearch());
        ratios.push_back(pass.back() / floors.back());
    }
    std::printf("| rule pass, 20 rules over 1000 visible windows | %s | floor %s (enumerate, class, title) | %s | at "
                "most 1.2 |\n",
                Show(Summarise(pass), "ms CPU").c_str(), Show(Summarise(floors), "ms").c_str(),
                Show(Summarise(ratios), "x").c_str());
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
    // Every number ends in exactly one digit, so these ten rules split the crowd between them:
    // "Bench window 137" matches only the rule for 7.
    for (int digit = 0; digit < 10; ++digit)
        rules += "[Rule title " + std::to_string(digit) + "]\nTitle=Bench window *" + std::to_string(digit) + "\nAlpha=200\n";
    // These ten bring the count to twenty and are there to be compared without matching, unless a
    // program's name contains "nothing" and the digit.
    for (int i = 0; i < 10; ++i) rules += "[Rule exe " + std::to_string(i) + "]\nExe=*nothing" + std::to_string(i) + "*.exe\n";
    const BenchMonitor monitor(rules);
    // Every window has its rule's look (the first pass's changes are all
    // made) and the monitor has hidden its window: from then on no change is asked for.
    WaitUntil([] { return CrowdAt(200) == 1000; }, 60000);
    monitor.WaitUntilHidden();
    const HWND form = monitor.Form();
    std::vector<double> passes, floors, ratios;
    for (int i = 0; i < repeats; ++i) {
        const double before = ThreadCpuMs(form);
        // UpdateTime is 1000 ms, so 5000 ms hold five passes and the difference is divided by 5:
        // 40 ms used makes 8 ms a pass. Change the interval, the sleep and the divisor together.
        Sleep(5000); // five passes
        passes.push_back((ThreadCpuMs(form) - before) / 5);
        const double start = Now();
        EnumWindows(
            [](HWND hwnd, LPARAM) -> BOOL {
                // Hidden windows drop out before any other read. What the remaining calls return
                // is thrown away, as only their cost is wanted.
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
}

// Measures a monitor that has already hidden its window, under settings chosen by the caller, and
// closes it afterwards.
void IdleMonitor(int seconds, const char* what, const std::string& settings)
{
    const ScratchDirectory scratch;
    const std::string directory = scratch.Path();
    const std::string ini = directory + "\\monitor.ini";
    std::ofstream(ini, std::ios::trunc) << settings;
    OpaluneProcess monitor(OpaluneCommandLine("monitor"), directory);
    HWND form = nullptr;
    // The window must be found first: IsWindowVisible is false for a null handle too, so the next
    // wait alone would end before there was a window.
    WaitUntil([&] { return (form = FindProcessWindow(monitor.Id(), "TOpaluneMonitor")) != nullptr; }, kPatienceMs);
    WaitUntil([&] { return !IsWindowVisible(form); }, kPatienceMs);
    // Both baselines are read after hiding, so the work of starting up is not charged to the idle
    // time.
    const double before = ThreadCpuMs(form);
    const double allBefore = AllThreadsCpuMs(monitor.Id());
    for (int waited = 0; waited < seconds; waited += 10) {
        // Sleeps in steps of at most ten seconds to report progress on stderr, apart from the
        // table on stdout. For 25 seconds the steps are 10, 10 and 5, reported as 10, 20 and 25.
        Sleep(static_cast<DWORD>(std::min(10, seconds - waited)) * 1000);
        std::fprintf(stderr, "bench: idle monitor (%s), %d of %d s\n", what, std::min(waited + 10, seconds), seconds);
    }
    // Read before WM_CLOSE is posted, or the shutdown would count as idle work.
    const double used = ThreadCpuMs(form) - before;
    const double allUsed = AllThreadsCpuMs(monitor.Id()) - allBefore;
    std::printf("| hidden idle monitor, %d s, %s | %.2f ms CPU of its GUI thread, %.2f ms of all its threads | | | none "
                "between passes |\n",
                seconds, what, used, allUsed);
    PostMessageA(form, WM_CLOSE, 0, 0);
    monitor.WaitForExit(kPatienceMs);
}
