// The resolution windows are drawn at. The program declares itself aware of
// each monitor's resolution in its manifest (per monitor, with the older
// system-wide form for Windows 7 and 8), so it scales its windows itself:
// these ask the platform for the system's resolution, and lay a window out
// at a resolution, through the newest call that it has.
#pragma once

#include <windows.h>

unsigned SystemDpi();
// The resolution of the monitor a window of this program is on (it follows
// the window from monitor to monitor), or the system's where the platform
// does not tell.
unsigned DpiOfWindow(HWND window);

// The window rectangle for a client rectangle at a resolution.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, unsigned dpi);
