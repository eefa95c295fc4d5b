// OutlineFrame: a frame of the program's own drawn around a rectangle of the
// screen, on top of every window, which lets every click through and never
// takes the focus: it marks a window without touching it.
#pragma once

#include "vcl/window.h"

class OutlineFrame : public Window {
public:
    OutlineFrame();

    // Around `rect`, the frame's width scaled to `dpi`.
    void Around(const RECT& rect, unsigned dpi);
    void Hide();

private:
    RECT shown_{};
};
