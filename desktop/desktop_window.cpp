#include "desktop_window.h"

#include "desktop/shell_windows.h"
#include "vcl/unicode.h"
#include "vcl/wide_text.h"
#include "vcl/window.h"

std::optional<WindowFacts> OthersWindowFacts(HWND window, ProcessNames* names)
{
    if (!IsTopLevel(window)) return std::nullopt;
    DWORD processId = 0;
    if (!GetWindowThreadProcessId(window, &processId) || processId == GetCurrentProcessId()) return std::nullopt;
    if (window == GetShellWindow()) return std::nullopt;
    wchar_t className[256] = {};
    const std::string windowClass = Narrow(std::wstring_view(className, static_cast<std::size_t>(GetClassNameW(window, className, 256))));
    if (IsShellClass(windowClass)) return std::nullopt;
    WindowFacts facts;
    facts.windowClass = FoldCase(windowClass);
    facts.title = FoldCase(WindowText(window));
    if (names) facts.exe = FoldCase(names->ExeOf(processId));
    return facts;
}
