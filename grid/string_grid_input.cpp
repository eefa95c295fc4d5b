#include "string_grid_view.h"

#include "runtime/wide_text.h"

#include <algorithm>
#include <utility>

namespace {

void CopyToClipboard(HWND owner, const std::string& text)
{
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    const std::wstring wide = Widen(text);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t))) {
        if (void* target = GlobalLock(memory)) {
            std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, static_cast<wchar_t*>(target));
            GlobalUnlock(memory);
            // Once SetClipboardData succeeds the system owns the memory; it is freed here only
            // when the call fails.
            if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

} // namespace

void StringGridView::OnLButtonDown(int x, int y)
{
    // Taking the focus first makes an open editor commit its text while its own cell is still the
    // current one; after MoveTo the text would land in the clicked cell.
    SetFocus(Handle());
    const GridHit hit = grid_.layout.HitTest(x, y);
    if ((hit.kind == GridHit::Kind::ColumnLine && Has(goColSizing)) ||
        (hit.kind == GridHit::Kind::RowLine && Has(goRowSizing))) {
        sizing_ = hit;
        const bool column = hit.kind == GridHit::Kind::ColumnLine;
        // The drag sets the size from these two values and not step by step: a column 179 wide,
        // grabbed at x 180 and dragged to 200, becomes 179 + 200 - 180 = 199 wide.
        sizingStart_ = column ? x : y;
        sizingOrigin_ = column ? grid_.layout.ColWidth(hit.col) : grid_.layout.RowHeight(hit.row);
        SetCapture(Handle());
        return;
    }
    if (hit.kind != GridHit::Kind::Cell) return;
    if (hit.col == grid_.col && hit.row == grid_.row)
        Edit(nullptr);
    else
        MoveTo(hit.col, hit.row);
}

void StringGridView::OnLButtonDblClk(int x, int y)
{
    const GridHit hit = grid_.layout.HitTest(x, y);
    if (hit.kind != GridHit::Kind::Cell) return;
    MoveTo(hit.col, hit.row);
    Edit(nullptr);
}

void StringGridView::OnMouseMove(int x, int y, WPARAM keys)
{
    // A release that never arrived still ends the drag.
    if (sizing_.kind != GridHit::Kind::None && !(keys & MK_LBUTTON)) {
        OnLButtonUp();
        return;
    }
    if (sizing_.kind == GridHit::Kind::ColumnLine)
        grid_.layout.SetColWidth(sizing_.col, sizingOrigin_ + x - sizingStart_);
    else if (sizing_.kind == GridHit::Kind::RowLine)
        grid_.layout.SetRowHeight(sizing_.row, sizingOrigin_ + y - sizingStart_);
    else
        return;
    CellsChanged();
}

void StringGridView::OnLButtonUp()
{
    if (sizing_.kind == GridHit::Kind::None) return;
    sizing_ = {};
    ReleaseCapture();
}

bool StringGridView::OnSetCursor()
{
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(Handle(), &at);
    GridHit::Kind kind = sizing_.kind;
    if (kind == GridHit::Kind::None) kind = grid_.layout.HitTest(at.x, at.y).kind;
    if (kind == GridHit::Kind::ColumnLine && Has(goColSizing)) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32644))); // IDC_SIZEWE
        return true;
    }
    if (kind == GridHit::Kind::RowLine && Has(goRowSizing)) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32645))); // IDC_SIZENS
        return true;
    }
    return false;
}

void StringGridView::OnKeyDown(WPARAM key)
{
    const bool shiftDown = GetKeyState(VK_SHIFT) < 0;
    const bool ctrlDown = GetKeyState(VK_CONTROL) < 0;
    const SIZE client = ClientSize();
    // The rows that fit whole at the end of the grid: with ten rows of 18 in a client height of
    // 113, the last top row is 4, so a page is 6 rows.
    const int page = std::max(1, grid_.layout.RowCount() - grid_.layout.MaxTopRow(client.cy));
    switch (key) {
    // The cell asked for may lie outside the grid, such as column -1; it goes to MoveTo as it is.
    case VK_LEFT: MoveTo(grid_.col - 1, grid_.row); break;
    case VK_RIGHT: MoveTo(grid_.col + 1, grid_.row); break;
    case VK_UP: MoveTo(grid_.col, grid_.row - 1); break;
    case VK_DOWN: MoveTo(grid_.col, grid_.row + 1); break;
    case VK_PRIOR: MoveTo(grid_.col, grid_.row - page); break;
    case VK_NEXT: MoveTo(grid_.col, grid_.row + page); break;
    case VK_HOME: MoveTo(0, ctrlDown ? 0 : grid_.row); break;
    case VK_END: MoveTo(grid_.layout.ColCount() - 1, ctrlDown ? grid_.layout.RowCount() - 1 : grid_.row); break;
    case VK_TAB:
        if (Has(goTabs)) Tab(shiftDown);
        break;
    case VK_F2: Edit(nullptr); break;
    case 'C':
    case VK_INSERT:
        if (ctrlDown) CopyToClipboard(Handle(), grid_.Cell(grid_.col, grid_.row));
        break;
    }
}

// A character outside the basic plane comes as two messages, one for each
// half of its surrogate pair.
void StringGridView::OnChar(wchar_t unit)
{
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        highSurrogate_ = unit;
        return;
    }
    std::wstring typed(1, unit);
    // The kept first half is joined to the second and cleared: D83D followed by DE00 is typed as
    // one character.
    if (unit >= 0xDC00 && unit <= 0xDFFF) typed.insert(typed.begin(), std::exchange(highSurrogate_, L'\0'));
    // Control characters, such as the 8 of Backspace or the 3 of Ctrl+C, do not open the editor.
    if (unit < L' ') return;
    const std::string text = Narrow(typed);
    Edit(&text);
}
