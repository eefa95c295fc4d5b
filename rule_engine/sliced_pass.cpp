#include "sliced_pass.h"

#include <utility>

namespace {

constexpr UINT kSliceMessage = WM_APP + 1;

} // namespace

SlicedPass::SlicedPass(std::function<void(HWND)> each, std::function<std::vector<HWND>()> windows,
                       std::function<void()> ended)
    : ToolWindow("OpaluneSlicedPass"), each_(std::move(each)), list_(std::move(windows)), ended_(std::move(ended))
{
}

void SlicedPass::Start()
{
    if (Running()) {
        again_ = true;
        return;
    }
    windows_ = list_();
    next_ = 0;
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
    if (Running()) Slice();
    return 0;
}
