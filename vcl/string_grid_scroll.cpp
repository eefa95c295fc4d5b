/*
 * Ties the grid's scroll bars and the mouse wheel to the layout's first visible column and row.
 * Bar requests and wheel turns become a new position, cut to the farthest one the client area
 * allows, and go to ScrollTo. In the other direction, UpdateScrollBars writes the layout's
 * position and extent into both bars.
 */
#include "string_grid_view.h"

#include <algorithm>

void TStringGrid::View::UpdateScrollBars()
{
    GridLayout& layout = grid_.layout_;
    // Showing one bar can take the room that makes the other one needed.
    for (int pass = 0; pass < 2; ++pass) {
        const SIZE client = ClientSize();
        layout.ScrollTo(std::min(layout.LeftCol(), layout.MaxLeftCol(client.cx)),
                        std::min(layout.TopRow(), layout.MaxTopRow(client.cy)));
        // The page size is chosen so that the bar ends at MaxTopRow: with 100 rows and a MaxTopRow
        // of 90 it is 10, and the farthest position is 99 - 10 + 1 = 90.
        SCROLLINFO v{sizeof v, SIF_RANGE | SIF_PAGE | SIF_POS, 0, layout.RowCount() - 1,
                     static_cast<UINT>(layout.RowCount() - layout.MaxTopRow(client.cy)), layout.TopRow(), 0};
        SetScrollInfo(Handle(), SB_VERT, &v, TRUE);
        SCROLLINFO h{sizeof h, SIF_RANGE | SIF_PAGE | SIF_POS, 0, layout.ColCount() - 1,
                     static_cast<UINT>(layout.ColCount() - layout.MaxLeftCol(client.cx)), layout.LeftCol(), 0};
        SetScrollInfo(Handle(), SB_HORZ, &h, TRUE);
    }
}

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
    // nTrackPos holds the full 32-bit position, where the scroll message itself carries only 16
    // bits.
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
    editor_->Commit();
    CellsChanged();
}

void TStringGrid::View::OnMouseWheel(short delta)
{
    // One notch of 120 gives 3 rows; a positive delta lowers the top row number.
    const int rows = delta / WHEEL_DELTA * 3;
    const SIZE client = ClientSize();
    GridLayout& layout = grid_.layout_;
    layout.ScrollTo(layout.LeftCol(), std::min(layout.TopRow() - rows, layout.MaxTopRow(client.cy)));
    editor_->Commit();
    CellsChanged();
}
