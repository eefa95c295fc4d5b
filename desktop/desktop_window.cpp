#include "desktop_window.h"

#include "desktop/shell_windows.h"
#include "vcl/unicode.h"
#include "vcl/wide_text.h"
#include "vcl/window.h"

namespace {

// The class of another application's top-level window that the monitor may
// change, with its process; nothing for any other window.
std::optional<std::pair<std::string, DWORD>> OthersWindowClass(HWND window)
{
    if (!IsTopLevel(window)) return std::nullopt;
    DWORD processId = 0;
    if (!GetWindowThreadProcessId(window, &processId) || processId == GetCurrentProcessId()) return std::nullopt;
    if (window == GetShellWindow()) return std::nullopt;
    wchar_t className[256] = {};
    std::string windowClass = Narrow(std::wstring_view(className, static_cast<std::size_t>(GetClassNameW(window, className, 256))));
    if (IsShellClass(windowClass)) return std::nullopt;
    return std::pair(std::move(windowClass), processId);
}

} // namespace

std::optional<WindowFacts> OthersWindowFacts(HWND window, ProcessNames* names)
{
    const auto found = OthersWindowClass(window);
    if (!found) return std::nullopt;
    WindowFacts facts;
    facts.windowClass = FoldCase(found->first);
    facts.title = FoldCase(WindowText(window));
    if (names) facts.exe = FoldCase(names->ExeOf(found->second));
    return facts;
}

std::optional<WindowNames> OthersWindowNames(HWND window, ProcessNames& names)
{
    const auto found = OthersWindowClass(window);
    if (!found) return std::nullopt;
    return WindowNames{names.ExeOf(found->second), found->first};
}
