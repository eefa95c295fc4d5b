/*
 * Shows a table of strings in a window of its own, keeping the texts in one row-by-row vector and
 * the sizes and scroll position in a GridLayout. Mouse, keyboard and scroll messages change the
 * layout or the current cell and then call CellsChanged, which marks the view stale; the next
 * paint brings the scroll bars up to date and draws the visible cells. Editing goes through a
 * GridEditor placed over the current cell, whose text comes back through SetCells. Create must run
 * before there is a window or an editor to work with.
 */
#include "string_grid.h"

#include "vcl/gdi.h"
#include "vcl/grid_editor.h"
#include "vcl/window.h"

#include <windowsx.h>

#include <algorithm>

namespace {

// Cells lie row after row: with 3 columns, column 1 of row 2 is 2 * 3 + 1 = 7. Column 0 of the row
// past the last gives the number of cells, which is how the vector is sized.
std::size_t CellIndex(int colCount, int col, int row)
{
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount) + static_cast<std::size_t>(col);
}

RECT ToRect(const GridRect& r) { return {r.left, r.top, r.right, r.bottom}; }

void CopyToClipboard(HWND owner, const std::string& text)
{
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (void* target = GlobalLock(memory)) {
            std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<char*>(target));
            GlobalUnlock(memory);
            // Once SetClipboardData succeeds the memory belongs to the system; only on failure is
            // it still ours to free.
            if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

// WM_GETTEXT's contract: as much as fits, zero-terminated; the count copied.
LRESULT CopyText(const std::string& text, char* buffer, WPARAM room)
{
    if (!buffer || room == 0) return 0;
    // One place is kept for the terminator: a 7-character text in a buffer of 5 gives 4 characters
    // and a zero, and returns 4.
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(room) - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(copied), buffer);
    buffer[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

} // namespace

// The grid's window: painting, mouse, keyboard and scrolling.
class TStringGrid::View : public Window {
public:
    explicit View(TStringGrid& grid) : grid_(grid) {}

    HWND Create(HWND parent, HMENU id);
    void CellsChanged();

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    void PaintCell(HDC dc, int col, int row, bool current);
    void OnLButtonDown(int x, int y);
    void OnLButtonDblClk(int x, int y);
    void OnMouseMove(int x, int y, WPARAM keys);
    void OnLButtonUp();
    bool OnSetCursor();
    void OnKeyDown(WPARAM key);
    void OnChar(char c);
    void OnScroll(int bar, WORD request);
    void OnMouseWheel(short delta);

    void MoveTo(int col, int row);
    void Tab(bool backwards);
    void Edit(const std::string* replacement);
    void UpdateScrollBars();
    SIZE ClientSize() const;
    bool Has(TGridOption option) const { return (grid_.gridArgs_.options & option) != 0; }

    TStringGrid& grid_;
    std::unique_ptr<GridEditor> editor_;
    HFONT font_ = nullptr;
    // The line being dragged; its kind is None when no drag is under way.
    GridHit sizing_;
    int sizingStart_ = 0;
    int sizingOrigin_ = 0;
    bool stale_ = false;
};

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
    // Made after the window, whose handle it needs. Its text goes to the cell that is current when
    // the event comes, not the one it was opened on, so an edit has to be committed before col_ or
    // row_ changes.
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

// Sets the range to 0 up to the count less one, and the page to the rows or columns that fit at
// the far end. With 100 rows and a MaxTopRow of 90 the page is 10, so the thumb stops at 99 - 10 +
// 1 = 90, the last top row allowed. When MaxTopRow is 0 the page covers the whole range and
// Windows hides the bar.
void TStringGrid::View::UpdateScrollBars()
{
    GridLayout& layout = grid_.layout_;
    // Showing one bar can take the room that makes the other one needed.
    for (int pass = 0; pass < 2; ++pass) {
        const SIZE client = ClientSize();
        layout.ScrollTo(std::min(layout.LeftCol(), layout.MaxLeftCol(client.cx)),
                        std::min(layout.TopRow(), layout.MaxTopRow(client.cy)));
        SCROLLINFO v{sizeof v, SIF_RANGE | SIF_PAGE | SIF_POS, 0, layout.RowCount() - 1,
                     static_cast<UINT>(layout.RowCount() - layout.MaxTopRow(client.cy)), layout.TopRow(), 0};
        SetScrollInfo(Handle(), SB_VERT, &v, TRUE);
        SCROLLINFO h{sizeof h, SIF_RANGE | SIF_PAGE | SIF_POS, 0, layout.ColCount() - 1,
                     static_cast<UINT>(layout.ColCount() - layout.MaxLeftCol(client.cx)), layout.LeftCol(), 0};
        SetScrollInfo(Handle(), SB_HORZ, &h, TRUE);
    }
}

void TStringGrid::View::PaintCell(HDC dc, int col, int row, bool current)
{
    const RECT cell = ToRect(grid_.layout_.CellRect(col, row));
    const bool highlighted = current && GetFocus() == Handle();
    FillRect(dc, &cell, GetSysColorBrush(highlighted ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text = cell;
    text.left += 2;
    const std::string& value = grid_.Cells(col, row);
    DrawTextA(dc, value.c_str(), static_cast<int>(value.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (highlighted) DrawFocusRect(dc, &cell);
}

void TStringGrid::View::OnPaint()
{
    // Done before BeginPaint, because this can scroll the layout and change the client area, and
    // the cells below are chosen by both.
    if (stale_) {
        stale_ = false;
        UpdateScrollBars();
    }
    PaintScope paint(Handle());
    const HDC dc = paint.Dc();
    const SIZE client = ClientSize();
    const GridLayout& layout = grid_.layout_;
    const RECT all{0, 0, client.cx, client.cy};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    SelectScope font(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    // Declared before the scope that selects it, so that on leaving the pen is deselected before
    // it is deleted.
    const Pen linePen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
    SelectScope pen(dc, linePen.Get());
    for (int row = layout.TopRow(); row < layout.RowCount(); ++row) {
        const GridRect first = layout.CellRect(layout.LeftCol(), row);
        if (first.top >= client.cy) break;
        for (int col = layout.LeftCol(); col < layout.ColCount(); ++col) {
            const GridRect cell = layout.CellRect(col, row);
            if (cell.left >= client.cx) break;
            PaintCell(dc, col, row, col == grid_.col_ && row == grid_.row_);
            if (Has(goVertLine)) {
                MoveToEx(dc, cell.right, cell.top, nullptr);
                // LineTo leaves out its end point; the extra pixel reaches the corner where the
                // vertical and horizontal lines meet.
                LineTo(dc, cell.right, cell.bottom + 1);
            }
            if (Has(goHorzLine)) {
                MoveToEx(dc, cell.left, cell.bottom, nullptr);
                LineTo(dc, cell.right + 1, cell.bottom);
            }
        }
    }
}

// Holds the new cell within the grid: from column 0, a request for column -1 stays at 0, so
// callers pass their sums unchecked. Needs at least one row and one column, or clamp's bounds
// would cross.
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

// Walks the cells in reading order by their index: with 4 columns, Tab from column 3 of row 0
// gives index 4, which is column 0 of row 1, and Shift+Tab from there gives 3 and goes back.
void TStringGrid::View::Tab(bool backwards)
{
    const int cols = grid_.layout_.ColCount();
    const int index = grid_.row_ * cols + grid_.col_ + (backwards ? -1 : 1);
    if (index < 0 || index >= cols * grid_.layout_.RowCount()) {
        // Past the first or the last cell, Tab leaves the grid.
        SendMessageA(GetParent(Handle()), WM_NEXTDLGCTL, backwards ? 1 : 0, FALSE);
        return;
    }
    MoveTo(index % cols, index / cols);
}

// Opens the editor on the current cell, with the cell's own text when `replacement` is null,
// otherwise with the text given, such as the character just typed.
void TStringGrid::View::Edit(const std::string* replacement)
{
    if (!Has(goEditing)) return;
    const SIZE client = ClientSize();
    // Scrolled before CellRect is asked, since scrolling moves the cell's rectangle.
    grid_.layout_.ScrollIntoView(grid_.col_, grid_.row_, client.cx, client.cy);
    CellsChanged();
    const RECT cell = ToRect(grid_.layout_.CellRect(grid_.col_, grid_.row_));
    editor_->Open(cell, replacement ? *replacement : grid_.Cells(grid_.col_, grid_.row_), font_, !replacement);
}

// A press on a line that may be sized starts a drag; a press on the current cell edits it; on
// another cell it only moves there, so a second press is needed to edit.
void TStringGrid::View::OnLButtonDown(int x, int y)
{
    SetFocus(Handle());
    const GridHit hit = grid_.layout_.HitTest(x, y);
    if ((hit.kind == GridHit::Kind::ColumnLine && Has(goColSizing)) ||
        (hit.kind == GridHit::Kind::RowLine && Has(goRowSizing))) {
        sizing_ = hit;
        const bool column = hit.kind == GridHit::Kind::ColumnLine;
        sizingStart_ = column ? x : y;
        sizingOrigin_ = column ? grid_.layout_.ColWidth(hit.col) : grid_.layout_.RowHeight(hit.row);
        SetCapture(Handle());
        return;
    }
    if (hit.kind != GridHit::Kind::Cell) return;
    if (hit.col == grid_.col_ && hit.row == grid_.row_)
        Edit(nullptr);
    else
        MoveTo(hit.col, hit.row);
}

void TStringGrid::View::OnLButtonDblClk(int x, int y)
{
    const GridHit hit = grid_.layout_.HitTest(x, y);
    if (hit.kind != GridHit::Kind::Cell) return;
    MoveTo(hit.col, hit.row);
    Edit(nullptr);
}

void TStringGrid::View::OnMouseMove(int x, int y, WPARAM keys)
{
    // A release that never arrived still ends the drag.
    if (sizing_.kind != GridHit::Kind::None && !(keys & MK_LBUTTON)) {
        OnLButtonUp();
        return;
    }
    // The size is reckoned from the start of the drag, not from the last move: a width of 64 taken
    // hold of at x = 100 and dragged to 130 becomes 64 + 130 - 100 = 94.
    if (sizing_.kind == GridHit::Kind::ColumnLine)
        grid_.layout_.SetColWidth(sizing_.col, sizingOrigin_ + x - sizingStart_);
    else if (sizing_.kind == GridHit::Kind::RowLine)
        grid_.layout_.SetRowHeight(sizing_.row, sizingOrigin_ + y - sizingStart_);
    else
        return;
    CellsChanged();
}

void TStringGrid::View::OnLButtonUp()
{
    if (sizing_.kind == GridHit::Kind::None) return;
    sizing_ = {};
    ReleaseCapture();
}

bool TStringGrid::View::OnSetCursor()
{
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(Handle(), &at);
    GridHit::Kind kind = sizing_.kind;
    if (kind == GridHit::Kind::None) kind = grid_.layout_.HitTest(at.x, at.y).kind;
    if (kind == GridHit::Kind::ColumnLine && Has(goColSizing)) {
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32644))); // IDC_SIZEWE
        return true;
    }
    if (kind == GridHit::Kind::RowLine && Has(goRowSizing)) {
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32645))); // IDC_SIZENS
        return true;
    }
    return false;
}

