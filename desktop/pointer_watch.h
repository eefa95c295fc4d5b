// PointerWatch: tells where the pointer moves on the desktop, for rules
// that give a window another look while the pointer is over it. A
// low-level mouse hook (MouseHook) that only posts `message` to `target`
// with the point (x and y in lParam, as GET_X_LPARAM and GET_Y_LPARAM read
// them); no further point is posted until `target` has taken the last
// one, so that a fast pointer never floods its queue.
#pragma once

#include "desktop/mouse_hook.h"

#include <windows.h>

#include <atomic>
#include <memory>

class PointerWatch {
public:
    PointerWatch(MouseHooks& hooks, HWND target, UINT message);

    // The point posted last has been taken: the next move is posted.
    void Taken() { pending_->store(false); }

    bool Installed() const { return hook_.Installed(); }

private:
    std::shared_ptr<std::atomic<bool>> pending_ = std::make_shared<std::atomic<bool>>(false);
    MouseHook hook_;
};
