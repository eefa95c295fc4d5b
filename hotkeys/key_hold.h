// KeyHold: what the hotkeys have asked of one window: the state the keys
// asked for, starting from the look the window had when the first key came,
// so that quick presses build on each other even while the changes are
// still on their way, and the colour key its own application gave it, which
// every look keeps. The look the window was found in, which Normal and the
// end of the monitor give back, is its owner's (looks/found_looks.h).
// Each step gives the change to make and the note to show. Pure, so the
// steps are tested without a window manager.
#pragma once

#include "looks/window_change.h"

#include <cstdint>
#include <optional>
#include <string>

struct KeyStep {
    WindowChange change;
    std::string note;
};

class KeyHold {
public:
    // `now` is the window's look as the first key finds it; `found`, the look
    // to give back, may be older (a rule's or another monitor's change).
    KeyHold(const WindowLook& found, const WindowLook& now);

    // Opacity down by `step`, never below `step`: no key makes a window
    // invisible. A normal window counts as 255.
    KeyStep LessOpaque(std::uint8_t step);
    // Opacity up by `step`; past 255 the window is normal again.
    KeyStep MoreOpaque(std::uint8_t step);
    // The opacity set as it is given; 255 is normal, as past the top.
    KeyStep SetOpacity(std::uint8_t alpha);
    // Clicks pass through the window, or no longer; a normal window is made
    // layered at 255 first.
    KeyStep ToggleClickThrough();
    KeyStep ToggleTopmost();
    // The window as it was found, before the first key.
    KeyStep Normal(const WindowLook& found) const;

    // The look the keys asked for, which the window has or is about to.
    WindowLook Asked(const WindowLook& found) const;
    // The opacity asked for: 255 for a window the keys leave opaque.
    std::uint8_t Alpha() const { return alpha_.value_or(255); }
    bool ClickThrough() const { return clickThrough_; }
    bool Topmost() const { return topmost_; }

private:
    WindowChange LookChange() const;
    KeyStep Opacity() const;

    std::optional<std::uint32_t> colorKey_; // the application's own
    std::optional<std::uint8_t> alpha_; // empty: not layered by the keys
    bool clickThrough_;
    bool topmost_;
};

// "62 %" for an opacity of 158.
std::string PercentText(std::uint8_t alpha);
// "158 (62 %)": the number monitor.ini uses, then the percent.
std::string OpacityText(std::uint8_t alpha);
