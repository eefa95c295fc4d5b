#include "string_grid_view.h"

#include "vcl/gdi.h"
#include "runtime/wide_text.h"

#include <vector>

namespace {

// Whether the font selected into the DC has a glyph for every character;
// a raster font, which cannot tell, has not.
bool HasGlyphs(HDC dc, const std::wstring& text)
{
    std::vector<WORD> glyphs(text.size());
    if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
        GDI_ERROR)
        return false;
    for (const WORD glyph : glyphs)
        if (glyph == 0xFFFF) return false;
    return true;
}

} // namespace

// The grid's font, or where it lacks characters of a cell (a raster font
// has no Cyrillic, Greek or Chinese), the system's dialog face of the same
// size, behind which the system links its fonts for every script.
HFONT StringGridView::FontFor(HDC dc, const std::wstring& text)
{
    bool ascii = true;
    for (const wchar_t c : text) ascii = ascii && c < 0x80;
    // Null means the font already selected will do. ASCII text, the empty string included, skips
    // the glyph lookup.
    if (ascii || HasGlyphs(dc, text)) return nullptr;
    // Made at the first need, then kept for later cells; height and weight come from the grid's
    // font.
    if (!fallbackFont_.Get()) {
        LOGFONTW logFont{};
        GetObjectW(font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), sizeof logFont, &logFont);
        lstrcpynW(logFont.lfFaceName, L"MS Shell Dlg", LF_FACESIZE);
        logFont.lfOutPrecision = OUT_TT_PRECIS;
        fallbackFont_ = Font(CreateFontIndirectW(&logFont));
    }
    return fallbackFont_.Get();
}

void StringGridView::PaintCell(HDC dc, int col, int row, bool current)
{
    const RECT cell = ToRect(grid_.layout.CellRect(col, row));
    const bool highlighted = current && GetFocus() == Handle();
    FillRect(dc, &cell, GetSysColorBrush(highlighted ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text = cell;
    text.left += 2;
    const std::wstring value = Widen(grid_.Cell(col, row));
    const HFONT fallback = FontFor(dc, value);
    const SelectScope font(dc, fallback ? static_cast<HGDIOBJ>(fallback) : GetCurrentObject(dc, OBJ_FONT));
    DrawTextW(dc, value.c_str(), static_cast<int>(value.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // DrawFocusRect inverts pixels, so it needs a freshly filled cell: a second call on the same
    // rectangle would erase it.
    if (highlighted) DrawFocusRect(dc, &cell);
}

void StringGridView::OnPaint()
{
    if (stale_) {
        // Cleared before the update, because CellsChanged does nothing while it is set. The bars
        // come before the client size is read, since showing or hiding one changes that size.
        stale_ = false;
        UpdateScrollBars();
    }
    PaintScope paint(Handle());
    const HDC dc = paint.Dc();
    const SIZE client = ClientSize();
    const GridLayout& layout = grid_.layout;
    const RECT all{0, 0, client.cx, client.cy};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    SelectScope font(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    // Declared before the scope that selects it and so destroyed after it: a pen should not be
    // deleted while a DC holds it.
    const Pen linePen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
    SelectScope pen(dc, linePen.Get());
    for (int row = layout.TopRow(); row < layout.RowCount(); ++row) {
        const GridRect first = layout.CellRect(layout.LeftCol(), row);
        if (first.top >= client.cy) break;
        for (int col = layout.LeftCol(); col < layout.ColCount(); ++col) {
            const GridRect cell = layout.CellRect(col, row);
            if (cell.left >= client.cx) break;
            PaintCell(dc, col, row, col == grid_.col && row == grid_.row);
            if (Has(goVertLine)) {
                MoveToEx(dc, cell.right, cell.top, nullptr);
                // LineTo leaves out its end point: with a bottom of 20, going to 21 draws the
                // pixel at 20 too.
                LineTo(dc, cell.right, cell.bottom + 1);
            }
            if (Has(goHorzLine)) {
                MoveToEx(dc, cell.left, cell.bottom, nullptr);
                LineTo(dc, cell.right + 1, cell.bottom);
            }
        }
    }
}
