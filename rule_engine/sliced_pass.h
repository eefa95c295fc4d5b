// SlicedPass: a pass of the rules over the desktop's windows, taken in
// slices of at most kSliceMs of the GUI thread's time, with the messages
// that came meanwhile handled between two slices: a pass over ten thousand
// windows never holds the program. The first slice runs at once, so a pass
// over an ordinary desktop is over before Start returns. A pass asked for
// while one runs is made once that one ends, from the windows there are
// then; `ended` is told at the end of each pass.
#pragma once

#include "vcl/tool_window.h"

#include <cstddef>
#include <functional>
#include <vector>

class SlicedPass : public ToolWindow {
public:
    SlicedPass(std::function<void(HWND)> each, std::function<std::vector<HWND>()> windows, std::function<void()> ended);

    void Start();
    bool Running() const { return next_ < windows_.size(); }

    static constexpr unsigned kSliceMs = 20;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Slice();

    std::function<void(HWND)> each_;
    std::function<std::vector<HWND>()> list_;
    std::function<void()> ended_;
    std::vector<HWND> windows_;
    std::size_t next_ = 0;
    bool again_ = false; // a pass was asked for while this one ran
};
