// What the rules and keys read of a desktop window, without sending the
// window anything.
#pragma once

#include "desktop/cloaking.h"
#include "desktop/process_names.h"
#include "desktop/shell_windows.h"
#include "desktop/window_facts.h"
#include "text/callback.h"

#include <windows.h>

#include <optional>
#include <string>

// Whether the window is a top-level window: a child of the desktop.
inline bool IsTopLevel(HWND window) { return window && GetAncestor(window, GA_PARENT) == GetDesktopWindow(); }

// The class of a Store app's frame; the app's own window inside it is of
// kStoreCoreClass (desktop/shell_windows.h).
inline constexpr const char* kStoreFrameClass = "ApplicationFrameWindow";
bool IsStoreCoreWindow(HWND window);

// The facts of another application's top-level window that the monitor may
// change (not one of this process, not the shell's; a popup's marked so),
// each read once:
// its class and title, and with `names` its program's file name: for a
// Store app's frame, the app's (its core window's process), not the frame
// host's. Nothing for any other window.
std::optional<WindowFacts> OthersWindowFoldedFacts(HWND window, ProcessNames* names);

// The same window's program file name and class as they are, not folded,
// as a rule written for it names them.
struct WindowNames {
    std::string exe; // empty when the program cannot be named
    std::string windowClass;
};
std::optional<WindowNames> OthersWindowExactNames(HWND window, ProcessNames& names);

// A window the keys and the wheel may change: another application's, not
// the shell's, not a popup.
inline bool IsOthersTopLevelWindow(HWND window)
{
    const auto facts = OthersWindowFoldedFacts(window, nullptr);
    return facts && !facts->popup;
}

// Whether the window covers the whole of the monitor it is on, as a video
// or a game in fullscreen does.
bool CoversItsMonitor(HWND window);

// The top-level window under the point as the user sees it
// (desktop/seen_window.h): a window that lets clicks through is seen there
// when `reachable` names it (the program made it so); a cloaked one never.
// The windows `passOver` names are looked through, as if they were not there.
HWND SeenWindowAt(POINT at, const Callback<bool(HWND)>& reachable, const Cloaking& cloaking,
                  const Callback<bool(HWND)>& passOver = {});
