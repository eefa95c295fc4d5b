#include "sliced_pass.h"

#include "runtime/error_box.h"
#include "vcl/top_level_windows.h"

#include <memory>
#include <utility>

namespace {

constexpr UINT kSliceMessage = WM_APP + 1;
constexpr UINT_PTR kSliceTimer = 1;

} // namespace

SlicedPass::SlicedPass(Callback<void(HWND)> each, Callback<void(const std::vector<HWND>&)> listed,
                       Callback<void()> ended)
    : ToolWindow("OpaluneSlicedPass"), each_(std::move(each)), listed_(std::move(listed)), ended_(std::move(ended))
{
}

void SlicedPass::Start()
{
    if (Running()) {
        again_ = true;
        return;
    }
    listing_ = true;
    const bool posted = lister_.Post(
        [this]() -> Callback<void()> {
            auto windows = std::make_shared<std::vector<HWND>>(TopLevelWindows());
            return [this, windows] { Begin(std::move(*windows)); };
        },
        [this](const std::string& what) {
            listing_ = false;
            ReportError("The windows could not be listed for the rules: " + what);
        });
    if (!posted) Begin(TopLevelWindows()); // no thread: listed here, as the program did before
}

void SlicedPass::Begin(std::vector<HWND> windows)
{
    listing_ = false;
    windows_ = std::move(windows);
    next_ = 0;
    if (listed_) listed_(windows_);
    Slice();
}

// The windows in turn until the slice's time is up; the next slice comes
// after the messages waiting now (SliceSoon). A pass with nothing left ends.
void SlicedPass::Slice()
{
    const ULONGLONG until = GetTickCount64() + kSliceMs;
    while (next_ < windows_.size()) {
        each_(windows_[next_++]);
        if (next_ < windows_.size() && GetTickCount64() >= until) {
            SliceSoon();
            return;
        }
    }
    windows_.clear();
    next_ = 0;
    if (ended_) ended_();
    if (std::exchange(again_, false)) Start();
}

// The system makes a timer's message only when no other message waits: a
// pass over thousands of windows, slice after posted slice, would hold every
// timer of the thread (new windows' follow-ups, the looks after a click)
// until its end. So when a timer is due, the next slice waits its turn
// behind it.
void SlicedPass::SliceSoon()
{
    if (HIWORD(GetQueueStatus(QS_TIMER)) & QS_TIMER)
        StartTimer(kSliceTimer, USER_TIMER_MINIMUM);
    else
        PostMessageW(Handle(), kSliceMessage, 0, 0);
}

LRESULT SlicedPass::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kSliceTimer) KillTimer(Handle(), kSliceTimer);
    else if (message != kSliceMessage) return ToolWindow::HandleMessage(message, wParam, lParam);
    if (next_ < windows_.size()) Slice();
    return 0;
}
