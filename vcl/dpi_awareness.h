// The resolution windows are drawn at. The program declares itself aware of
// each monitor's resolution in its manifest (per monitor, with the older
// system-wide form for Windows 7 and 8), so it scales its windows itself:
// these ask the platform for the resolution of a window, or of the system
// when there is no window yet, through the newest call that it has.
#pragma once

#include <windows.h>

unsigned SystemDpi();
unsigned WindowDpi(HWND window);

// The window rectangle for a client rectangle at a resolution.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, unsigned dpi);
