// PointerWatch: tells where the pointer moves on the desktop, for rules
// that give a window another look while the pointer is over it. A
// low-level mouse hook on a thread of its own (MessageThread), whose
// procedure only posts `message` to `target` with the point (x and y in
// lParam, as GET_X_LPARAM and GET_Y_LPARAM read them) and returns; no
// further point is posted until `target` has taken the last one, so that a
// fast pointer never floods its queue. It sees nothing while the pointer
// stands still, and costs nothing then.
#pragma once

#include "vcl/message_thread.h"

#include <windows.h>

#include <atomic>
#include <memory>

class PointerWatch {
public:
    PointerWatch(HWND target, UINT message);

    // The point posted last has been taken: the next move is posted.
    void Taken() { pending_->store(false); }

private:
    std::shared_ptr<std::atomic<bool>> pending_ = std::make_shared<std::atomic<bool>>(false);
    MessageThread thread_;
};
