// TFinder: the window finder. Search lists the class name and title of every
// top-level window in which the search text occurs, one window a row; the
// first row, alone and empty, says that nothing has been found. Close ends
// the program.
#pragma once

#include "vcl/controls.h"
#include "vcl/form.h"
#include "grid/string_grid.h"

class TFinder : public TForm {
public:
    explicit TFinder(FormHost& application);

    TLabel Label1;
    TLabel Label3;
    TLabel Label4;
    TStringGrid StringGrid1;
    TButton Button1;
    TButton Button3;
    TEdit Edit1;

    void Button1Click();
    void Button3Click();

private:
    bool ListWindow(HWND window);

    std::string foldedSearch_; // the search text of the search under way
};

extern TFinder* Finder;
