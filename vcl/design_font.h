// DesignFont: a design's font at the screen's resolution. A raster face
// such as "MS Sans Serif" has a few sizes only; where none of them is the
// height asked for, its text would stop growing with the resolution, so
// the system's scalable dialog face of that design ("MS Shell Dlg",
// Microsoft Sans Serif on Windows) draws it instead. At the design's own
// resolution the design's face is used as it is.
#pragma once

#include "runtime/handle.h"

#include <windows.h>

GdiObject<HFONT> DesignFont(const char* face, int height, int weight = FW_NORMAL);
