#include "string_grid_view.h"

#include "runtime/wide_text.h"

#include <windowsx.h>

#include <algorithm>

namespace {

// WM_GETTEXT's contract: as much as fits, zero-terminated; the count copied.
LRESULT CopyText(const std::wstring& text, wchar_t* buffer, WPARAM room)
{
    if (!buffer || room == 0) return 0;
    // One unit of the room is kept for the zero: a text of twelve units and a room of ten copy
    // nine and return 9.
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(room) - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(copied), buffer);
    buffer[copied] = L'\0';
    return static_cast<LRESULT>(copied);
}

} // namespace

HWND StringGridView::Create(HWND parent, HMENU id)
{
    const ControlArgs& a = args_;
    CreateArgs args;
    args.className = "TStringGrid";
    // WS_CLIPCHILDREN keeps the grid's painting from going over the open editor.
    args.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN;
    args.exStyle = WS_EX_CLIENTEDGE;
    args.left = a.left;
    args.top = a.top;
    args.width = a.width;
    args.height = a.height;
    args.parent = parent;
    args.id = id;
    args.background = GetSysColorBrush(COLOR_BTNFACE);
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK.
    args.classStyle = CS_DBLCLKS;
    CreateHandle(args);
    editor_ = std::make_unique<GridEditor>(
        Handle(), GridEditor::Events{[this](const std::string& text) {
                                         grid_.SetCell(grid_.col, grid_.row, text);
                                         CellsChanged();
                                     },
                                     [this](WPARAM key) { OnKeyDown(key); }});
    UpdateScrollBars();
    return Handle();
}

LRESULT StringGridView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, so that the system does not clear the cells before a
    // paint, which would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: UpdateScrollBars(); return 0;
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        fallbackFont_ = Font(); // made again, at the new font's size
        if (lParam) InvalidateRect(Handle(), nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    // Counts UTF-16 units, as WM_GETTEXT copies them, and not the bytes of the narrow text.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(Widen(grid_.AllText()).size());
    case WM_GETTEXT: return CopyText(Widen(grid_.AllText()), reinterpret_cast<wchar_t*>(lParam), wParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (Has(goTabs) ? DLGC_WANTTAB : 0);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(Handle(), nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    // The macros keep the sign: during a drag the captured pointer can be left of or above the
    // client area, with negative coordinates.
    case WM_MOUSEMOVE: OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam); return 0;
    case WM_LBUTTONUP: OnLButtonUp(); return 0;
    // Ends a drag also when another window takes the capture away.
    case WM_CAPTURECHANGED: sizing_ = {}; return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && OnSetCursor()) return TRUE;
        break;
    case WM_KEYDOWN: OnKeyDown(wParam); return 0;
    case WM_CHAR: OnChar(static_cast<wchar_t>(wParam)); return 0;
    case WM_VSCROLL: OnScroll(SB_VERT, LOWORD(wParam)); return 0;
    case WM_HSCROLL: OnScroll(SB_HORZ, LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL: OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_COMMAND:
        // The editor exists only once Create has got past CreateHandle, while messages can arrive
        // from then on.
        if (editor_) editor_->Notification(HIWORD(wParam));
        return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
}
