// Which top-level window the user sees under the pointer, from the windows
// stacked there, top first. The system passes the pointer through a window
// that lets clicks through; of those, one the program made so (`reachable`)
// is the one seen there. A window cloaked by the system (one of another
// virtual desktop, a suspended Store app) is drawn nowhere, so it is never
// the one seen. Portable, so that the walk is tested natively.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

struct StackedWindow {
    bool shown = false;             // visible and not minimized
    bool underPoint = false;        // its rectangle holds the point
    bool letsClicksThrough = false; // layered and transparent to the mouse
    bool reachable = false;         // the program made it let clicks through
    bool cloaked = false;
};

struct SeenAt {
    // The window seen there; with `exact`, it is the answer, otherwise the
    // system's own look at the point (which knows window shapes) decides,
    // unless that names a cloaked window.
    std::size_t index = 0;
    bool exact = false;
};

// Nothing when no window is under the point.
std::optional<SeenAt> SeenWindow(const std::vector<StackedWindow>& stack);
