// DarkMode: a form's menus, system menu and title bar follow the session's
// dark or light choice, and its change while the program runs
// (vcl/dark_mode_plan.h decides what is called). uxtheme and dwmapi are
// loaded at run time, and the registry is never read: the system's own
// calls say what the user chose.
#pragma once

#include "vcl/dark_mode_plan.h"
#include "runtime/system_library.h"

#include <windows.h>

class DarkMode {
public:
    // What the system is and has, now.
    DarkModeSystem Read() const;
    // The window's title bar and the program's menus as the session is now.
    void Apply(HWND window);

private:
    DarkModeMade made_;
    SystemLibrary uxtheme_{L"uxtheme.dll"};
    SystemLibrary dwmapi_{L"dwmapi.dll"};
};
