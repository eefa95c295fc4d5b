// ClickWatch: tells when a mouse button goes down anywhere on the desktop,
// for a platform that does not report the window a click brings in front
// (Wine reports SetForegroundWindow, but not a click). A low-level mouse
// hook (MouseHook) that only posts `message` to `target`.
#pragma once

#include "desktop/mouse_hook.h"

#include <windows.h>

class ClickWatch {
public:
    ClickWatch(MouseHooks& hooks, HWND target, UINT message);

    bool Installed() const { return hook_.Installed(); }

private:
    MouseHook hook_;
};
