#include "window_facts.h"

#include "desktop/shell_windows.h"
#include "vcl/ansi_text.h"
#include "vcl/window.h"

namespace {

std::string ClassOf(HWND window)
{
    char name[256] = {};
    return std::string(name, static_cast<std::size_t>(GetClassNameA(window, name, sizeof name)));
}

} // namespace

bool IsOthersTopLevelWindow(HWND window)
{
    if (GetAncestor(window, GA_PARENT) != GetDesktopWindow()) return false;
    DWORD processId = 0;
    if (!GetWindowThreadProcessId(window, &processId) || processId == GetCurrentProcessId()) return false;
    return window != GetShellWindow() && !IsShellClass(ClassOf(window));
}

WindowFacts FactsOf(HWND window, ProcessNames* names)
{
    WindowFacts facts;
    facts.windowClass = AnsiLowerCase(ClassOf(window));
    facts.title = AnsiLowerCase(WindowText(window));
    if (names) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        facts.exe = AnsiLowerCase(names->ExeOf(processId));
    }
    return facts;
}
