#include "pointer_watch.h"

namespace {

struct Target {
    HWND window;
    UINT message;
    std::atomic<bool>* pending;
};

// The hook's procedure has no context of its own: its thread's one target.
thread_local Target tlsTarget{};

LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM event) noexcept
{
    if (code == HC_ACTION && message == WM_MOUSEMOVE && !tlsTarget.pending->exchange(true)) {
        const POINT at = reinterpret_cast<const MSLLHOOKSTRUCT*>(event)->pt;
        if (!PostMessageW(tlsTarget.window, tlsTarget.message, 0, MAKELPARAM(at.x, at.y))) tlsTarget.pending->store(false);
    }
    return CallNextHookEx(nullptr, code, message, event);
}

// The hook, removed on the thread that set it, when the thread ends.
struct Hooked {
    Hooked(HHOOK hook, std::shared_ptr<std::atomic<bool>> pending) : hook(hook), pending(std::move(pending)) {}
    Hooked(const Hooked&) = delete;
    Hooked& operator=(const Hooked&) = delete;
    ~Hooked() { UnhookWindowsHookEx(hook); }
    HHOOK hook;
    std::shared_ptr<std::atomic<bool>> pending;
};

} // namespace

PointerWatch::PointerWatch(HWND target, UINT message)
    : thread_([target, message, pending = pending_]() -> MessageThread::Owned {
          tlsTarget = {target, message, pending.get()};
          const HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, MouseHook, GetModuleHandleW(nullptr), 0);
          if (!hook) return nullptr;
          return std::make_shared<Hooked>(hook, pending); // the flag lives as long as the hook that sets it
      })
{
}
