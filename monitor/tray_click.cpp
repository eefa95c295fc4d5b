/*
 * Keeps buttons and modifier keys as bits of one byte, so that a click's state, the buttons still
 * down and the choice of actions all use the same flags.
 */
#include "tray_click.h"

namespace {

TShiftState ButtonFlag(TMouseButton button)
{
    switch (button) {
    case TMouseButton::mbLeft: return shift::Left;
    case TMouseButton::mbRight: return shift::Right;
    case TMouseButton::mbMiddle: return shift::Middle;
    }
    return 0;
}

} // namespace

TShiftState ClickShiftState(TMouseButton button, ModifierKeys keys)
{
    TShiftState state = ButtonFlag(button);
    // A left click with Ctrl held gives 0x08 | 0x04 = 0x0C.
    if (keys.shift) state |= shift::Shift;
    if (keys.alt) state |= shift::Alt;
    if (keys.ctrl) state |= shift::Ctrl;
    return state;
}

void ClickTracker::Press(TMouseButton button) { pressed_ |= ButtonFlag(button); }

bool ClickTracker::Release(TMouseButton button)
{
    const TShiftState flag = ButtonFlag(button);
    const bool wasPressed = (pressed_ & flag) != 0;
    // The bit is cleared whether or not it was set, so a second release without a new press is no
    // click.
    pressed_ &= static_cast<TShiftState>(~flag);
    return wasPressed;
}

std::vector<TrayAction> TrayActionsFor(TShiftState state)
{
    std::vector<TrayAction> actions;
    if (state & shift::Middle) actions.push_back(TrayAction::CloseWindow);
    if (state & shift::Left) actions.push_back(TrayAction::ShowNormal);
    if (state & shift::Right) actions.push_back(TrayAction::HideMinimized);
    return actions;
}
