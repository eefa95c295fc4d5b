// The edge of every callback: an exception of no type the program knows,
// thrown in a window's handler, is reported once in a box, no handler of
// that thread runs while the box is open, and then its message loop ends.
// An Exception in a tool window's handler on a thread of its own (a hook's,
// a watch's) reaches the application: its log has it, and its box opens on
// the application's thread while the program goes on.
// The failing thread runs in a process of its own (this program, running
// the disabled case below), so that nothing it leaves behind reaches the
// other cases.
#include "tests/common/harness.h"
#include "text/exception.h"
#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/tool_window.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr UINT kThrow = WM_APP + 7;
constexpr UINT_PTR kTicking = 1;
constexpr const char* kFailingClass = "OpaluneTestFailing";

// Counts its timer's ticks in its own title, where the other process reads them.
class Failing : public ToolWindow {
public:
    Failing() : ToolWindow(kFailingClass) { SetTimer(Handle(), kTicking, 10, nullptr); }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kThrow) throw std::runtime_error("a fault of no known kind");
        if (message == WM_TIMER) {
            SetWindowTextA(Handle(), ("ticks " + std::to_string(++ticks_)).c_str());
            if (ticks_ == 20) PostMessageW(Handle(), kThrow, 0, 0); // once the ticks are seen
            return 0;
        }
        return ToolWindow::HandleMessage(message, wParam, lParam);
    }

    int ticks_ = 0;
};

// Run by the case below in a process of its own; it passes once its loop ends.
TEST(CallbackEdge, DISABLED_FailingThread)
{
    Failing window;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
}

std::string TitleOf(HWND window)
{
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    return title;
}

TEST(CallbackEdge, AnUnknownExceptionIsToldOnceNoHandlerRunsMeanwhileThenItsLoopEnds)
{
    const std::string self = BinDirectory() + "\\wine_tests.exe";
    const OpaluneProcess child(
        "\"" + self + "\" --gtest_filter=CallbackEdge.DISABLED_FailingThread --gtest_also_run_disabled_tests", "", self);
    HWND failing = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (failing = FindWindowExA(HWND_MESSAGE, nullptr, kFailingClass, nullptr)) != nullptr; },
                          10000));
    const auto box = [&] { return child.FindWindowOfClass("#32770"); };
    ASSERT_TRUE(WaitUntil([&] { return box() && IsWindowVisible(box()); }, 10000));
    EXPECT_EQ(AskedText(GetDlgItem(box(), 0xFFFF)), "The program failed: a fault of no known kind.");
    // While the box is open, the failed thread's timer reaches no handler.
    const std::string ticks = TitleOf(failing);
    EXPECT_EQ(ticks, "ticks 20");
    EXPECT_FALSE(WaitUntil([&] { return TitleOf(failing) != ticks; }, 300)) << TitleOf(failing);
    EXPECT_TRUE(child.Running());
    PostMessageW(box(), WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(child.WaitForExit(10000)) << "its loop did not end";
    EXPECT_EQ(child.ExitCode(), 0u);
}

constexpr const char* kReportHostClass = "OpaluneTestReportHost";

// The application's main form: its caption shows the log's last line.
class ReportHost : public TForm {
public:
    explicit ReportHost(FormHost& host) : TForm(host, kDesign) {}
    static constexpr FormDesign kDesign{kReportHostClass, "no line yet", 200, 60};
};

// A component's hidden window on a thread of its own, whose handler fails
// as a watch's does when the system refuses it something.
class Watching : public ToolWindow {
public:
    Watching() : ToolWindow("OpaluneTestWatching") {}

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kThrow) throw Exception("The watch could not go on");
        return ToolWindow::HandleMessage(message, wParam, lParam);
    }
};

TEST(CallbackEdge, DISABLED_ReportingThread)
{
    TApplication application;
    application.Initialize();
    ReportHost* host = nullptr;
    application.CreateForm(host);
    application.LogTo([&](const std::string& line) { SetWindowTextA(host->Handle(), line.c_str()); });
    std::thread watch([] {
        Watching window;
        PostMessageW(window.Handle(), kThrow, 0, 0);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    });
    watch.join();
    application.Run();
}

TEST(CallbackEdge, AToolWindowsExceptionOnAnotherThreadIsLoggedAndShownByTheApplication)
{
    const std::string self = BinDirectory() + "\\wine_tests.exe";
    const OpaluneProcess child(
        "\"" + self + "\" --gtest_filter=CallbackEdge.DISABLED_ReportingThread --gtest_also_run_disabled_tests", "", self);
    HWND host = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (host = child.FindWindowOfClass(kReportHostClass)) != nullptr; }, 10000));
    const auto box = child.WaitForMessageBox();
    ASSERT_TRUE(box) << "no box";
    EXPECT_EQ(box->text, "The watch could not go on.");
    EXPECT_EQ(TitleOf(host), "error: The watch could not go on");
    EXPECT_TRUE(child.Running());
    PostMessageW(host, WM_CLOSE, 0, 0);
    ASSERT_TRUE(child.WaitForExit(10000));
    EXPECT_EQ(child.ExitCode(), 0u);
}

} // namespace
