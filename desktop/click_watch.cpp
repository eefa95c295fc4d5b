#include "click_watch.h"

namespace {

struct Target {
    HWND window;
    UINT message;
};

// The hook's procedure has no context of its own: its thread's one target.
thread_local Target tlsTarget{};

LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM event) noexcept
{
    if (code == HC_ACTION &&
        (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_XBUTTONDOWN))
        PostMessageW(tlsTarget.window, tlsTarget.message, 0, 0);
    return CallNextHookEx(nullptr, code, message, event);
}

} // namespace

ClickWatch::ClickWatch(HWND target, UINT message)
    : thread_([target, message]() -> MessageThread::Owned {
          tlsTarget = {target, message};
          const HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, MouseHook, GetModuleHandleW(nullptr), 0);
          if (!hook) return nullptr;
          return MessageThread::Owned(hook, [](void* owned) { UnhookWindowsHookEx(static_cast<HHOOK>(owned)); });
      })
{
}
