// Where a window's panel stands: beside the window, on the right where the
// window's monitor has room for it, else on the left, else inside the
// window's right edge; its top at the window's top, and always whole inside
// the monitor's work area. Pure geometry, so it is tested natively.
#pragma once

struct ScreenBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const ScreenBox&, const ScreenBox&) = default;
};

// The panel's box, `width` by `height`, `gap` away from the window at `target`.
ScreenBox PanelPlace(const ScreenBox& target, int width, int height, int gap, const ScreenBox& workArea);
