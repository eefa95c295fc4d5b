// ClickWatch: tells when a mouse button goes down anywhere on the desktop,
// for a platform that does not report the window a click brings in front
// (Wine reports SetForegroundWindow, but not a click). A low-level mouse
// hook on a thread of its own (MessageThread), whose procedure only posts
// `message` to `target` and returns: the system drops a low-level hook that
// is slow, and the thread runs nothing else. It sees no input when none
// comes, so it costs nothing while the desktop is idle.
#pragma once

#include "vcl/message_thread.h"

#include <windows.h>

class ClickWatch {
public:
    ClickWatch(HWND target, UINT message);

private:
    MessageThread thread_;
};
