// Benchmarks of opalune.exe under the window manager, each against a floor
// measured in the same run, so that the ratios hold on a noisy machine.
// Prints a Markdown table. It measures; it never fails.
#include "tests/bench/bench_support.h"
#include "tests/bench/rows.h"

#include <cstdlib>

namespace {

void IdleRows(int seconds)
{
    IdleMonitor(seconds, "default interval", "");
    IdleMonitor(seconds, "20 rules (one with InactiveAlpha), hotkeys and the wheel",
                "[Rule in front]\nTitle=Bench idle*\nAlpha=200\nInactiveAlpha=150\n" + TwentyRules() +
                    "[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\nMoreOpaque=Ctrl+Alt+Up\nRemember=Ctrl+Alt+S\nWheel=Ctrl+Shift\n");
    IdleMonitor(seconds, "a rule with HoverAlpha, the pointer still",
                "[Rule hover]\nTitle=Bench idle*\nAlpha=200\nHoverAlpha=255\n");
}

} // namespace

// bench.exe [REPEATS [IDLE_SECONDS]] prints the table rows; bench.exe
// latency, bench.exe panel (a window's panel), bench.exe large (Remember on a large file), bench.exe way-out
// (Peek, Pause, fades, hover), bench.exe pause, bench.exe fade, bench.exe settings,
// bench.exe finder and bench.exe idle SECONDS only those rows; bench.exe scale N
// the rows of N windows under one rule; bench.exe crowd N
// (visible-crowd N, answering-crowd N) holds N windows open for them.
int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "crowd") return RunCrowd(std::atoi(argv[2]), false);
    if (argc == 3 && std::string(argv[1]) == "visible-crowd") return RunCrowd(std::atoi(argv[2]), true);
    if (argc == 3 && std::string(argv[1]) == "answering-crowd") return RunCrowd(std::atoi(argv[2]), true, true);
    // Each row shows as soon as it is measured.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int repeats = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 60;
    RegisterBenchClass();
    if (argc == 2 && std::string(argv[1]) == "latency") {
        RuleLatency(20);
        StoreFrameLatency(20);
        ClickSwapLatency(20);
        HotkeyLatency(20);
        RememberLatency(20);
        RememberLargeFileAnswer(5);
        WheelLatency(20);
        PanelLatency(20);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "way-out") {
        PeekLatency(10);
        PauseLatency(10);
        FadeCpu(10);
        HoverLatency(20);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "panel") {
        PanelLatency(20);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "pause") {
        PauseLatency(10);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "fade") {
        FadeCpu(10);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "large") {
        RememberLargeFileAnswer(5);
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
    if (argc == 3 && std::string(argv[1]) == "scale") {
        CrowdScale(std::atoi(argv[2]));
        CrowdArrival(std::atoi(argv[2]));
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "idle") {
        IdleRows(std::atoi(argv[2]));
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
    StoreFrameLatency(20);
    ClickSwapLatency(20);
    HotkeyLatency(20);
    RememberLatency(20);
    RememberLargeFileAnswer(5);
    WheelLatency(20);
    PanelLatency(20);
    PeekLatency(10);
    PauseLatency(10);
    FadeCpu(10);
    HoverLatency(20);
    CrowdScale(10000);
    CrowdArrival(10000);
    IdleRows(idleSeconds);
    FinderSearch(std::max(3, repeats / 2));
    return 0;
}
