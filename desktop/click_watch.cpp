#include "click_watch.h"

#include "vcl/handle.h"

namespace {

struct Target {
    HWND window;
    UINT message;
};

// The hook's procedure has no context of its own: the thread's one target.
thread_local Target tlsTarget{};

LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM event) noexcept
{
    if (code == HC_ACTION &&
        (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_XBUTTONDOWN))
        PostMessageW(tlsTarget.window, tlsTarget.message, 0, 0);
    return CallNextHookEx(nullptr, code, message, event);
}

struct Start {
    Target target;
    KernelHandle ready;
};

DWORD WINAPI Watch(void* parameter)
{
    auto& start = *static_cast<Start*>(parameter);
    tlsTarget = start.target;
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); // the queue that WM_QUIT comes to
    const HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, MouseHook, GetModuleHandleW(nullptr), 0);
    SetEvent(start.ready.Get()); // `start` is gone from here on
    if (!hook) return 0;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    UnhookWindowsHookEx(hook);
    return 0;
}

} // namespace

ClickWatch::ClickWatch(HWND target, UINT message)
{
    Start start{{target, message}, KernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr))};
    if (!start.ready) return;
    thread_ = CreateThread(nullptr, 0, Watch, &start, 0, &threadId_);
    if (thread_) WaitForSingleObject(start.ready.Get(), INFINITE);
}

ClickWatch::~ClickWatch()
{
    if (!thread_) return;
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
}
