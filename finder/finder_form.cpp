#include "finder_form.h"

#include "finder/finder_design.h"
#include "finder/finder_match.h"
#include "vcl/top_level_windows.h"
#include "text/text_case.h"
#include "text/unicode.h"
#include "runtime/wide_text.h"
#include "vcl/window.h"

TFinder* Finder = nullptr;

TFinder::TFinder(FormHost& application)
    : TForm(application, finder_design::kForm),
      Label1(*this, finder_design::kLabel1),
      Label3(*this, finder_design::kLabel3),
      Label4(*this, finder_design::kLabel4),
      StringGrid1(*this, finder_design::kStringGrid1),
      Button1(*this, finder_design::kButton1),
      Button3(*this, finder_design::kButton3),
      Edit1(*this, finder_design::kEdit1)
{
    Button1.OnClick = [this] { Button1Click(); };
    Button3.OnClick = [this] { Button3Click(); };
}

void TFinder::Button1Click()
{
    // Blanking the one row that is left matters: ListWindow takes an empty cell (0, 0) to mean
    // that no match is listed yet.
    StringGrid1.SetRowCount(1);
    StringGrid1.SetCells(0, 0, "");
    StringGrid1.SetCells(1, 0, "");
    foldedSearch_ = FoldCase(Edit1.Text());
    for (const HWND window : TopLevelWindows())
        if (!ListWindow(window)) break;
}

void TFinder::Button3Click() { Close(); }

// A window whose thread is gone has vanished during the search; the search
// ends there.
bool TFinder::ListWindow(HWND window)
{
    if (GetWindowThreadProcessId(window, nullptr) == 0) return false;
    // One unit more than the room is read, to tell where a cut would split
    // a surrogate pair.
    wchar_t wideClass[kClassNameRoom + 1] = {};
    wchar_t wideTitle[kTitleRoom + 1] = {};
    const int classLength = GetClassNameW(window, wideClass, kClassNameRoom + 1);
    const int titleLength = GetWindowTextW(window, wideTitle, kTitleRoom + 1);
    const std::string className = Narrow(WithinRoom(std::wstring_view(wideClass, static_cast<std::size_t>(classLength)), kClassNameRoom - 1));
    const std::string title = Narrow(WithinRoom(std::wstring_view(wideTitle, static_cast<std::size_t>(titleLength)), kTitleRoom - 1));
    if (!WindowMatches(FoldCase(className), FoldCase(title), foldedSearch_)) return true;
    // The first match goes into the blank row that is already there, a later one into a row added
    // at the end: with one filled row, RowCount is 1 and the next match lands in row 1.
    if (StringGrid1.Cells(0, 0).empty()) {
        StringGrid1.SetCells(0, 0, className);
        StringGrid1.SetCells(1, 0, title);
    } else {
        const int row = StringGrid1.RowCount();
        StringGrid1.SetRowCount(row + 1);
        StringGrid1.SetCells(0, row, className);
        StringGrid1.SetCells(1, row, title);
    }
    return true;
}
