// The geometry of a string grid, without a window manager: column widths and
// row heights, the scroll position (first visible row and column), where each
// cell lies in the client area, and what a point hits: a cell, or a grid line
// that can be dragged to size the column or row before it.
#pragma once

#include <vector>

struct GridRect {
    int left, top, right, bottom;
};

struct GridHit {
    enum class Kind { None, Cell, ColumnLine, RowLine } kind = Kind::None;
    int col = -1;
    int row = -1;
};

class GridLayout {
public:
    GridLayout(int colCount, int rowCount, int defaultColWidth, int defaultRowHeight);

    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    int RowCount() const { return static_cast<int>(rowHeights_.size()); }
    void SetRowCount(int rows);

    int ColWidth(int col) const { return colWidths_[static_cast<std::size_t>(col)]; }
    int RowHeight(int row) const { return rowHeights_[static_cast<std::size_t>(row)]; }
    void SetColWidth(int col, int width);
    void SetRowHeight(int row, int height);
    // Every width and height, the default row height among them, times
    // numerator / denominator, rounded: the grid at another resolution.
    void Rescale(int numerator, int denominator);

    int TopRow() const { return topRow_; }
    int LeftCol() const { return leftCol_; }
    // Clamped to the rows and columns that exist.
    void ScrollTo(int leftCol, int topRow);

    // A cell's rectangle in client coordinates, without its grid lines; empty
    // for a cell scrolled out at the top or left.
    GridRect CellRect(int col, int row) const;

    GridHit HitTest(int x, int y) const;

    // The scroll position that brings the cell fully into a client area of
    // the given size, moving as little as possible.
    void ScrollIntoView(int col, int row, int clientWidth, int clientHeight);
    // The last scroll positions that still fill the client area.
    int MaxTopRow(int clientHeight) const;
    int MaxLeftCol(int clientWidth) const;

    static constexpr int kLineWidth = 1;
    static constexpr int kSizingMargin = 2;
    static constexpr int kMinimumSize = 1;

private:
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int defaultRowHeight_;
    int topRow_ = 0;
    int leftCol_ = 0;
};
