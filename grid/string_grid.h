// TStringGrid: a grid of text cells addressed by column and row. Grid lines
// between all cells; columns and rows are sized by dragging a grid line;
// a cell is edited in place (typing, F2, a double click or a click on the
// current cell), where its text can be selected and copied; Ctrl+C copies
// the current cell; Tab moves between cells; scroll bars appear when the
// cells do not fit. The background is the form's colour. The grid's window
// text is its cells, a tab between columns and a line break after each row
// but the last, so that tools that read window texts see what it shows.
#pragma once

#include "vcl/controls.h"
#include "grid/grid_cells.h"
#include "grid/grid_options.h"

#include <memory>
#include <string>
#include <vector>

struct StringGridArgs {
    ControlArgs control;
    int colCount = 5;
    int rowCount = 5;
    int defaultColWidth = 64;
    int defaultRowHeight = 24;
    unsigned options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
};

class StringGridView;

class TStringGrid : public TControl {
public:
    TStringGrid(TForm& owner, const StringGridArgs& args);
    ~TStringGrid() override;

    int ColCount() const { return cells_.ColCount(); }
    int RowCount() const { return cells_.RowCount(); }
    void SetRowCount(int rows);

    const std::string& Cells(int col, int row) const { return cells_.Cell(col, row); }
    std::string AllCellsText() const { return cells_.AllText(); }
    void SetCells(int col, int row, std::string text);

protected:
    HWND CreateControl(HWND parent, HMENU id) override;
    void Scaled(unsigned dpi) override;

private:
    GridCells cells_;
    unsigned dpi_ = 96; // what the layout's sizes are for
    std::unique_ptr<StringGridView> view_;
};
