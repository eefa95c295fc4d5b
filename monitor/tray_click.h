// Tray-icon clicks as pure rules: the shift-state byte, the press/release
// pairing that turns a press on the icon into at most one click, and what the
// monitor does for a click.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

using TShiftState = std::uint8_t;

namespace shift {
inline constexpr TShiftState Shift = 0x01;
inline constexpr TShiftState Alt = 0x02;
inline constexpr TShiftState Ctrl = 0x04;
inline constexpr TShiftState Left = 0x08;
inline constexpr TShiftState Right = 0x10;
inline constexpr TShiftState Middle = 0x20;
} // namespace shift

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

struct ModifierKeys {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

// The shift state of a click: the button's own flag and the held keys.
TShiftState ClickShiftState(TMouseButton button, ModifierKeys keys);

// Pairs presses with releases: a release is a click only when the same
// button was pressed on the icon and has not been released since.
class ClickTracker {
public:
    void Press(TMouseButton button);
    bool Release(TMouseButton button);

private:
    TShiftState pressed_ = 0;
};

enum class TrayAction { CloseWindow, ShowNormal, HideMinimized };

// The monitor looks only at the shift state and makes three independent tests
// in this order: middle closes, left shows, right hides.
std::vector<TrayAction> TrayActionsFor(TShiftState state);
