/*
 * Computes where cells lie and what a point hits from two lists of sizes, one for columns and one
 * for rows, so that the same helpers serve both directions. An item takes its size plus the width
 * of one grid line, and positions count from the first item shown. ScrollTo keeps the scroll
 * position inside the grid.
 */
#include "grid_layout.h"

#include <algorithm>

namespace {

using Sizes = std::vector<int>;
constexpr int kLine = GridLayout::kLineWidth;

int Size(const Sizes& sizes, int i) { return sizes[static_cast<std::size_t>(i)]; }
int Count(const Sizes& sizes) { return static_cast<int>(sizes.size()); }

// Where item `index` starts when item `first` is the first one shown.
int Offset(const Sizes& sizes, int first, int index)
{
    int offset = 0;
    for (int i = first; i < index; ++i) offset += Size(sizes, i) + kLine;
    return offset;
}

// The item under `pos`, its trailing grid line included; -1 past the end.
int IndexAt(const Sizes& sizes, int first, int pos)
{
    int end = 0;
    for (int i = first; i < Count(sizes); ++i) {
        end += Size(sizes, i) + kLine;
        if (pos < end) return i;
    }
    return -1;
}

// The item whose trailing grid line is within the sizing margin of `pos`.
int LineNear(const Sizes& sizes, int first, int pos)
{
    int line = 0;
    for (int i = first; i < Count(sizes); ++i) {
        line += Size(sizes, i);
        // After a first size of 179 the line lies at 179, so positions 177 to 181 take hold of it;
        // where margins overlap, the earlier line wins.
        if (pos >= line - GridLayout::kSizingMargin && pos <= line + GridLayout::kSizingMargin) return i;
        line += kLine;
    }
    return -1;
}

// The smallest first item that still shows everything up to the last one.
// An item is shown whole when its cell fits; its trailing line may be cut.
int LastFirst(const Sizes& sizes, int extent)
{
    // Counts back from the end: with ten items of 18 in an extent of 113, five take 19 each, the
    // sixth still fits as 95 + 18 = 113, and the result is 4.
    int used = 0;
    int first = Count(sizes);
    while (first > 0 && used + Size(sizes, first - 1) <= extent) used += Size(sizes, --first) + kLine;
    // A last item larger than the extent leaves first at the count, which is no item, so the last
    // one is taken.
    return std::min(first, Count(sizes) - 1);
}

// The first item closest to `current` that shows item `index` whole.
int FirstShowing(const Sizes& sizes, int current, int index, int extent)
{
    // An item before the current first one becomes the first itself. For a later one, first moves
    // up until the item's far edge fits, and stops at the item even when it alone is too large.
    int first = std::min(current, index);
    while (first < index && Offset(sizes, first, index + 1) - kLine > extent) ++first;
    return first;
}

} // namespace

GridLayout::GridLayout(int colCount, int rowCount, int defaultColWidth, int defaultRowHeight)
    : colWidths_(static_cast<std::size_t>(std::max(colCount, 1)), defaultColWidth),
      rowHeights_(static_cast<std::size_t>(std::max(rowCount, 1)), defaultRowHeight),
      defaultRowHeight_(defaultRowHeight)
{
}

void GridLayout::SetRowCount(int rows)
{
    rowHeights_.resize(static_cast<std::size_t>(std::max(rows, 1)), defaultRowHeight_);
    // Fewer rows can leave the top row past the end: with row 7 on top, shrinking to three rows
    // brings it to row 2.
    ScrollTo(leftCol_, topRow_);
}

void GridLayout::SetColWidth(int col, int width)
{
    colWidths_[static_cast<std::size_t>(col)] = std::max(width, kMinimumSize);
}

void GridLayout::SetRowHeight(int row, int height)
{
    rowHeights_[static_cast<std::size_t>(row)] = std::max(height, kMinimumSize);
}

void GridLayout::Rescale(int numerator, int denominator)
{
    if (numerator == denominator || denominator <= 0) return;
    auto scaled = [&](int size) {
        // Half the denominator is added to round to the nearest: 18 from 96 to 120 gives (2160 +
        // 48) / 96 = 23. The product is taken as long long so that it does not overflow an int.
        return std::max(static_cast<int>((static_cast<long long>(size) * numerator + denominator / 2) / denominator),
                        kMinimumSize);
    };
    for (int& width : colWidths_) width = scaled(width);
    for (int& height : rowHeights_) height = scaled(height);
    defaultRowHeight_ = scaled(defaultRowHeight_);
    ScrollTo(leftCol_, topRow_);
}

void GridLayout::ScrollTo(int leftCol, int topRow)
{
    leftCol_ = std::clamp(leftCol, 0, ColCount() - 1);
    topRow_ = std::clamp(topRow, 0, RowCount() - 1);
}

GridRect GridLayout::CellRect(int col, int row) const
{
    if (col < leftCol_ || row < topRow_) return {0, 0, 0, 0};
    const int left = Offset(colWidths_, leftCol_, col);
    const int top = Offset(rowHeights_, topRow_, row);
    return {left, top, left + ColWidth(col), top + RowHeight(row)};
}


GridHit GridLayout::HitTest(int x, int y) const
{
    if (x < 0 || y < 0) return {};
    const int col = IndexAt(colWidths_, leftCol_, x);
    const int row = IndexAt(rowHeights_, topRow_, y);
    // Lines are tried before cells, as their margins reach into the cells on both sides, and
    // column lines before row lines, so a crossing sizes the column.
    if (row >= 0) {
        if (const int line = LineNear(colWidths_, leftCol_, x); line >= 0) return {GridHit::Kind::ColumnLine, line, row};
    }
    if (col >= 0) {
        if (const int line = LineNear(rowHeights_, topRow_, y); line >= 0) return {GridHit::Kind::RowLine, col, line};
    }
    if (col < 0 || row < 0) return {};
    return {GridHit::Kind::Cell, col, row};
}

int GridLayout::MaxTopRow(int clientHeight) const { return LastFirst(rowHeights_, clientHeight); }
int GridLayout::MaxLeftCol(int clientWidth) const { return LastFirst(colWidths_, clientWidth); }

void GridLayout::ScrollIntoView(int col, int row, int clientWidth, int clientHeight)
{
    ScrollTo(FirstShowing(colWidths_, leftCol_, col, clientWidth), FirstShowing(rowHeights_, topRow_, row, clientHeight));
}
