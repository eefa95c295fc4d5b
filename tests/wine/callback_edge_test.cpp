// The edge of every callback: an exception of no type the program knows,
// thrown in a window's handler, is reported once in a box, nothing else of
// that thread runs while the box is open, and then its message loop ends.
#include "tests/common/harness.h"
#include "tests/common/process_window.h"
#include "vcl/tool_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr UINT kThrow = WM_APP + 7;
constexpr UINT_PTR kTicking = 1;

class Failing : public ToolWindow {
public:
    explicit Failing(std::atomic<int>& ticks) : ToolWindow("OpaluneTestFailing"), ticks_(ticks)
    {
        SetTimer(Handle(), kTicking, 10, nullptr);
    }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kThrow) throw std::runtime_error("a fault of no known kind");
        if (message == WM_TIMER) {
            ++ticks_;
            return 0;
        }
        return ToolWindow::HandleMessage(message, wParam, lParam);
    }

    std::atomic<int>& ticks_;
};

HWND BoxOfThisProcess()
{
    HWND box = nullptr;
    ForEachProcessWindow(GetCurrentProcessId(), "#32770", [&](HWND each) {
        if (IsWindowVisible(each)) box = each;
        return box == nullptr;
    });
    return box;
}

TEST(CallbackEdge, AnUnknownExceptionIsToldOnceWhileItsThreadWaitsThenItsLoopEnds)
{
    std::atomic<int> ticks = 0;
    std::atomic<bool> loopEnded = false;
    std::thread failing([&] {
        Failing window(ticks);
        PostMessageW(window.Handle(), kThrow, 0, 0);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        loopEnded = true;
    });
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = BoxOfThisProcess()) != nullptr; }, 5000));
    EXPECT_EQ(AskedText(GetDlgItem(box, 0xFFFF)), "The program failed: a fault of no known kind.");
    // While the box is open, the failed thread's timer does not run.
    const int ticksWithBox = ticks;
    EXPECT_FALSE(WaitUntil([&] { return ticks != ticksWithBox; }, 300));
    EXPECT_FALSE(loopEnded);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return loopEnded.load(); }, 5000));
    failing.join();
    EXPECT_EQ(BoxOfThisProcess(), nullptr) << "told more than once";
}

} // namespace
