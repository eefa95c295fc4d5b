// The stored design of a window's panel: the form and each control, with
// positions and sizes in pixels at 96 DPI, and the tab order (the slider
// first). The caption is the chosen window's, set when the panel opens.
#pragma once

#include "vcl/controls.h"
#include "vcl/form.h"
#include "vcl/timer.h"

namespace panel_design {

inline constexpr FormDesign kForm{
    .className = "TOpalunePanel",
    .caption = "Opalune",
    .clientWidth = 330,
    .clientHeight = 178,
    .borderIcons = biSystemMenu,
    .stayOnTop = true,
    .fontName = "MS Sans Serif",
    .fontHeight = -11,
};

inline constexpr ControlArgs kTitleLine{.name = "TitleLine", .left = 8, .top = 8, .width = 314, .height = 14};
inline constexpr ControlArgs kProgramLine{.name = "ProgramLine", .left = 8, .top = 24, .width = 314, .height = 14};
inline constexpr ControlArgs kClassLine{.name = "ClassLine", .left = 8, .top = 40, .width = 314, .height = 14};

// The label stands just before the slider in tab order, so that its access
// key takes the focus to the slider.
inline constexpr ControlArgs kOpacityLabel{.name = "OpacityLabel", .text = "&Opacity", .left = 8, .top = 68, .width = 48, .height = 14, .tabOrder = 0};
inline constexpr TrackBarArgs kOpacity{
    .control = {.name = "Opacity", .left = 56, .top = 62, .width = 222, .height = 26, .tabOrder = 1},
    .min = 10,
    .max = 100,
    .lineSize = 1,
    .pageSize = 10,
};
inline constexpr ControlArgs kPercent{.name = "Percent", .text = "100 %", .left = 284, .top = 68, .width = 38, .height = 14};

inline constexpr ControlArgs kClickThrough{.name = "ClickThrough", .text = "Click-&through", .left = 8, .top = 96, .width = 110, .height = 18, .tabOrder = 2};
inline constexpr ControlArgs kOnTop{.name = "OnTop", .text = "On to&p", .left = 128, .top = 96, .width = 100, .height = 18, .tabOrder = 3};

inline constexpr ControlArgs kNormal{.name = "Normal", .text = "&Normal", .left = 8, .top = 124, .width = 72, .height = 25, .tabOrder = 4};
inline constexpr ControlArgs kRemember{.name = "Remember", .text = "&Remember", .left = 86, .top = 124, .width = 72, .height = 25, .tabOrder = 5};
inline constexpr ControlArgs kForget{.name = "Forget", .text = "&Forget", .left = 164, .top = 124, .width = 72, .height = 25, .tabOrder = 6};
inline constexpr ControlArgs kClose{.name = "Close", .text = "Close", .left = 250, .top = 124, .width = 72, .height = 25, .tabOrder = 7};

// The answer to the last thing asked: "Remembered", "Not changed: ...".
inline constexpr ControlArgs kNote{.name = "Note", .left = 8, .top = 156, .width = 314, .height = 14};

// How often the panel looks whether its window is still there.
inline constexpr TimerArgs kWatch{.name = "Watch", .interval = 250, .enabled = true};

} // namespace panel_design
