// SlicedPass: a pass of the rules over the desktop's windows that never
// holds the program. The windows are listed on a thread of its own (listing
// asks the window manager after each window, which takes long on a desktop
// of thousands), then looked at in slices of at most kSliceMs of the GUI
// thread's time, with the messages that came meanwhile handled between two
// slices. `listed` is told the list on the GUI thread before the first
// slice; `ended` at the end of each pass. A pass asked for while one is
// under way is made once that one ends, from the windows there are then.
#pragma once

#include "vcl/serial_worker.h"
#include "vcl/tool_window.h"
#include "text/callback.h"

#include <cstddef>
#include <vector>

class SlicedPass : public ToolWindow {
public:
    SlicedPass(Callback<void(HWND)> each, Callback<void(const std::vector<HWND>&)> listed,
               Callback<void()> ended);

    void Start();
    // Listed, or being looked at.
    bool Running() const { return listing_ || next_ < windows_.size(); }

    static constexpr unsigned kSliceMs = 20;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Begin(std::vector<HWND> windows);
    void Slice();
    void SliceSoon();

    Callback<void(HWND)> each_;
    Callback<void(const std::vector<HWND>&)> listed_;
    Callback<void()> ended_;
    std::vector<HWND> windows_;
    std::size_t next_ = 0;
    bool listing_ = false;
    bool again_ = false; // a pass was asked for while this one ran
    SerialWorker lister_{0}; // goes first: no list comes back to a pass half gone
};
