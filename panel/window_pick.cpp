#include "window_pick.h"

#include "desktop/desktop_window.h"
#include "vcl/dpi_awareness.h"
#include "vcl/gdi.h"

namespace {

constexpr UINT kEndMessage = WM_APP + 1; // wParam: choose the window under the pointer

RECT VirtualScreen()
{
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

} // namespace

// The cover over the desktop, which takes the pointer and the keys while
// the pick runs.
class PickCover : public Window {
public:
    explicit PickCover(WindowPick& pick) : pick_(pick), screen_(VirtualScreen())
    {
        const int width = screen_.right - screen_.left;
        const int height = screen_.bottom - screen_.top;
        {
            WindowDc desktop(nullptr);
            picture_ = GdiObject<HBITMAP>(CreateCompatibleBitmap(desktop.Dc(), width, height));
            MemoryDc memory(desktop.Dc());
            SelectScope selected(memory.Dc(), picture_.Get());
            BitBlt(memory.Dc(), 0, 0, width, height, desktop.Dc(), screen_.left, screen_.top, SRCCOPY);
        }
        CreateArgs args;
        args.className = "OpalunePickCover";
        args.style = WS_POPUP;
        args.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED;
        args.left = screen_.left;
        args.top = screen_.top;
        args.width = width;
        args.height = height;
        CreateHandle(args);
        SetLayeredWindowAttributes(Handle(), 0, 1, LWA_ALPHA);
        ShowWindow(Handle(), SW_SHOW);
        SetForegroundWindow(Handle());
        SetFocus(Handle());
    }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32515))); // IDC_CROSS
            return TRUE;
        case WM_MOUSEMOVE:
            pick_.Moved(OnScreen(lParam));
            return 0;
        // The button's release ends the pick, so that no half of the click
        // reaches the window beneath (a right button's release there would
        // open its menu).
        case WM_LBUTTONDOWN: leftDown_ = true; return 0;
        case WM_LBUTTONUP:
            if (!leftDown_) return 0;
            pick_.Moved(OnScreen(lParam)); // the window where the button went up, moved to or not
            pick_.End(true);
            return 0;
        case WM_RBUTTONDOWN: return 0;
        case WM_RBUTTONUP: pick_.End(false); return 0;
        case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) pick_.End(false);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) pick_.End(false);
            return 0;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: Paint(); return 0;
        }
        return Window::HandleMessage(message, wParam, lParam);
    }

    POINT OnScreen(LPARAM at) const
    {
        return {screen_.left + static_cast<short>(LOWORD(at)), screen_.top + static_cast<short>(HIWORD(at))};
    }

    void Paint()
    {
        PaintScope paint(Handle());
        MemoryDc memory(paint.Dc());
        SelectScope selected(memory.Dc(), picture_.Get());
        BitBlt(paint.Dc(), 0, 0, screen_.right - screen_.left, screen_.bottom - screen_.top, memory.Dc(), 0, 0, SRCCOPY);
    }

    WindowPick& pick_;
    RECT screen_;
    GdiObject<HBITMAP> picture_;
    bool leftDown_ = false;
};

WindowPick::WindowPick() : ToolWindow("OpalunePick") {}

WindowPick::~WindowPick() = default;

void WindowPick::Start()
{
    if (cover_) return;
    under_ = nullptr;
    cover_ = std::make_unique<PickCover>(*this);
    POINT at{};
    GetCursorPos(&at);
    Moved(at);
}

bool WindowPick::Choosable(HWND window) const
{
    return window && IsOthersTopLevelWindow(window) && !cloaking_.Cloaked(window);
}

void WindowPick::Moved(POINT at)
{
    // The pick's own cover and frame are looked through; any other window
    // of the program's is seen where it is, and cannot be chosen.
    const auto pickOwn = [this](HWND window) { return window == cover_->Handle() || window == frame_.Handle(); };
    const HWND seen = SeenWindowAt(at, [](HWND) { return false; }, cloaking_, pickOwn);
    under_ = Choosable(seen) ? seen : nullptr;
    RECT rect{};
    if (!under_ || !GetWindowRect(under_, &rect)) {
        frame_.Hide();
        return;
    }
    frame_.Around(rect, DpiOfWindow(cover_->Handle()));
}

void WindowPick::End(bool choose)
{
    frame_.Hide();
    PostMessageW(Handle(), kEndMessage, choose, 0);
}

LRESULT WindowPick::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kEndMessage) return ToolWindow::HandleMessage(message, wParam, lParam);
    if (!cover_) return 0; // ended twice: the click, then the focus it lost
    cover_.reset();
    const HWND chosen = wParam && Choosable(under_) ? under_ : nullptr;
    under_ = nullptr;
    if (chosen && OnChosen) OnChosen(chosen);
    return 0;
}
