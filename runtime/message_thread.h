// MessageThread: a thread of its own with a message loop, for what must
// never wait on the rest of the program, such as hot keys and low-level
// hooks. `setUp` runs first on the new thread, and the constructor returns
// once it has; what it returns is what the thread owns (its windows,
// registrations, hooks), given up on that thread when the loop ends. The
// loop ends, and the object waits for the thread, when the object goes.
// Without a thread, nothing runs and the object is inert.
#pragma once

#include "text/callback.h"

#include <windows.h>

#include <memory>

class MessageThread {
public:
    using Owned = std::shared_ptr<void>;

    explicit MessageThread(Callback<Owned()> setUp);
    MessageThread(const MessageThread&) = delete;
    MessageThread& operator=(const MessageThread&) = delete;
    ~MessageThread();

    // Whether the thread could be started.
    bool Running() const { return thread_ != nullptr; }

private:
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
};
