#include "feedback_note.h"

#include "hotkeys/note_place.h"

#include "vcl/dpi.h"
#include "vcl/design_font.h"
#include "vcl/dpi_awareness.h"
#include "runtime/wide_text.h"

namespace {

constexpr UINT_PTR kHideTimer = 1;
constexpr int kPadding = 8;  // at the design's resolution
constexpr int kBelowTop = 12; // how far below the target's top edge

// A TrueType face, which draws as sharp at every size: the design's raster
// face is drawn at twice its size stretched, letters apart, where the
// system scales raster fonts.
Font NoteFont(unsigned dpi) { return DesignFont("MS Shell Dlg 2", ScaledForDpi(-16, dpi), FW_BOLD); }

} // namespace

FeedbackNote::FeedbackNote() : dpi_(SystemDpi()), font_(NoteFont(dpi_))
{
    CreateArgs args;
    args.className = "OpaluneFeedbackNote";
    args.style = WS_POPUP | WS_BORDER;
    args.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT;
    args.left = args.top = args.width = args.height = 0;
    args.background = GetSysColorBrush(COLOR_INFOBK);
    CreateHandle(args);
    // Layered and transparent to the mouse, so that clicks go to the window below.
    SetLayeredWindowAttributes(Handle(), 0, 255, LWA_ALPHA);
}

void FeedbackNote::Show(HWND target, const std::string& text)
{
    text_ = Widen(text);
    SetWindowTextW(Handle(), text_.c_str());
    colours_ = PlanSurfaceColours(session_.Read());
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(target, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // On the target's monitor first, so that the note takes that monitor's
    // resolution, which may not be the system's.
    SetWindowPos(Handle(), nullptr, work.left, work.top, 1, 1, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOREDRAW);
    if (const unsigned dpi = DpiOfWindow(Handle()); dpi != dpi_) {
        font_ = NoteFont(dpi);
        dpi_ = dpi;
    }
    RECT size{0, 0, 0, 0};
    {
        WindowDc dc(Handle());
        SelectScope selected(dc.Dc(), font_.Get());
        DrawTextW(dc.Dc(), text_.c_str(), -1, &size, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    }
    const int width = size.right + 2 * ScaledForDpi(kPadding, dpi_);
    const int height = size.bottom + ScaledForDpi(kPadding, dpi_);
    RECT at{};
    GetWindowRect(target, &at);
    const NoteBox note = NotePlace({at.left, at.top, at.right, at.bottom}, width, height, ScaledForDpi(kBelowTop, dpi_),
                                   {work.left, work.top, work.right, work.bottom});
    SetWindowPos(Handle(), HWND_TOPMOST, note.left, note.top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(Handle(), nullptr, TRUE);
    StartTimer(kHideTimer, NoteShownMs(text_.size()));
}

void FeedbackNote::Paint()
{
    PaintScope paint(Handle());
    RECT client{};
    GetClientRect(Handle(), &client);
    if (!colours_.system) {
        const GdiObject<HBRUSH> background(CreateSolidBrush(colours_.background));
        FillRect(paint.Dc(), &client, background.Get());
    }
    SelectScope selected(paint.Dc(), font_.Get());
    SetBkMode(paint.Dc(), TRANSPARENT);
    SetTextColor(paint.Dc(), colours_.system ? GetSysColor(COLOR_INFOTEXT) : colours_.text);
    DrawTextW(paint.Dc(), text_.c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT FeedbackNote::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_TIMER:
        if (wParam == kHideTimer) {
            KillTimer(Handle(), kHideTimer);
            ShowWindow(Handle(), SW_HIDE);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    }
    return Window::HandleMessage(message, wParam, lParam);
}
