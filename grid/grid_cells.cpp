/*
 * Keeps the cell texts in one flat vector beside the layout, whose column and row counts decide
 * the vector's size and where a cell lies in it.
 */
#include "grid_cells.h"

#include <algorithm>

GridCells::GridCells(int colCount, int rowCount, int defaultColWidth, int defaultRowHeight)
    : layout(colCount, rowCount, defaultColWidth, defaultRowHeight), cells_(Index(0, layout.RowCount()))
{
}

std::size_t GridCells::Index(int atCol, int atRow) const
{
    // With two columns, column 1 of row 3 is item 3 * 2 + 1 = 7.
    return static_cast<std::size_t>(atRow) * static_cast<std::size_t>(ColCount()) + static_cast<std::size_t>(atCol);
}

void GridCells::SetRowCount(int rows)
{
    layout.SetRowCount(rows);
    // The size comes from the layout, which keeps at least one row even when asked for none.
    cells_.resize(Index(0, layout.RowCount()));
    row = std::min(row, layout.RowCount() - 1);
}

const std::string& GridCells::Cell(int atCol, int atRow) const { return cells_[Index(atCol, atRow)]; }

void GridCells::SetCell(int atCol, int atRow, std::string text) { cells_[Index(atCol, atRow)] = std::move(text); }

std::string GridCells::AllText() const
{
    std::string text;
    for (int r = 0; r < RowCount(); ++r) {
        if (r > 0) text += "\r\n";
        for (int c = 0; c < ColCount(); ++c) {
            if (c > 0) text += '\t';
            text += Cell(c, r);
        }
    }
    return text;
}
