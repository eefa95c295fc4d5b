/*
 * Checks the text a grid of cells gives as a whole, and what stays when its row count shrinks.
 */
#include "grid/grid_cells.h"

#include <gtest/gtest.h>

namespace {

TEST(GridCells, AllTextIsTabsBetweenColumnsAndLineBreaksBetweenRows)
{
    // Empty cells still count: three columns give two tabs in each row, and no line break follows
    // the last row.
    GridCells cells(3, 2, 64, 24);
    cells.SetCell(0, 0, "a");
    cells.SetCell(2, 0, "c");
    cells.SetCell(1, 1, "e");
    EXPECT_EQ(cells.AllText(), "a\t\tc\r\n\te\t");
}

TEST(GridCells, RowsGoAtTheEndAndTheCurrentCellStaysAmongThem)
{
    GridCells cells(2, 4, 64, 24);
    cells.SetCell(1, 1, "kept");
    cells.SetCell(0, 3, "dropped");
    cells.col = 1;
    cells.row = 3;
    // The current row 3 is pulled back to 1, the last row left.
    cells.SetRowCount(2);
    EXPECT_EQ(cells.RowCount(), 2);
    EXPECT_EQ(cells.row, 1);
    EXPECT_EQ(cells.Cell(1, 1), "kept");
    cells.SetRowCount(4);
    EXPECT_EQ(cells.Cell(0, 3), "") << "a row that went comes back empty";
}

} // namespace
