// MouseHook: a low-level mouse hook on a thread of its own (MessageThread),
// the one scaffold of the program's watches of the mouse. `event` runs on
// that thread for every mouse event of the desktop, and says whether the
// event is swallowed; it must only post and return, since the system drops
// a low-level hook that is slow, and the thread runs nothing else. It sees
// no input when none comes, so it costs nothing while the desktop is idle.
// Installed says whether the system let the hook in: a watch that silently
// saw nothing would be a feature that silently does not work.
#pragma once

#include "vcl/message_thread.h"

#include <windows.h>

#include <functional>

class MouseHook {
public:
    using Event = std::function<bool(WPARAM message, const MSLLHOOKSTRUCT& event)>;

    explicit MouseHook(Event event);

    bool Installed() const { return installed_; }

private:
    bool installed_ = false;
    MessageThread thread_;
};