// Serves WM_KEYDOWN and the keys the editor passes on. The cases do no range checks, since MoveTo
// clamps: Page Up from row 4 with a page of 10 asks for row -6 and gets row 0.
void TStringGrid::View::OnKeyDown(WPARAM key)
{
    const bool shiftDown = GetKeyState(VK_SHIFT) < 0;
    const bool ctrlDown = GetKeyState(VK_CONTROL) < 0;
    const SIZE client = ClientSize();
    const int page = std::max(1, grid_.layout_.RowCount() - grid_.layout_.MaxTopRow(client.cy));
    switch (key) {
    case VK_LEFT: MoveTo(grid_.col_ - 1, grid_.row_); break;
    case VK_RIGHT: MoveTo(grid_.col_ + 1, grid_.row_); break;
    case VK_UP: MoveTo(grid_.col_, grid_.row_ - 1); break;
    case VK_DOWN: MoveTo(grid_.col_, grid_.row_ + 1); break;
    case VK_PRIOR: MoveTo(grid_.col_, grid_.row_ - page); break;
    case VK_NEXT: MoveTo(grid_.col_, grid_.row_ + page); break;
    case VK_HOME: MoveTo(0, ctrlDown ? 0 : grid_.row_); break;
    case VK_END: MoveTo(grid_.layout_.ColCount() - 1, ctrlDown ? grid_.layout_.RowCount() - 1 : grid_.row_); break;
    case VK_TAB:
        if (Has(goTabs)) Tab(shiftDown);
        break;
    case VK_F2: Edit(nullptr); break;
    case 'C':
    case VK_INSERT:
        if (ctrlDown) CopyToClipboard(Handle(), grid_.Cells(grid_.col_, grid_.row_));
        break;
    }
}

