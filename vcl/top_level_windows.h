// The desktop's top-level windows, front to back, as the system lists them.
// The list is taken first and used after, so that nothing the program does
// with a window runs inside the system's enumeration callback, which no
// exception may cross.
#pragma once

#include <windows.h>

#include <vector>

std::vector<HWND> TopLevelWindows();
