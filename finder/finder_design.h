// The stored design of the window finder: the form and each control, with
// positions and sizes in pixels and the tab order (the grid first).
#pragma once

#include "vcl/controls.h"
#include "vcl/form.h"
#include "grid/string_grid.h"

namespace finder_design {

inline constexpr FormDesign kForm{
    .className = "TFinder",
    .caption = "Opalune - Window Finder",
    .clientWidth = 371,
    .clientHeight = 172,
    .borderIcons = biSystemMenu | biMinimize,
    .stayOnTop = true,
    .fontName = "MS Sans Serif",
    .fontHeight = -11,
};

inline constexpr ControlArgs kLabel1{.name = "Label1", .text = "Search String", .left = 8, .top = 13, .width = 64, .height = 13};
inline constexpr ControlArgs kLabel3{.name = "Label3", .text = "Window Class", .left = 13, .top = 39, .width = 67, .height = 13};
inline constexpr ControlArgs kLabel4{.name = "Label4", .text = "Window Caption", .left = 192, .top = 39, .width = 78, .height = 13};

inline constexpr StringGridArgs kStringGrid1{
    .control = {.name = "StringGrid1", .text = "", .left = 4, .top = 56, .width = 363, .height = 113, .tabOrder = 0},
    .colCount = 2,
    .rowCount = 1,
    .defaultColWidth = 179,
    .defaultRowHeight = 18,
    .options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSizing | goColSizing | goEditing | goTabs,
};

// Neither button is the default or the cancel button: a search starts only
// from the Search button.
inline constexpr ControlArgs kButton1{.name = "Button1", .text = "Search", .left = 201, .top = 6, .width = 54, .height = 25, .tabOrder = 1};
inline constexpr ControlArgs kButton3{.name = "Button3", .text = "Close", .left = 258, .top = 6, .width = 54, .height = 25, .tabOrder = 2};
inline constexpr ControlArgs kEdit1{.name = "Edit1", .text = "", .left = 77, .top = 8, .width = 121, .height = 21, .tabOrder = 3};

} // namespace finder_design
