// The operations on another application's top-level window: find it by title
// or class, mark it layered, set its opacity, apply an alpha, restore it.
// No result is examined and nothing is reported. A window whose thread does
// not answer within a short time is left as it is, so that no caller waits
// on another application.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// A top-level window whose title is `name`, failing that one of class `name`;
// null when there is none.
HWND FindTargetWindow(const std::string& name);

void MarkLayered(HWND window);
void SetOpacity(HWND window, std::int32_t alpha);
void ApplyAlpha(HWND window, std::int32_t alpha);
void RestoreWindow(HWND window);
