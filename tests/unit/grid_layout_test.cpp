/*
 * Checks the arithmetic of a grid in pixels: where cells lie, what a point hits, and how sizing,
 * scrolling and a new resolution move things. Each column or row takes its size plus one pixel for
 * the line after it, so the finder's columns repeat every 180 pixels and its rows every 19. No
 * window is needed, since the client size is passed in as a number.
 */
#include "grid/grid_layout.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace {

using Kind = GridHit::Kind;

// The finder's grid: two columns of 179, rows of 18, one-pixel lines.
GridLayout FinderGrid(int rows) { return GridLayout(2, rows, 179, 18); }

TEST(GridLayout, CellsFollowEachOtherWithOnePixelLines)
{
    // Column 1 starts at 179 + 1 = 180 and row 2 at 2 * 19 = 38. Right and bottom are exclusive:
    // 180 + 179 = 359 is already the line's pixel.
    const GridLayout grid = FinderGrid(3);
    const GridRect second = grid.CellRect(1, 2);
    EXPECT_EQ(second.left, 180);
    EXPECT_EQ(second.right, 359);
    EXPECT_EQ(second.top, 38);
    EXPECT_EQ(second.bottom, 56);
}

// A point and the hit expected there; col and row are not compared when kind is None.
struct HitCase {
    int x, y;
    Kind kind;
    int col, row;
};

std::ostream& operator<<(std::ostream& out, const HitCase& c)
{
    // Indexed by the value of Kind, so the words must stand in the order of its enumerators.
    static constexpr const char* kinds[] = {"nothing", "cell", "column line", "row line"};
    // The sign is written as a word, since gtest allows only letters, digits and underscores in
    // the name of a case.
    out << "at " << (c.x < 0 ? "minus " : "") << std::abs(c.x) << " " << c.y << " " << kinds[static_cast<int>(c.kind)];
    if (c.kind != Kind::None) out << " " << c.col << " " << c.row;
    return out;
}

class GridHitTest : public testing::TestWithParam<HitCase> {};

TEST_P(GridHitTest, FindsCellsAndDraggableLines)
{
    const GridLayout grid = FinderGrid(3);
    const HitCase& c = GetParam();
    const GridHit hit = grid.HitTest(c.x, c.y);
    EXPECT_EQ(hit.kind, c.kind) << c.x << "," << c.y;
    if (c.kind != Kind::None) {
        EXPECT_EQ(hit.col, c.col);
        EXPECT_EQ(hit.row, c.row);
    }
}

// A line can be grabbed up to two pixels off: the first column line is at 179, so 177 and 181 hit
// it while 176 is still the cell. A line belongs to the column or row before it, which is the one
// a drag sizes. The last column's line, at 2 * 180 - 1 = 359, counts too.
INSTANTIATE_TEST_SUITE_P(Table, GridHitTest, testing::Values(
    HitCase{10, 5, Kind::Cell, 0, 0}, HitCase{200, 40, Kind::Cell, 1, 2},
    HitCase{179, 5, Kind::ColumnLine, 0, 0}, HitCase{177, 5, Kind::ColumnLine, 0, 0},
    HitCase{181, 5, Kind::ColumnLine, 0, 0}, HitCase{359, 30, Kind::ColumnLine, 1, 1},
    HitCase{50, 18, Kind::RowLine, 0, 0}, HitCase{250, 37, Kind::RowLine, 1, 1},
    HitCase{176, 9, Kind::Cell, 0, 0}, HitCase{400, 5, Kind::None, 0, 0},
    HitCase{50, 100, Kind::None, 0, 0}, HitCase{-1, 5, Kind::None, 0, 0}),
    CaseName());

TEST(GridLayout, SizingKeepsAMinimumAndMovesWhatFollows)
{
    GridLayout grid = FinderGrid(2);
    grid.SetColWidth(0, 60);
    EXPECT_EQ(grid.CellRect(1, 0).left, 61);
    grid.SetColWidth(0, -20);
    EXPECT_EQ(grid.ColWidth(0), GridLayout::kMinimumSize);
    grid.SetRowHeight(0, 40);
    EXPECT_EQ(grid.CellRect(0, 1).top, 41);
}

TEST(GridLayout, ScrollingShowsLaterRowsAndStaysInRange)
{
    GridLayout grid = FinderGrid(20);
    // 98 pixels hold five rows of 19, so the last top row that still fills the view is 20 - 5 =
    // 15.
    const int clientHeight = 5 * 19 + 3; // five whole rows
    EXPECT_EQ(grid.MaxTopRow(clientHeight), 15);
    // Row 9 becomes the last whole row shown, so the top is 9 - 5 + 1 = 5; a row above the view
    // becomes the top itself.
    grid.ScrollIntoView(0, 9, 360, clientHeight);
    EXPECT_EQ(grid.TopRow(), 5);
    EXPECT_EQ(grid.CellRect(0, 9).top, 4 * 19);
    EXPECT_EQ(grid.CellRect(0, 4).bottom, 0);
    grid.ScrollIntoView(0, 2, 360, clientHeight);
    EXPECT_EQ(grid.TopRow(), 2);
    EXPECT_EQ(grid.MaxLeftCol(359), 0); // both columns fit when only the last line is cut
    EXPECT_EQ(grid.MaxLeftCol(358), 1);
    // ScrollTo stops at the last row, 19, not at MaxTopRow; fewer rows then pull the top back, and
    // one row is the least a grid has.
    grid.ScrollTo(0, 99);
    EXPECT_EQ(grid.TopRow(), 19);
    grid.SetRowCount(1);
    EXPECT_EQ(grid.TopRow(), 0);
    EXPECT_EQ(grid.RowCount(), 1);
    grid.SetRowCount(0);
    EXPECT_EQ(grid.RowCount(), 1);
}

TEST(GridLayout, RescaledForAResolutionEveryLengthScalesAndNewRowsToo)
{
    GridLayout grid = FinderGrid(2);
    grid.SetColWidth(1, 100);
    // The new resolution comes first, then the old one. The height for rows added later scales as
    // well, or the third row would come in at 18.
    grid.Rescale(192, 96);
    EXPECT_EQ(grid.ColWidth(0), 358);
    EXPECT_EQ(grid.ColWidth(1), 200);
    EXPECT_EQ(grid.RowHeight(1), 36);
    grid.SetRowCount(3);
    EXPECT_EQ(grid.RowHeight(2), 36);
    grid.Rescale(144, 192);
    EXPECT_EQ(grid.ColWidth(0), 269); // 268.5
    EXPECT_EQ(grid.RowHeight(2), 27);
    // 27 / 1000 would round to nothing, so the minimum size holds here too.
    grid.Rescale(1, 1000);
    EXPECT_EQ(grid.RowHeight(0), GridLayout::kMinimumSize);
}

} // namespace
