#include "sliced_pass.h"

#include "runtime/error_box.h"
#include "vcl/top_level_windows.h"

#include <memory>
#include <utility>

namespace {

constexpr UINT kSliceMessage = WM_APP + 1;

} // namespace

SlicedPass::SlicedPass(std::function<void(HWND)> each, std::function<void(const std::vector<HWND>&)> listed,
                       std::function<void()> ended)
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
        [this]() -> std::function<void()> {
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
// after the messages waiting now. A pass with nothing left ends.
void SlicedPass::Slice()
{
    const ULONGLONG until = GetTickCount64() + kSliceMs;
    while (next_ < windows_.size()) {
        each_(windows_[next_++]);
        if (next_ < windows_.size() && GetTickCount64() >= until) {
            PostMessageW(Handle(), kSliceMessage, 0, 0);
            return;
        }
    }
    windows_.clear();
    next_ = 0;
    if (ended_) ended_();
    if (std::exchange(again_, false)) Start();
}

LRESULT SlicedPass::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kSliceMessage) return ToolWindow::HandleMessage(message, wParam, lParam);
    if (next_ < windows_.size()) Slice();
    return 0;
}
