// What the program changes on another application's window, as a value:
// extended-style bits to set and to clear, the layered attributes (colour
// key, opacity, flags) and the on-top state. Changes to one window that pile
// up while an earlier one is still under way are combined into one, the
// newer winning wherever the two touch the same thing, so that the window
// ends as if they had been made one after the other. Pure, so the rules are
// tested without a window manager.
#pragma once

#include "looks/alpha.h"

#include <cstdint>
#include <optional>

inline constexpr std::uint32_t kTransparentFlag = 0x20;  // WS_EX_TRANSPARENT: clicks pass through
inline constexpr std::uint32_t kTopmostFlag = 0x8;       // WS_EX_TOPMOST, read back only
inline constexpr std::uint32_t kAlphaAttribute = 2;      // LWA_ALPHA
inline constexpr std::uint32_t kColorKeyAttribute = 1;   // LWA_COLORKEY

struct LayeredAttributes {
    std::uint32_t colorKey = 0;
    std::uint8_t alpha = 255;
    std::uint32_t flags = kAlphaAttribute;

    friend bool operator==(const LayeredAttributes&, const LayeredAttributes&) = default;
};

struct WindowChange {
    std::uint32_t setBits = 0;
    std::uint32_t clearBits = 0;
    std::optional<LayeredAttributes> attributes; // applied after the style
    std::optional<bool> topmost;

    friend bool operator==(const WindowChange&, const WindowChange&) = default;
};

// How a change to another application's window went.
enum class ChangeOutcome {
    Made,
    NotAnswered, // the window did not answer in time, and was left as it is
    Refused,     // the window kept its style: its application would not have it
    Denied,      // the system denied it: the window's program runs as administrator
};

// Mark layered, then set the opacity to the low 8 bits of alpha.
WindowChange ApplyAlphaChange(std::int32_t alpha);
// Mark layered alone.
WindowChange MarkLayeredChange();
// Set the opacity alone.
WindowChange SetOpacityChange(std::int32_t alpha);
// Clear the layered flag, all other bits staying.
WindowChange RestoreChange();

// `earlier` followed by `later`, as one change.
WindowChange Combine(const WindowChange& earlier, const WindowChange& later);

// The extended style a change leaves.
constexpr std::uint32_t ChangedStyle(std::uint32_t exStyle, const WindowChange& change)
{
    return (exStyle | change.setBits) & ~change.clearBits;
}

// What the program reads back of a window, and the change that gives a
// window exactly that state again. Attributes are empty when the window has
// none that can be read (never set, or drawn by its application per pixel).
struct WindowLook {
    std::uint32_t exStyle = 0;
    std::optional<LayeredAttributes> attributes;

    bool Layered() const { return (exStyle & kLayeredFlag) != 0; }
    bool ClickThrough() const { return (exStyle & kTransparentFlag) != 0; }
    bool Topmost() const { return (exStyle & kTopmostFlag) != 0; }
};

// A window that looks like `now` made normal: fully opaque, and not layered,
// unless its application shaped it with a colour key, which it keeps, with
// the layered flag the key needs.
WindowChange NormalChange(const WindowLook& now);

// The change, with the colour key of a window that looks like `own` kept in
// the attributes it sets: a window its application shaped with a colour key
// keeps its shape at any opacity.
WindowChange KeepingColorKey(WindowChange change, const WindowLook& own);

// Whether a window that looks like `now` draws its own transparency: it is
// layered but has no attributes to read, as a window drawn per pixel by
// UpdateLayeredWindow. Setting attributes on such a window, or taking its
// layered flag, makes every later redraw of its application fail, so no
// change may touch it. `recorded`, the look a record gives, says whether the
// program found it so, or made it layered itself (then it stays changeable).
bool DrawsItsOwnTransparency(const WindowLook& now, const std::optional<WindowLook>& recorded);

// Whether a window that looks like `now` has all of the look it was found
// in: the layered flag, the attributes where they were readable, click-
// through and on top.
bool HasFoundLook(const WindowLook& now, const WindowLook& found);

// Gives back the layered flag as it was found and, on a window that was
// layered, its attributes where they were readable.
WindowChange PutBackChange(const WindowLook& found);
// Gives a window that looks like `now` all of the look it was found in:
// PutBackChange, the click-through bit, and its place on top.
WindowChange GiveBackChange(const WindowLook& found, const WindowLook& now);
// The look a window that looks like `look` has once the change is made.
WindowLook LookAfter(const WindowLook& look, const WindowChange& change);

// Shows a window that looks like `asked` (a holder's look) as it was found,
// for a moment, with the least that sends the window anything: a window
// found without the layered flag keeps it, at full opacity, which shows
// the same; the overlays go back where `asked` has them otherwise.
WindowChange ShowAsFoundChange(const WindowLook& found, const WindowLook& asked);

// Gives back the overlays (click-through, on top) where `asked` has them
// otherwise than `found`, and nothing else: what a holder gives back while
// another monitor still holds the window.
WindowChange OverlaysGiveBack(const WindowLook& found, const WindowLook& asked);
