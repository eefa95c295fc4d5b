#include "shell_windows.h"

#include "text/text_case.h"

#include <initializer_list>

namespace {

bool AnyOf(std::string_view text, std::initializer_list<std::string_view> names, bool anyCase = false)
{
    for (const std::string_view name : names)
        if (anyCase ? SameAsciiText(text, name) : text == name) return true;
    return false;
}

} // namespace

bool IsShellClass(std::string_view windowClass)
{
    // The taskbars, the desktop and its wallpaper layer, the notification
    // area's overflow (Windows 10's and 11's), Start's and Search's hosts,
    // Task view, the switcher's staging window, the taskbar's thumbnails,
    // and the notification area Wine shows without a taskbar.
    return AnyOf(windowClass, {"Shell_TrayWnd", "Shell_SecondaryTrayWnd", "Progman", "WorkerW", "NotifyIconOverflowWindow",
                               "TopLevelWindowForOverflowXamlIsland", "XamlExplorerHostIslandWindow", "MultitaskingViewFrame",
                               "ForegroundStaging", "TaskListThumbnailWnd", "__winex11_standalone_tray"});
}

bool IsShellWindow(const WindowTraits& window)
{
    if (IsShellClass(window.windowClass)) return true;
    // Start, Search, the action center, the touch keyboard and emoji panel,
    // the lock screen: top-level core windows of the shell's own programs.
    return window.windowClass == kStoreCoreClass &&
           AnyOf(window.exe, {"StartMenuExperienceHost.exe", "SearchHost.exe", "SearchApp.exe", "ShellExperienceHost.exe",
                              "TextInputHost.exe", "LockApp.exe"},
                 true);
}

bool IsPopupWindow(const WindowTraits& window)
{
    if (AnyOf(window.windowClass, {"#32768", "tooltips_class32", "ComboLBox", "SysShadow", "SysDragImage", "IME", "MSCTFIME UI"}))
        return true;
    return window.popup && !window.caption && window.owned && (window.noActivate || window.toolWindow);
}
