/*
 * Gives tests real windows on threads of their own, whose behaviour towards other processes can be
 * chosen. The TargetWindow constructor starts Run on a new thread and waits for its event; Run
 * creates the window and loops over its messages, while TargetProc counts what arrives and acts
 * out slow, stalling or style-keeping applications. The test's thread steers the window's thread
 * through posted messages, events and atomic fields. WindowCrowd follows the same pattern of ready
 * event, stop event and join for many plain windows.
 */
#include "target_window.h"

#include "tests/common/harness.h"

#include <vector>

namespace {

// Posted to the thread, not to the window: such messages carry no window handle, so
// DispatchMessage would not bring them to TargetProc and the loop in Run has to pick them out
// itself.
constexpr UINT kStopAnswering = WM_APP + 7;
constexpr UINT kBusyFor = WM_APP + 8; // wParam: for how long, in ms
constexpr UINT_PTR kRedrawTimer = 7;

// A redraw of a window that draws its own transparency: a half-transparent
// picture of its size, through UpdateLayeredWindow.
bool DrawPerPixel(HWND hwnd)
{
    RECT at{};
    GetWindowRect(hwnd, &at);
    SIZE size{at.right - at.left, at.bottom - at.top};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP picture = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, picture);
    // Each pixel is alpha 0x80 with red 0x40, green 0x20 and blue 0x10; under AC_SRC_ALPHA no
    // colour part may exceed the alpha.
    if (bits)
        for (int i = 0; i < size.cx * size.cy; ++i) static_cast<DWORD*>(bits)[i] = 0x80402010; // premultiplied
    POINT origin{0, 0};
    POINT place{at.left, at.top};
    // The constant alpha of 255 leaves the transparency to the pixels' own alpha.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const bool drawn = UpdateLayeredWindow(hwnd, screen, &place, &size, memory, &origin, 0, &blend, ULW_ALPHA) != FALSE;
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return drawn;
}

// The first registration of a name fixes its procedure, so a name must not be shared between
// windows that need TargetProc and windows that need the default.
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
    // Null until Run stores the pointer, so messages sent while the window is being created are
    // neither counted nor stalled on.
    auto* self = reinterpret_cast<TargetWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    const bool modifier = wParam == VK_CONTROL || wParam == VK_MENU || wParam == VK_SHIFT;
    if (self && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && !modifier) ++self->keyPresses_;
    if (self && message == WM_MOUSEWHEEL) ++self->wheelTurns_;
    if (self && message == WM_NULL) {
        if (self->slowAnswerMs_) {
            ++self->slowAnswers_;
            Sleep(self->slowAnswerMs_);
        }
        // Taken after the sleep, so a slow answer is dated by its end.
        self->lastAnswerAt_ = GetTickCount64();
    }
    // The system uses the low four bits of wParam itself, so they are masked off before the
    // compare.
    if (self && message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU) ++self->keyMenus_;
    if (self && message == WM_TIMER && wParam == kRedrawTimer) {
        ++self->redraws_;
        if (!DrawPerPixel(hwnd)) ++self->redrawFailures_;
        return 0;
    }
    // The new style is rewritten before it takes effect: with WS_EX_LAYERED kept and set in the
    // old style, a request to clear it leaves it set, while other bits change as asked. With all
    // bits kept, nothing changes, not even through SetExStyle.
    if (self && self->keepsBits_ && message == WM_STYLECHANGING && wParam == static_cast<WPARAM>(GWL_EXSTYLE)) {
        auto* styles = reinterpret_cast<STYLESTRUCT*>(lParam);
        const DWORD kept = self->keepsBits_;
        styles->styleNew = (styles->styleNew & ~kept) | (styles->styleOld & kept);
        return 0;
    }
    // The manual-reset event doubles as the "already stalled" flag: once set it stays set, so
    // later messages of this kind pass straight through.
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
      keepsBits_(args.keepsStyle ? ~0u : args.keepsBits), stallOn_(args.stallOn), stallMs_(args.stallMs)
{
    // Started only after the events and stall settings exist, because Run and TargetProc use them
    // at once.
    thread_ = std::thread([this, args] { Run(args); });
    WaitForSingleObject(created_, 10000);
}

TargetWindow::TargetWindow(const std::string& title, const std::string& className)
    : TargetWindow(Args{title, className})
{
}

