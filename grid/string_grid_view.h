// The string grid's window, in parts that each fit on a screen: the window
// and its messages (string_grid_messages.cpp), which hand each message to
// painting (string_grid_paint.cpp), mouse and keyboard
// (string_grid_input.cpp) or scrolling (string_grid_scroll.cpp), which in
// turn move and edit the current cell (string_grid_view.cpp).
#pragma once

#include "vcl/gdi.h"
#include "grid/grid_cells.h"
#include "grid/grid_editor.h"
#include "grid/grid_options.h"
#include "vcl/controls.h"
#include "vcl/window.h"

#include <memory>
#include <string>

inline RECT ToRect(const GridRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The grid's window: painting, mouse, keyboard and scrolling, over the
// cells its control holds; `options` are TGridOption bits.
class StringGridView : public Window {
public:
    StringGridView(GridCells& grid, const ControlArgs& args, unsigned options)
        : grid_(grid), args_(args), options_(options)
    {
    }

    HWND Create(HWND parent, HMENU id);
    void CellsChanged();

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    void PaintCell(HDC dc, int col, int row, bool current);
    void OnLButtonDown(int x, int y);
    void OnLButtonDblClk(int x, int y);
    void OnMouseMove(int x, int y, WPARAM keys);
    void OnLButtonUp();
    bool OnSetCursor();
    void OnKeyDown(WPARAM key);
    void OnChar(wchar_t unit);
    HFONT FontFor(HDC dc, const std::wstring& text);
    void OnScroll(int bar, WORD request);
    void OnMouseWheel(short delta);

    void MoveTo(int col, int row);
    void Tab(bool backwards);
    void Edit(const std::string* replacement);
    void UpdateScrollBars();
    void SetScrollBar(int bar, int count, int page, int position);
    SIZE ClientSize() const;
    bool Has(TGridOption option) const { return (options_ & option) != 0; }

    GridCells& grid_;
    const ControlArgs& args_;
    const unsigned options_;
    std::unique_ptr<GridEditor> editor_;
    HFONT font_ = nullptr;
    Font fallbackFont_; // for text the grid's font cannot show
    GridHit sizing_;
    int sizingStart_ = 0;
    int sizingOrigin_ = 0;
    bool stale_ = false;
    wchar_t highSurrogate_ = L'\0'; // the first half of a character being typed
    struct ScrollBarState {
        int count = -1, page = -1, position = -1;
        bool operator==(const ScrollBarState&) const = default;
    };
    ScrollBarState vertical_;
    ScrollBarState horizontal_;
};
