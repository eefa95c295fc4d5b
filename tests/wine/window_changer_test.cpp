// The changer's workers and its fader over many windows at once: while
// fades are being drawn, workers wait for the drawing to end before they
// take the next change, and the wait lets the lock go, so another worker
// may take the last one meanwhile. Every change asked is told exactly once
// of how it went, and every window ends at the opacity last asked of it.
#include "target_window.h"

#include "looks/window_change.h"
#include "transparency/window_changer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(WindowChanger, ManyFadesAndChangesAtOnceTellEachChangeOnce)
{
    std::vector<std::unique_ptr<TargetWindow>> windows;
    for (int i = 0; i < 24; ++i) windows.push_back(std::make_unique<TargetWindow>("Changer Crowd " + std::to_string(i)));
    std::atomic<int> told{0};
    int asked = 0;
    int last = 0;
    {
        WindowChanger changer;
        changer.SetFade(30);
        // Rounds of changes to every window, each round while the fades
        // of the one before are still being drawn; a round now and then
        // asks for the windows one by one, so that few are ready at a time.
        const ULONGLONG end = GetTickCount64() + 3000;
        for (int round = 0; GetTickCount64() < end; ++round) {
            last = round % 2 ? 100 : 200;
            for (const auto& window : windows) {
                changer.Request(window->Handle(), ApplyAlphaChange(last), [&told](ChangeOutcome) { ++told; });
                ++asked;
                if (round % 3 == 0) Sleep(1);
            }
            Sleep(round % 5);
        }
        changer.Finish();
    }
    EXPECT_EQ(told.load(), asked);
    for (std::size_t i = 0; i < windows.size(); ++i) EXPECT_EQ(windows[i]->Opacity(), last) << "window " << i;
}

} // namespace
