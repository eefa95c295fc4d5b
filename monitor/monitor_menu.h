// The monitor's own menu, the same in its window's system menu and on a
// right click on its picture: "&Pause" (checked while paused), "&Windows it
// holds" (each window with what holds it, at most kMostHeldShown;
// choosing one brings it in front and opens its panel), "&Choose a
// window…" (a pick with the mouse, then the chosen window's panel), "&Edit monitor.ini", "Open the &finder", "&Start at sign-in"
// (checked while the Startup folder holds this monitor's shortcut), then
// "E&xit".
#pragma once

#include "vcl/popup_menu.h"
#include "text/callback.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

struct HeldWindow {
    HWND window;
    std::string holder; // "rule Chat", "[Windows] name", "keys"
};

struct MonitorMenuArgs {
    bool paused = false;
    std::vector<HeldWindow> held;
    bool startsAtSignIn = false;
    Callback<void()> pause;
    Callback<void()> chooseWindow;
    Callback<void(HWND)> openPanel;
    Callback<void()> editSettings;
    Callback<void()> openFinder;
    Callback<void()> toggleSignIn;
    Callback<void()> exit;
};

// A menu of thousands of items is no use to read, and the system's own
// commands share its numbers: the rest are counted in one greyed item.
inline constexpr std::size_t kMostHeldShown = 40;

std::vector<TMenuItem> MonitorMenuItems(const MonitorMenuArgs& args);

// "Chat (3) - rule Chat": the window's title, then what holds it.
std::string HeldWindowText(const std::string& title, const std::string& holder);

// Starts `opalune.exe find` of this program in `folder`; empty, or why not.
std::string StartFinder(const std::string& folder);