void TStringGrid::View::OnChar(char c)
{
    // Control characters such as Enter or Escape open no editor. The cast keeps characters above
    // 127 from counting as negative where char is signed.
    if (static_cast<unsigned char>(c) < ' ') return;
    const std::string typed(1, c);
    Edit(&typed);
}

// Positions count rows or columns, not pixels. Only the far end is limited here; a line up from 0
// hands -1 to ScrollTo.
void TStringGrid::View::OnScroll(int bar, WORD request)
{
    GridLayout& layout = grid_.layout_;
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(Handle(), bar, &info);
    int position = bar == SB_VERT ? layout.TopRow() : layout.LeftCol();
    switch (request) {
    case SB_LINEUP: --position; break;
    case SB_LINEDOWN: ++position; break;
    case SB_PAGEUP: position -= std::max(1, static_cast<int>(info.nPage)); break;
    case SB_PAGEDOWN: position += std::max(1, static_cast<int>(info.nPage)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
    }
    const SIZE client = ClientSize();
    if (bar == SB_VERT)
        layout.ScrollTo(layout.LeftCol(), std::min(position, layout.MaxTopRow(client.cy)));
    else
        layout.ScrollTo(std::min(position, layout.MaxLeftCol(client.cx)), layout.TopRow());
    // The editor was placed over the cell's rectangle from before the scroll, so the edit is
    // finished rather than left standing in the wrong place.
    editor_->Commit();
    CellsChanged();
}

void TStringGrid::View::OnMouseWheel(short delta)
{
    // One notch is 120 and scrolls three rows; a positive delta, the wheel turned away from the
    // user, lowers the top row.
    const int rows = delta / WHEEL_DELTA * 3;
    const SIZE client = ClientSize();
    GridLayout& layout = grid_.layout_;
    layout.ScrollTo(layout.LeftCol(), std::min(layout.TopRow() - rows, layout.MaxTopRow(client.cy)));
    editor_->Commit();
    CellsChanged();
}

LRESULT TStringGrid::View::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    // OnPaint fills the whole area itself, so erasing here would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: UpdateScrollBars(); return 0;
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(Handle(), nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(grid_.AllCellsText().size());
    case WM_GETTEXT: return CopyText(grid_.AllCellsText(), reinterpret_cast<char*>(lParam), wParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (Has(goTabs) ? DLGC_WANTTAB : 0);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(Handle(), nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam); return 0;
    case WM_LBUTTONUP: OnLButtonUp(); return 0;
    // Another window taking the capture ends the drag as well.
    case WM_CAPTURECHANGED: sizing_ = {}; return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && OnSetCursor()) return TRUE;
        break;
    case WM_KEYDOWN: OnKeyDown(wParam); return 0;
    case WM_CHAR: OnChar(static_cast<char>(wParam)); return 0;
    case WM_VSCROLL: OnScroll(SB_VERT, LOWORD(wParam)); return 0;
    case WM_HSCROLL: OnScroll(SB_HORZ, LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL: OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_COMMAND:
        // Still null while the GridEditor is being constructed, when notifications may already
        // come.
        if (editor_) editor_->Notification(HIWORD(wParam));
        return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

// The cells are counted from layout_, not from the arguments, so layout_ has to be initialised
// first; 3 columns and 5 rows give CellIndex(3, 0, 5) = 15 empty strings.
TStringGrid::TStringGrid(TForm& owner, const StringGridArgs& args)
    : TControl(owner, args.control),
      gridArgs_(args),
      layout_(args.colCount, args.rowCount, args.defaultColWidth, args.defaultRowHeight),
      cells_(CellIndex(layout_.ColCount(), 0, layout_.RowCount())),
      view_(std::make_unique<View>(*this))
{
}

TStringGrid::~TStringGrid() = default;

HWND TStringGrid::CreateControl(HWND parent, HMENU id) { return view_->Create(parent, id); }

// The count is read back from the layout so that the cells agree with it. The columns stay the
// same, so remaining rows keep their text and new ones start empty. The current row is pulled
// back: from row 9, a cut to 5 rows leaves row 4.
void TStringGrid::SetRowCount(int rows)
{
    layout_.SetRowCount(rows);
    cells_.resize(CellIndex(layout_.ColCount(), 0, layout_.RowCount()));
    row_ = std::min(row_, layout_.RowCount() - 1);
    view_->CellsChanged();
}

// Column and row must lie within the grid; the reference lasts until SetRowCount resizes the
// vector, and SetCells on the same cell changes the text behind it.
const std::string& TStringGrid::Cells(int col, int row) const
{
    return cells_[CellIndex(layout_.ColCount(), col, row)];
}

std::string TStringGrid::AllCellsText() const
{
    std::string text;
    for (int row = 0; row < RowCount(); ++row) {
        if (row > 0) text += "\r\n";
        for (int col = 0; col < ColCount(); ++col) {
            if (col > 0) text += '\t';
            text += Cells(col, row);
        }
    }
    return text;
}

void TStringGrid::SetCells(int col, int row, std::string text)
{
    cells_[CellIndex(layout_.ColCount(), col, row)] = std::move(text);
    view_->CellsChanged();
}
