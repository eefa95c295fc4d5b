// MouseHooks and MouseHook: the monitor's one low-level mouse hook, on a
// thread of its own (MessageThread), serving every watch of the mouse (the
// clicks, the pointer, the wheel). The system calls a low-level hook for
// every mouse event of the desktop and waits for it; one hook, not one for
// each watch, is one call, and one thread, per event. The hook is installed
// with the first watch and goes with the last, so it costs nothing while no
// feature needs the mouse, nor while no input comes.
//
// A watch's `event` runs on the hook's thread, and says whether the event is
// swallowed; it must only post and return, since the system drops a
// low-level hook that answers too slowly, without a word. So every
// kCheckMs the thread looks whether the pointer moved while the hook saw
// nothing at all; such a hook is installed again, and OnReinstalled is told
// (on the hook's thread).
#pragma once

#include "runtime/message_thread.h"
#include "text/callback.h"

#include <windows.h>

#include <memory>

class MouseHooks {
public:
    using Event = Callback<bool(WPARAM message, const MSLLHOOKSTRUCT& event)>;

    MouseHooks();
    ~MouseHooks();
    MouseHooks(const MouseHooks&) = delete;
    MouseHooks& operator=(const MouseHooks&) = delete;

    Callback<void()> OnReinstalled;

    static constexpr UINT kCheckMs = 2000;

    // What the watches and the hook's thread share, outliving the hub.
    struct Shared;

private:
    friend class MouseHook;
    std::shared_ptr<Shared> shared_;
};

// One watch of the mouse: `event` is called for every mouse event while the
// object lives. Installed says whether the system let the hook in: a watch
// that silently saw nothing would be a feature that silently does not work.
class MouseHook {
public:
    MouseHook(MouseHooks& hooks, MouseHooks::Event event);
    ~MouseHook();
    MouseHook(const MouseHook&) = delete;
    MouseHook& operator=(const MouseHook&) = delete;

    bool Installed() const;

private:
    std::shared_ptr<MouseHooks::Shared> shared_;
    std::shared_ptr<MouseHooks::Event> event_;
};
