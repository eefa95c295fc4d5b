#include "target_window.h"

#include "tests/common/harness.h"

#include <vector>

namespace {

constexpr UINT kStopAnswering = WM_APP + 7;

void RegisterTargetClass(const std::string& name, WNDPROC procedure = DefWindowProcA)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = name.c_str();
    RegisterClassA(&wc); // fails harmlessly when the class exists
}

} // namespace

LRESULT CALLBACK TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<TargetWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    const bool modifier = wParam == VK_CONTROL || wParam == VK_MENU || wParam == VK_SHIFT;
    if (self && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && !modifier) ++self->keyPresses_;
    if (self && message == WM_MOUSEWHEEL) ++self->wheelTurns_;
    if (self && self->stallOn_ && message == self->stallOn_ && WaitForSingleObject(self->stalled_, 0) == WAIT_TIMEOUT) {
        SetEvent(self->stalled_);
        Sleep(self->stallMs_);
        SetEvent(self->stallOver_);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TargetWindow::TargetWindow(Args args)
    : created_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), release_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      stalled_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), stallOver_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      blocked_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      stallOn_(args.stallOn), stallMs_(args.stallMs)
{
    thread_ = std::thread([this, args] { Run(args); });
    WaitForSingleObject(created_, 10000);
}

TargetWindow::TargetWindow(const std::string& title, const std::string& className)
    : TargetWindow(Args{title, className})
{
}

TargetWindow::~TargetWindow()
{
    SetEvent(release_);
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
    CloseHandle(created_);
    CloseHandle(release_);
    CloseHandle(stalled_);
    CloseHandle(blocked_);
    CloseHandle(stallOver_);
}

void TargetWindow::Run(Args args)
{
    RegisterTargetClass(args.className, TargetProc);
    threadId_ = GetCurrentThreadId();
    hwnd_ = CreateWindowExA(args.exStyle, args.className.c_str(), args.title.c_str(),
                            WS_OVERLAPPEDWINDOW | (args.visible ? WS_VISIBLE : 0), 40, 40, 240, 120, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue exists before anyone posts to it
    SetEvent(created_);
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == kStopAnswering) {
            SetEvent(blocked_);
            WaitForSingleObject(release_, INFINITE);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    DestroyWindow(hwnd_);
}

void TargetWindow::StopAnswering()
{
    PostThreadMessageA(threadId_, kStopAnswering, 0, 0);
    WaitForSingleObject(blocked_, 5000); // the thread has taken the message and blocks
}

DWORD TargetWindow::ExStyle() const { return static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_EXSTYLE)); }

void TargetWindow::SetExStyle(DWORD exStyle) { SetWindowLongA(hwnd_, GWL_EXSTYLE, static_cast<LONG>(exStyle)); }

void TargetWindow::SetTitle(const std::string& title) { SetWindowTextA(hwnd_, title.c_str()); }

void TargetWindow::SetOwnOpacity(BYTE alpha)
{
    SetExStyle(ExStyle() | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd_, 0, alpha, LWA_ALPHA);
}

void TargetWindow::Activate()
{
    WaitUntil([&] {
        SetForegroundWindow(hwnd_);
        return GetForegroundWindow() == hwnd_;
    }, 3000);
}

bool TargetWindow::Layered() const { return (ExStyle() & WS_EX_LAYERED) != 0; }

int TargetWindow::Opacity() const
{
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    if (!GetLayeredWindowAttributes(hwnd_, &key, &alpha, &flags) || !(flags & LWA_ALPHA)) return -1;
    return alpha;
}

WindowCrowd::WindowCrowd(int count, const std::string& prefix, bool churn)
    : ready_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), stop_(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
    thread_ = std::thread([this, count, prefix, churn] {
        RegisterTargetClass("OpaluneCrowd");
        auto create = [&](int i) {
            return CreateWindowExA(0, "OpaluneCrowd", (prefix + std::to_string(i)).c_str(), WS_OVERLAPPED, 0, 0, 10,
                                   10, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        };
        std::vector<HWND> windows;
        for (int i = 0; i < count; ++i) windows.push_back(create(i));
        SetEvent(ready_);
        for (std::size_t turn = 0; churn && WaitForSingleObject(stop_, 0) == WAIT_TIMEOUT; ++turn) {
            const std::size_t i = turn % windows.size();
            DestroyWindow(windows[i]);
            windows[i] = create(static_cast<int>(i));
        }
        WaitForSingleObject(stop_, INFINITE);
        for (const HWND hwnd : windows) DestroyWindow(hwnd);
    });
    WaitForSingleObject(ready_, 60000);
}

WindowCrowd::~WindowCrowd()
{
    SetEvent(stop_);
    thread_.join();
    CloseHandle(ready_);
    CloseHandle(stop_);
}
