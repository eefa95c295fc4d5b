// What the rules and keys need to know of a desktop window, read without
// sending the window anything.
#pragma once

#include "desktop/process_names.h"
#include "rules/rule_set.h"

#include <windows.h>

// Whether the window is another application's top-level window that the
// monitor may change: not one of this process, not the desktop's own.
bool IsOthersTopLevelWindow(HWND window);

// Its class, title and, with `names`, its program's file name, lower-cased
// by the locale's mapping.
WindowFacts FactsOf(HWND window, ProcessNames* names);
