// Fades: with Fade= in [Properties], a change of opacity shows as steps
// over that time, read back every millisecond; a change the other way
// meanwhile turns back from the step the window shows; a monitor killed in
// the middle of a fade leaves the record that gives the window back
// exactly; the [Windows] names are never faded.
#include "monitor_fixture.h"
#include "target_window.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class Fades : public Monitor {
protected:
    // The opacities the window shows, read back every millisecond until
    // `until` holds or `forMs` have gone: each value with its time.
    struct Sample {
        ULONGLONG at;
        int alpha;
    };
    static std::vector<Sample> Watch(const TargetWindow& target, const std::function<bool(int)>& until, DWORD forMs)
    {
        std::vector<Sample> seen;
        const ULONGLONG end = GetTickCount64() + forMs;
        while (GetTickCount64() < end) {
            const int alpha = target.Opacity();
            if (seen.empty() || seen.back().alpha != alpha) seen.push_back({GetTickCount64(), alpha});
            if (until(alpha)) break;
            Sleep(1);
        }
        return seen;
    }
};

// A rule's 100 reaches a new window in 150 ms of steps: at least 9 values
// between, the last within 20 ms after its time.
TEST_F(Fades, ARulesOpacityComesInStepsOverTheFadeTime)
{
    StartHidden("[Properties]\nUpdateTime=0\nFade=150\n[Rule fade]\nClass=FadeStepsClass\nAlpha=100\n");
    TargetWindow target("Fade Steps", "FadeStepsClass");
    const auto seen = Watch(target, [](int alpha) { return alpha == 100; }, 3000);
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen.back().alpha, 100);
    std::set<int> values;
    ULONGLONG started = 0;
    for (const Sample& sample : seen)
        if (sample.alpha >= 0) {
            values.insert(sample.alpha);
            if (!started) started = sample.at;
        }
    EXPECT_GE(values.size(), 9u);
    const ULONGLONG took = seen.back().at - started;
    EXPECT_GE(took, 120u);
    EXPECT_LE(took, 170u);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        if (seen[i - 1].alpha >= 0) {
            EXPECT_LE(seen[i].alpha, seen[i - 1].alpha) << "a fade down went up";
        }
    }
    CloseAndExpectExitZero();
}

// A key's step down, and half way the step up again: the window turns back
// from where it is, never jumping to either end first.
TEST_F(Fades, AChangeTheOtherWayTurnsBackFromTheStepShown)
{
    TargetWindow target("Fade Back", "FadeBackClass");
    StartHidden("[Properties]\nUpdateTime=0\nFade=400\n[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\nMoreOpaque=Ctrl+Alt+Up\nStep=100\n");
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { const int alpha = target.Opacity(); return alpha > 155 && alpha < 230; }, 3000)) << target.Opacity();
    const int turned = target.Opacity();
    PressKey("ctrl+alt+Up");
    const auto seen = Watch(target, [](int alpha) { return alpha == -1 || alpha == 255; }, 3000);
    ASSERT_FALSE(seen.empty());
    int lowest = 255;
    for (const Sample& sample : seen)
        if (sample.alpha >= 0) lowest = std::min(lowest, sample.alpha);
    EXPECT_GT(lowest, 155) << "it went on down to the end of the first fade";
    EXPECT_LE(lowest, turned);
    EXPECT_GT(seen.size(), 3u) << "the way back was a jump";
    EXPECT_TRUE(seen.back().alpha == -1 || seen.back().alpha == 255);
    CloseAndExpectExitZero();
}

// Killed in the middle of a long fade, the monitor leaves the window's
// record: the one-shot's 256 gives back exactly its own opacity.
TEST_F(Fades, AMonitorKilledInAFadeLeavesTheRecordThatGivesTheWindowBack)
{
    TargetWindow target("Fade Killed", "FadeKilledClass");
    target.SetOwnOpacity(200);
    Settings("[Properties]\nUpdateTime=0\nFade=3000\n[Rule fade]\nClass=FadeKilledClass\nAlpha=20\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { const int alpha = target.Opacity(); return alpha < 190 && alpha > 30; }, 5000));
    process_->Kill();
    const OneShotResult result = RunOneShot(OpaluneCommandLine("256 \"Fade Killed\""));
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(target.Opacity(), 200);
}

// A [Windows] name sets its value at once, fade or not.
TEST_F(Fades, ANameIsNeverFaded)
{
    TargetWindow target("Fade Named", "FadeNamedClass");
    Settings("[Properties]\nUpdateTime=200\nFade=1000\n[Windows]\nFade Named=90\n");
    Start();
    const auto seen = Watch(target, [](int alpha) { return alpha == 90; }, 3000);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().alpha, 90);
    std::set<int> values;
    for (const Sample& sample : seen) values.insert(sample.alpha);
    EXPECT_LE(values.size(), 2u) << "steps were drawn";
    CloseAndExpectExitZero();
}

} // namespace