TargetWindow::~TargetWindow()
{
    // The event frees a thread blocked by StopAnswering, and WM_QUIT ends one that is still in its
    // loop. The handles are closed only after the join, since the thread may use them until then.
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
    hwnd_ = CreateWindowExA(args.exStyle | (args.drawsPerPixel ? WS_EX_LAYERED : 0), args.className.c_str(),
                            args.title.c_str(), WS_OVERLAPPEDWINDOW | (args.visible ? WS_VISIBLE : 0), 40, 40, 240,
                            120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (args.ownAlpha >= 0) SetLayeredWindowAttributes(hwnd_, 0, static_cast<BYTE>(args.ownAlpha), LWA_ALPHA);
    if (args.drawsPerPixel) {
        if (!DrawPerPixel(hwnd_)) ++redrawFailures_;
        SetTimer(hwnd_, kRedrawTimer, 100, nullptr);
    }
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue exists before anyone posts to it
    SetEvent(created_);
    if (args.busyEveryMs) {
        for (bool quit = false; !quit;) {
            Sleep(args.busyMs);
            // With busyMs 300 and busyEveryMs 400, the thread sleeps 300 ms and then handles
            // messages for 100. busyMs must not exceed busyEveryMs: the unsigned difference would
            // wrap to a huge span.
            const ULONGLONG until = GetTickCount64() + (args.busyEveryMs - args.busyMs);
            while (!quit && GetTickCount64() < until) {
                // The 5 ms limit lets the deadline be checked even when no message comes.
                if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT) != WAIT_OBJECT_0) continue;
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    // PeekMessage returns true for WM_QUIT as for other messages, unlike
                    // GetMessage, so it is looked for by hand.
                    if (msg.message == WM_QUIT) quit = true;
                    DispatchMessageA(&msg);
                }
            }
        }
        // Only the thread that created a window can destroy it, so this happens here and not in
        // the destructor.
        DestroyWindow(hwnd_);
        return;
    }
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == kStopAnswering) {
            SetEvent(blocked_);
            WaitForSingleObject(release_, INFINITE);
            break;
        }
        if (msg.message == kBusyFor) {
            SetEvent(blocked_);
            Sleep(static_cast<DWORD>(msg.wParam));
            continue;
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

void TargetWindow::BusyFor(DWORD ms)
{
    // The event is manual-reset and still set from an earlier call; without the reset the wait
    // below would return before the thread is busy.
    ResetEvent(blocked_);
    PostThreadMessageA(threadId_, kBusyFor, ms, 0);
    WaitForSingleObject(blocked_, 5000); // the thread has taken the message and is busy
}

DWORD TargetWindow::ExStyle() const { return static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_EXSTYLE)); }

void TargetWindow::SetExStyle(DWORD exStyle) { SetWindowLongA(hwnd_, GWL_EXSTYLE, static_cast<LONG>(exStyle)); }

void TargetWindow::SetTitle(const std::string& title) { SetWindowTextA(hwnd_, title.c_str()); }

void TargetWindow::SetOwnOpacity(BYTE alpha)
{
    // SetLayeredWindowAttributes fails on a window without WS_EX_LAYERED, so the bit is added
    // first, beside the other bits.
    SetExStyle(ExStyle() | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd_, 0, alpha, LWA_ALPHA);
}

void TargetWindow::SetOwnColorKey(COLORREF key)
{
    SetExStyle(ExStyle() | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hwnd_, key, 255, LWA_COLORKEY);
}

bool TargetWindow::Attributes(COLORREF& key, BYTE& alpha, DWORD& flags) const
{
    return GetLayeredWindowAttributes(hwnd_, &key, &alpha, &flags) != FALSE;
}

void TargetWindow::Activate()
{
    // Windows may refuse a change of foreground window, so the request is repeated until it holds
    // or 3 seconds pass.
    WaitUntil([&] {
        SetForegroundWindow(hwnd_);
        return GetForegroundWindow() == hwnd_;
    }, 3000);
}

bool TargetWindow::Layered() const { return (ExStyle() & WS_EX_LAYERED) != 0; }

int TargetWindow::Opacity() const { return OpacityOf(hwnd_); }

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
        // Replaces one window per turn, round and round: with 3 windows, turn 4 replaces number 1
        // under its old title, so the count and titles stay the same. Churn needs a count above
        // zero for the remainder.
        for (std::size_t turn = 0; churn && WaitForSingleObject(stop_, 0) == WAIT_TIMEOUT; ++turn) {
            const std::size_t i = turn % windows.size();
            DestroyWindow(windows[i]);
            windows[i] = create(static_cast<int>(i));
        }
        // Returns at once after churning, because the manual-reset event stays set.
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
