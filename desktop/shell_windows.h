// Which top-level windows of other programs are not theirs to change: the
// desktop's own (the shell) and an application's passing popups (menus,
// tooltips, drop-down lists). Rules, keys, the wheel and hover never change
// the shell's; a popup only a rule that names its class exactly, without
// "*" or "?", may change. The one-shot and the [Windows] names change
// whatever window their name finds. Portable, by what the window manager
// tells of a window, so that the table is tested natively.
#pragma once

#include <string_view>

struct WindowTraits {
    std::string_view windowClass = {};
    std::string_view exe = {}; // the program's file name, any case
    bool caption = false;    // WS_CAPTION
    bool popup = false;      // WS_POPUP
    bool owned = false;      // it has an owner window
    bool noActivate = false; // WS_EX_NOACTIVATE
    bool toolWindow = false; // WS_EX_TOOLWINDOW
};

// The shell's classes, by name; one of them (Store's core window) is the
// shell's only in the shell's own programs: IsShellWindow.
bool IsShellClass(std::string_view windowClass);
bool IsShellWindow(const WindowTraits& window);

// Menus, tooltips, drop-down lists, drop shadows, drag images, input-method
// windows, and any captionless popup owned by another window that takes no
// activation.
bool IsPopupWindow(const WindowTraits& window);

// The class of a Store app's own window, which the shell's programs use too.
inline constexpr const char* kStoreCoreClass = "Windows.UI.Core.CoreWindow";
