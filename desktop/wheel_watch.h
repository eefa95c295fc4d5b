// WheelWatch: the mouse wheel turned anywhere on the desktop while exactly
// the given modifiers are held (hotkeys/key_text.h's modifier bits). A
// low-level mouse hook (MouseHook) that only posts `message` to `target`,
// with the wheel's delta as wParam and the pointer's screen position as
// lParam, and swallows that event (with Alt or Win among the modifiers, a
// press of a key no keyboard has goes with it, so that letting the
// modifier go is no lone press that opens a menu); every other event
// passes on untouched.
#pragma once

#include "desktop/mouse_hook.h"

#include <windows.h>

#include <cstdint>

class WheelWatch {
public:
    WheelWatch(MouseHooks& hooks, HWND target, UINT message, std::uint32_t modifiers);

    bool Installed() const { return hook_.Installed(); }

private:
    MouseHook hook_;
};
