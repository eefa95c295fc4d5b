// GridCells: what a string grid holds, without a window manager: its
// geometry (GridLayout), the text of every cell and which cell is the
// current one. The grid control and its window share one.
#pragma once

#include "grid/grid_layout.h"

#include <string>
#include <vector>

class GridCells {
public:
    GridCells(int colCount, int rowCount, int defaultColWidth, int defaultRowHeight);

    int ColCount() const { return layout.ColCount(); }
    int RowCount() const { return layout.RowCount(); }
    // Rows come and go at the end; the current cell stays among them.
    void SetRowCount(int rows);

    const std::string& Cell(int atCol, int atRow) const;
    void SetCell(int atCol, int atRow, std::string text);
    // Every cell: a tab between columns, a line break after each row but the last.
    std::string AllText() const;

    GridLayout layout;
    int col = 0; // the current cell
    int row = 0;

private:
    std::size_t Index(int atCol, int atRow) const;

    std::vector<std::string> cells_; // row by row
};
