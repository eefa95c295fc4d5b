/*
 * Joins the cells to the window that shows them: a change goes to cells_ first, and then the view,
 * which shares those cells, is told of it.
 */
#include "string_grid.h"

#include "grid/string_grid_view.h"

TStringGrid::TStringGrid(TForm& owner, const StringGridArgs& args)
    : TControl(owner, args.control),
      cells_(args.colCount, args.rowCount, args.defaultColWidth, args.defaultRowHeight),
      view_(std::make_unique<StringGridView>(cells_, Args(), args.options))
{
}

TStringGrid::~TStringGrid() = default;

HWND TStringGrid::CreateControl(HWND parent, HMENU id) { return view_->Create(parent, id); }

void TStringGrid::Scaled(unsigned dpi)
{
    // dpi_ still holds the resolution the sizes are for, so it is replaced only after the rescale.
    cells_.layout.Rescale(static_cast<int>(dpi), static_cast<int>(dpi_));
    dpi_ = dpi;
    view_->CellsChanged();
}

void TStringGrid::SetRowCount(int rows)
{
    cells_.SetRowCount(rows);
    view_->CellsChanged();
}

void TStringGrid::SetCells(int col, int row, std::string text)
{
    cells_.SetCell(col, row, std::move(text));
    view_->CellsChanged();
}
