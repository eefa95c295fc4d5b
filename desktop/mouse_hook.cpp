#include "mouse_hook.h"

#include <memory>

namespace {

// The hook's procedure has no context of its own: its thread's one event.
thread_local MouseHook::Event* tlsEvent = nullptr;

LRESULT CALLBACK Procedure(int code, WPARAM message, LPARAM event) noexcept
{
    if (code == HC_ACTION && tlsEvent && (*tlsEvent)(message, *reinterpret_cast<const MSLLHOOKSTRUCT*>(event))) return 1;
    return CallNextHookEx(nullptr, code, message, event);
}

// The hook and its event, both given up on the thread that set them.
struct Hooked {
    Hooked(HHOOK hook, MouseHook::Event event) : hook(hook), event(std::move(event)) { tlsEvent = &this->event; }
    Hooked(const Hooked&) = delete;
    Hooked& operator=(const Hooked&) = delete;
    ~Hooked()
    {
        UnhookWindowsHookEx(hook);
        tlsEvent = nullptr;
    }
    HHOOK hook;
    MouseHook::Event event;
};

} // namespace

// The constructor of the thread returns once the set-up has run, so
// installed_ is written before it is read.
MouseHook::MouseHook(Event event)
    : thread_([this, event = std::move(event)]() mutable -> MessageThread::Owned {
          const HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, Procedure, GetModuleHandleW(nullptr), 0);
          if (!hook) return nullptr;
          installed_ = true;
          return std::make_shared<Hooked>(hook, std::move(event));
      })
{
}
