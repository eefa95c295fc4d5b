/*
 * Reads facts about desktop windows and finds the one under a point. OthersWindowClass is the
 * common filter: it rejects windows the monitor must leave alone, and both the folded facts and
 * the exact names are built from what it returns. SeenWindowAt works separately, walking the
 * window stack from the top and falling back on the system's own hit test when the walk gives no
 * exact answer.
 */
#include "desktop_window.h"

#include "desktop/seen_window.h"
#include "desktop/shell_windows.h"
#include "text/text_case.h"
#include "text/unicode.h"
#include "runtime/wide_text.h"
#include "vcl/window.h"

#include <vector>

namespace {

// A Store app's top-level window is a frame of the system's frame host; the
// app's own process owns the core window inside it. That process is the
// window's program; a frame whose app has no core window (yet) is the host's.
DWORD ProgramProcess(HWND window, const std::string& windowClass, DWORD frameProcess)
{
    if (windowClass != kStoreFrameClass) return frameProcess;
    const std::wstring core = Widen(kStoreCoreClass);
    for (HWND child = FindWindowExW(window, nullptr, core.c_str(), nullptr); child;
         child = FindWindowExW(window, child, core.c_str(), nullptr)) {
        DWORD processId = 0;
        // A core window owned by the frame's own process says nothing about the app, so the search
        // goes on to the next one.
        if (GetWindowThreadProcessId(child, &processId) && processId != frameProcess) return processId;
    }
    return frameProcess;
}

struct OthersWindow {
    std::string windowClass;
    DWORD program;
    bool popup;
};

// The class of another application's top-level window that the monitor may
// change, with its program's process and whether it is a popup; nothing
// for any other window (the shell's too).
std::optional<OthersWindow> OthersWindowClass(HWND window)
{
    if (!IsTopLevel(window)) return std::nullopt;
    DWORD processId = 0;
    // The call gives 0 for a window that has gone meanwhile, which is then treated like one of
    // this process.
    if (!GetWindowThreadProcessId(window, &processId) || processId == GetCurrentProcessId()) return std::nullopt;
    if (window == GetShellWindow()) return std::nullopt;
    wchar_t className[256] = {};
    // The returned length bounds the view, so a failed call gives an empty class name.
    std::string windowClass = Narrow(std::wstring_view(className, static_cast<std::size_t>(GetClassNameW(window, className, 256))));
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    // The shell's core windows are known by their program.
    const std::string exe = windowClass == kStoreCoreClass ? ProcessNames().ExeOf(processId) : std::string();
    const WindowTraits traits{.windowClass = windowClass,
                        .exe = exe,
                        .caption = (style & WS_CAPTION) == WS_CAPTION,
                        .popup = (style & WS_POPUP) != 0,
                        .owned = GetWindow(window, GW_OWNER) != nullptr,
                        .noActivate = (exStyle & WS_EX_NOACTIVATE) != 0,
                        .toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0};
    if (IsShellWindow(traits)) return std::nullopt;
    // The popup flag and the program are worked out while windowClass still holds its text; the
    // return below moves it away.
    const bool popup = IsPopupWindow(traits);
    const DWORD program = ProgramProcess(window, windowClass, processId);
    return OthersWindow{std::move(windowClass), program, popup};
}

} // namespace

bool IsStoreCoreWindow(HWND window)
{
    wchar_t className[64] = {};
    return GetClassNameW(window, className, 64) && Narrow(className) == kStoreCoreClass;
}

std::optional<WindowFacts> OthersWindowFoldedFacts(HWND window, ProcessNames* names)
{
    const auto found = OthersWindowClass(window);
    if (!found) return std::nullopt;
    WindowFacts facts;
    facts.windowClass = FoldCase(found->windowClass);
    facts.title = FoldCase(WindowText(window));
    // Without names the exe stays empty.
    if (names) facts.exe = FoldCase(names->ExeOf(found->program));
    facts.popup = found->popup;
    return facts;
}

std::optional<WindowNames> OthersWindowExactNames(HWND window, ProcessNames& names)
{
    const auto found = OthersWindowClass(window);
    if (!found) return std::nullopt;
    return WindowNames{names.ExeOf(found->program), found->windowClass};
}

bool CoversItsMonitor(HWND window)
{
    RECT rect{};
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless cbSize is set beforehand.
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(window, &rect) || !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return false;
    const RECT& screen = monitor.rcMonitor;
    // rcMonitor is the whole screen, taskbar included. On a 1920x1080 screen at the origin, a
    // window from -8,-8 to 1928,1048 overhangs three sides but ends 32 short at the bottom, so it
    // does not cover.
    return rect.left <= screen.left && rect.top <= screen.top && rect.right >= screen.right && rect.bottom >= screen.bottom;
}

HWND SeenWindowAt(POINT at, const Callback<bool(HWND)>& reachable, const Cloaking& cloaking,
                  const Callback<bool(HWND)>& passOver)
{
    // Both styles are needed for clicks to fall through to other programs' windows, so the test
    // below compares against the full mask.
    constexpr LONG_PTR kLetsClicksThrough = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    // The two lists grow together, so an index into stack also names the handle in windows.
    std::vector<HWND> windows;
    std::vector<StackedWindow> stack;
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        RECT rect{};
        if (!IsWindowVisible(window) || IsIconic(window) || !GetWindowRect(window, &rect) || !PtInRect(&rect, at)) continue;
        // A window passed over enters neither list and cannot end the walk.
        if (passOver && passOver(window)) continue;
        const bool through = (GetWindowLongPtrW(window, GWL_EXSTYLE) & kLetsClicksThrough) == kLetsClicksThrough;
        windows.push_back(window);
        stack.push_back({.shown = true, .underPoint = true, .letsClicksThrough = through,
                         .reachable = through && reachable(window), .cloaked = cloaking.Cloaked(window)});
        // The walk ends at the first window that takes clicks and is drawn; a cloaked one hides
        // nothing, so the walk goes on beneath it.
        if (!through && !stack.back().cloaked) break; // nothing beneath it is seen
    }
    const auto seen = SeenWindow(stack);
    if (seen && seen->exact) return windows[seen->index];
    // WindowFromPoint may return a child control; GA_ROOT climbs to its top-level window.
    const HWND system = GetAncestor(WindowFromPoint(at), GA_ROOT);
    // For an inexact find the system's answer is preferred, unless it is null, cloaked or to be
    // passed over; then the walk's own find stands.
    if (seen && (!system || cloaking.Cloaked(system) || (passOver && passOver(system)))) return windows[seen->index];
    // Reached with a passed-over window only when the walk found nothing, so there is no other
    // window to offer.
    if (system && passOver && passOver(system)) return nullptr;
    return system;
}
