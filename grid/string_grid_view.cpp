// The string grid's window: the current cell's moves and its editing, and
// the picture marked out of date, which the other parts call.
#include "string_grid_view.h"

#include <algorithm>

// Many cells change at once in a search; the scroll bars and the picture are
// brought up to date once, at the next paint.
void StringGridView::CellsChanged()
{
    if (!Handle() || stale_) return;
    stale_ = true;
    InvalidateRect(Handle(), nullptr, FALSE);
}

SIZE StringGridView::ClientSize() const
{
    RECT client{};
    GetClientRect(Handle(), &client);
    return {client.right, client.bottom};
}

void StringGridView::MoveTo(int col, int row)
{
    GridLayout& layout = grid_.layout;
    col = std::clamp(col, 0, layout.ColCount() - 1);
    row = std::clamp(row, 0, layout.RowCount() - 1);
    grid_.col = col;
    grid_.row = row;
    const SIZE client = ClientSize();
    layout.ScrollIntoView(col, row, client.cx, client.cy);
    CellsChanged();
}

void StringGridView::Tab(bool backwards)
{
    const int cols = grid_.layout.ColCount();
    const int index = grid_.row * cols + grid_.col + (backwards ? -1 : 1);
    if (index < 0 || index >= cols * grid_.layout.RowCount()) {
        // Past the first or the last cell, Tab leaves the grid.
        SendMessageW(GetParent(Handle()), WM_NEXTDLGCTL, backwards ? 1 : 0, FALSE);
        return;
    }
    MoveTo(index % cols, index / cols);
}

void StringGridView::Edit(const std::string* replacement)
{
    if (!Has(goEditing)) return;
    const SIZE client = ClientSize();
    grid_.layout.ScrollIntoView(grid_.col, grid_.row, client.cx, client.cy);
    CellsChanged();
    const RECT cell = ToRect(grid_.layout.CellRect(grid_.col, grid_.row));
    editor_->Open(cell, replacement ? *replacement : grid_.Cell(grid_.col, grid_.row), font_, !replacement);
}
