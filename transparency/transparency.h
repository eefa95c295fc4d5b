// The operations on another application's top-level window: find it by title
// or class, mark it layered, set its opacity, apply an alpha, restore it.
// (What a holder changed is given back by GiveBacks.) Each change goes through a
// WindowChanger, so no caller waits on another application.
#pragma once

#include "looks/refusal.h"
#include "transparency/window_changer.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

// A top-level window whose title is `name`, failing that one of class `name`;
// null when there is none.
HWND FindTargetWindow(const std::string& name);

// Marks the window layered and sets its opacity to the low 8 bits of
// alpha, keeping a colour key its application gave it; or, for 256, makes
// it normal (NormalChange: a colour key of its own stays). A window that draws its own transparency is left
// as it is (DrawsItsOwnTransparency): the refusal says so. A null window is
// left alone. Never faded: the one-shot and the [Windows] names set the
// value at once. `done` hears how a change that was asked went.
std::optional<Refusal> ApplyAlpha(WindowChanger& changer, HWND window, std::int32_t alpha, WindowChanger::Done done = {});
std::optional<Refusal> RestoreWindow(WindowChanger& changer, HWND window, WindowChanger::Done done = {});

// Whether the window, which looks like `now`, draws its own transparency,
// as the look its record gives tells too.
bool DrawsItsOwnTransparency(HWND window, const WindowLook& now);
