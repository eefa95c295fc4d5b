// The stored design of the monitor window: the form and each component.
#pragma once

#include "monitor/tray_icon.h"
#include "vcl/form.h"
#include "vcl/image.h"
#include "vcl/timer.h"

namespace monitor_design {

inline constexpr FormDesign kForm{
    .className = "TOpaluneMonitor",
    .caption = "OpaluneMonitor",
    .clientWidth = 300,
    .clientHeight = 97,
    .borderIcons = biSystemMenu | biMinimize,
    .stayOnTop = false,
    .fontName = "MS Sans Serif",
    .fontHeight = -11,
};

// The interval holds only until FormCreate replaces it with UpdateTime from the settings.
inline constexpr TimerArgs kTimer1{.name = "Timer1", .interval = 10000, .enabled = true};

inline constexpr ImageArgs kImage1{
    .control = {.name = "Image1", .text = "", .left = 0, .top = 0, .width = 300, .height = 97},
    .pictureResource = "BANNER",
    .largePictureResource = "BANNER_2X",
    // The pale sky the banner's words stand on.
    .backdrop = {.top = RGB(0xf4, 0xfa, 0xff), .bottom = RGB(0xbf, 0xe0, 0xf7)},
};

// The window stays visible for this first interval; the handler then hides it and stops the timer,
// once the tray icon is there.
inline constexpr TimerArgs kTimer2{.name = "Timer2", .interval = 3000, .enabled = true};

inline constexpr TrayIconArgs kRxTrayIcon1{
    .name = "RxTrayIcon1",
    .hint = "Opalune (left - show, middle - close, right - hide)",
    .iconResource = "MAINICON",
};

} // namespace monitor_design
