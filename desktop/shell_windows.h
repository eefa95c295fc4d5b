// The desktop's own top-level windows, by class: the taskbars, the desktop
// behind the icons, and the notification area that Wine shows when there is
// no taskbar. Rules and keys never change them.
#pragma once

#include <array>
#include <string_view>

inline bool IsShellClass(std::string_view windowClass)
{
    constexpr std::array<std::string_view, 5> kShellClasses{"Shell_TrayWnd", "Shell_SecondaryTrayWnd", "Progman",
                                                            "WorkerW", "__winex11_standalone_tray"};
    for (const std::string_view shell : kShellClasses)
        if (windowClass == shell) return true;
    return false;
}
