/*
 * Keeps the scroll bars and the layout's first shown column and row in step, counting in whole
 * cells, not pixels. OnScroll and OnMouseWheel move the layout at once, commit the editor and call
 * CellsChanged. The bars themselves follow at the next paint, when OnPaint calls UpdateScrollBars.
 */
#include "string_grid_view.h"

#include <algorithm>

// Setting a scroll bar redraws it and may change the window's frame, which
// costs more than painting the cells: a bar is set only when it changes.
void StringGridView::SetScrollBar(int bar, int count, int page, int position)
{
    ScrollBarState& last = bar == SB_VERT ? vertical_ : horizontal_;
    const ScrollBarState now{count, page, position};
    if (now == last) return;
    last = now;
    // The thumb stops at count - page. With 100 rows and a last top row of 90, the page is 10, the
    // range 0 to 99 and the furthest position 90.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, count - 1, static_cast<UINT>(page), position, 0};
    SetScrollInfo(Handle(), bar, &info, TRUE);
}

void StringGridView::UpdateScrollBars()
{
    GridLayout& layout = grid_.layout;
    // Showing one bar can take the room that makes the other one needed.
    for (int pass = 0; pass < 2; ++pass) {
        // Read anew in each pass, as the bars set in the first may have changed it.
        const SIZE client = ClientSize();
        layout.ScrollTo(std::min(layout.LeftCol(), layout.MaxLeftCol(client.cx)),
                        std::min(layout.TopRow(), layout.MaxTopRow(client.cy)));
        SetScrollBar(SB_VERT, layout.RowCount(), layout.RowCount() - layout.MaxTopRow(client.cy), layout.TopRow());
        SetScrollBar(SB_HORZ, layout.ColCount(), layout.ColCount() - layout.MaxLeftCol(client.cx), layout.LeftCol());
    }
}

void StringGridView::OnScroll(int bar, WORD request)
{
    GridLayout& layout = grid_.layout;
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(Handle(), bar, &info);
    // Taken from the layout, not from the bar, which lags behind until the next paint.
    int position = bar == SB_VERT ? layout.TopRow() : layout.LeftCol();
    switch (request) {
    // The codes for left and right have the same values as those for up and down, so these cases
    // serve both bars.
    case SB_LINEUP: --position; break;
    case SB_LINEDOWN: ++position; break;
    case SB_PAGEUP: position -= std::max(1, static_cast<int>(info.nPage)); break;
    case SB_PAGEDOWN: position += std::max(1, static_cast<int>(info.nPage)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    // The last row or column; the limit below pulls it back to the last position that fills the
    // view.
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
    }
    const SIZE client = ClientSize();
    if (bar == SB_VERT)
        layout.ScrollTo(layout.LeftCol(), std::min(position, layout.MaxTopRow(client.cy)));
    else
        layout.ScrollTo(std::min(position, layout.MaxLeftCol(client.cx)), layout.TopRow());
    editor_->Commit();
    CellsChanged();
}

void StringGridView::OnMouseWheel(short delta)
{
    // Turning the wheel away from the user gives a positive delta and moves towards the top: 240
    // is two notches, so six rows up.
    const int rows = delta / WHEEL_DELTA * 3;
    const SIZE client = ClientSize();
    GridLayout& layout = grid_.layout;
    layout.ScrollTo(layout.LeftCol(), std::min(layout.TopRow() - rows, layout.MaxTopRow(client.cy)));
    editor_->Commit();
    CellsChanged();
}
