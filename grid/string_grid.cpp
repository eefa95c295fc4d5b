#include "string_grid.h"

#include "grid/string_grid_view.h"

namespace {

std::size_t CellIndex(int colCount, int col, int row)
{
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount) + static_cast<std::size_t>(col);
}

} // namespace

TStringGrid::TStringGrid(TForm& owner, const StringGridArgs& args)
    : TControl(owner, args.control),
      gridArgs_(args),
      layout_(args.colCount, args.rowCount, args.defaultColWidth, args.defaultRowHeight),
      cells_(CellIndex(layout_.ColCount(), 0, layout_.RowCount())),
      view_(std::make_unique<View>(*this))
{
}

TStringGrid::~TStringGrid() = default;

HWND TStringGrid::CreateControl(HWND parent, HMENU id) { return view_->Create(parent, id); }

void TStringGrid::Scaled(unsigned dpi)
{
    layout_.Rescale(static_cast<int>(dpi), static_cast<int>(dpi_));
    dpi_ = dpi;
    view_->CellsChanged();
}

void TStringGrid::SetRowCount(int rows)
{
    layout_.SetRowCount(rows);
    cells_.resize(CellIndex(layout_.ColCount(), 0, layout_.RowCount()));
    row_ = std::min(row_, layout_.RowCount() - 1);
    view_->CellsChanged();
}

const std::string& TStringGrid::Cells(int col, int row) const
{
    return cells_[CellIndex(layout_.ColCount(), col, row)];
}

std::string TStringGrid::AllCellsText() const
{
    std::string text;
    for (int row = 0; row < RowCount(); ++row) {
        if (row > 0) text += "\r\n";
        for (int col = 0; col < ColCount(); ++col) {
            if (col > 0) text += '\t';
            text += Cells(col, row);
        }
    }
    return text;
}

void TStringGrid::SetCells(int col, int row, std::string text)
{
    cells_[CellIndex(layout_.ColCount(), col, row)] = std::move(text);
    view_->CellsChanged();
}
