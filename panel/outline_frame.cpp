#include "outline_frame.h"

#include "vcl/dpi.h"
#include "vcl/gdi.h"

namespace {

constexpr int kWidthAt96 = 3;
// The system's highlight colour, which the user's theme keeps apart from
// what windows show.
constexpr int kColour = COLOR_HIGHLIGHT;

} // namespace

OutlineFrame::OutlineFrame()
{
    CreateArgs args;
    args.className = "OpaluneOutline";
    args.style = WS_POPUP;
    args.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT;
    args.left = args.top = args.width = args.height = 0;
    args.background = GetSysColorBrush(kColour);
    CreateHandle(args);
    // Layered to let clicks through; drawn whole.
    SetLayeredWindowAttributes(Handle(), 0, 255, LWA_ALPHA);
}

// The window is the frame's rectangle with its inside cut away, so that
// only the frame is drawn, and the window beneath shows through the hole.
void OutlineFrame::Around(const RECT& rect, unsigned dpi)
{
    if (EqualRect(&rect, &shown_) && IsWindowVisible(Handle())) return;
    shown_ = rect;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int edge = ScaledForDpi(kWidthAt96, dpi);
    GdiObject<HRGN> outer(CreateRectRgn(0, 0, width, height));
    const GdiObject<HRGN> inner(CreateRectRgn(edge, edge, width - edge, height - edge));
    CombineRgn(outer.Get(), outer.Get(), inner.Get(), RGN_DIFF);
    if (SetWindowRgn(Handle(), outer.Get(), FALSE)) outer.Release(); // the system's from here
    SetWindowPos(Handle(), HWND_TOPMOST, rect.left, rect.top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void OutlineFrame::Hide()
{
    ShowWindow(Handle(), SW_HIDE);
    shown_ = {};
}
