// The operations on another application's top-level window: find it by title
// or class, mark it layered, set its opacity, apply an alpha, restore it,
// and give back what a holder changed. Each change goes through a
// WindowChanger, so no caller waits on another application.
#pragma once

#include "transparency/found_looks.h"
#include "transparency/window_changer.h"

#include <windows.h>

#include <cstdint>
#include <string>

// A top-level window whose title is `name`, failing that one of class `name`;
// null when there is none.
HWND FindTargetWindow(const std::string& name);

void MarkLayered(WindowChanger& changer, HWND window);
void SetOpacity(WindowChanger& changer, HWND window, std::int32_t alpha);
void ApplyAlpha(WindowChanger& changer, HWND window, std::int32_t alpha);
void RestoreWindow(WindowChanger& changer, HWND window);

// The change that gives back what a holder let go of; the window's record
// goes once the change is made, unless another monitor still holds it.
void RequestGiveBack(WindowChanger& changer, FoundLooks& looks, HWND window, const WindowChange& change,
                     const GiveBack& back);
