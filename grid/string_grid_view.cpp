#include "string_grid_view.h"

#include <windowsx.h>

#include <algorithm>
#include "vcl/wide_text.h"

namespace {

// WM_GETTEXT's contract: as much as fits, zero-terminated; the count copied.
LRESULT CopyText(const std::wstring& text, wchar_t* buffer, WPARAM room)
{
    if (!buffer || room == 0) return 0;
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(room) - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(copied), buffer);
    buffer[copied] = L'\0';
    return static_cast<LRESULT>(copied);
}

} // namespace

HWND TStringGrid::View::Create(HWND parent, HMENU id)
{
    const ControlArgs& a = grid_.Args();
    CreateArgs args;
    args.className = "TStringGrid";
    args.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN;
    args.exStyle = WS_EX_CLIENTEDGE;
    args.left = a.left;
    args.top = a.top;
    args.width = a.width;
    args.height = a.height;
    args.parent = parent;
    args.id = id;
    args.background = GetSysColorBrush(COLOR_BTNFACE);
    args.classStyle = CS_DBLCLKS;
    CreateHandle(args);
    editor_ = std::make_unique<GridEditor>(
        Handle(), GridEditor::Events{[this](const std::string& text) {
                                         grid_.SetCells(grid_.col_, grid_.row_, text);
                                     },
                                     [this](WPARAM key) { OnKeyDown(key); }});
    UpdateScrollBars();
    return Handle();
}

// Many cells change at once in a search; the scroll bars and the picture are
// brought up to date once, at the next paint.
void TStringGrid::View::CellsChanged()
{
    if (!Handle() || stale_) return;
    stale_ = true;
    InvalidateRect(Handle(), nullptr, FALSE);
}

SIZE TStringGrid::View::ClientSize() const
{
    RECT client{};
    GetClientRect(Handle(), &client);
    return {client.right, client.bottom};
}

void TStringGrid::View::MoveTo(int col, int row)
{
    GridLayout& layout = grid_.layout_;
    col = std::clamp(col, 0, layout.ColCount() - 1);
    row = std::clamp(row, 0, layout.RowCount() - 1);
    grid_.col_ = col;
    grid_.row_ = row;
    const SIZE client = ClientSize();
    layout.ScrollIntoView(col, row, client.cx, client.cy);
    CellsChanged();
}

void TStringGrid::View::Tab(bool backwards)
{
    const int cols = grid_.layout_.ColCount();
    const int index = grid_.row_ * cols + grid_.col_ + (backwards ? -1 : 1);
    if (index < 0 || index >= cols * grid_.layout_.RowCount()) {
        // Past the first or the last cell, Tab leaves the grid.
        SendMessageW(GetParent(Handle()), WM_NEXTDLGCTL, backwards ? 1 : 0, FALSE);
        return;
    }
    MoveTo(index % cols, index / cols);
}

void TStringGrid::View::Edit(const std::string* replacement)
{
    if (!Has(goEditing)) return;
    const SIZE client = ClientSize();
    grid_.layout_.ScrollIntoView(grid_.col_, grid_.row_, client.cx, client.cy);
    CellsChanged();
    const RECT cell = ToRect(grid_.layout_.CellRect(grid_.col_, grid_.row_));
    editor_->Open(cell, replacement ? *replacement : grid_.Cells(grid_.col_, grid_.row_), font_, !replacement);
}

LRESULT TStringGrid::View::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: UpdateScrollBars(); return 0;
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        fallbackFont_ = Font(); // made again, at the new font's size
        if (lParam) InvalidateRect(Handle(), nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(Widen(grid_.AllCellsText()).size());
    case WM_GETTEXT: return CopyText(Widen(grid_.AllCellsText()), reinterpret_cast<wchar_t*>(lParam), wParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (Has(goTabs) ? DLGC_WANTTAB : 0);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(Handle(), nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam); return 0;
    case WM_LBUTTONUP: OnLButtonUp(); return 0;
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
        if (editor_) editor_->Notification(HIWORD(wParam));
        return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
}
