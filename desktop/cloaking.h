// Cloaking: whether the system cloaks a window: it exists and counts as
// visible, but is drawn nowhere (a window of another virtual desktop, a
// suspended Store app). The desktop window manager's library is loaded at
// run time and kept while the object lives; where it is missing (Windows 7
// without composition, Wine) no window is cloaked.
#pragma once

#include "runtime/system_library.h"

#include <windows.h>

class Cloaking {
public:
    Cloaking();
    bool Cloaked(HWND window) const;

private:
    using GetAttribute = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
    SystemLibrary dwmapi_{L"dwmapi.dll"};
    GetAttribute getAttribute_;
};
