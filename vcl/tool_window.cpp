#include "tool_window.h"
#include "runtime/wide_text.h"

ToolWindow::ToolWindow(const char* className)
{
    CreateArgs args;
    args.className = className;
    args.style = 0;
    args.left = args.top = args.width = args.height = 0;
    args.parent = HWND_MESSAGE;
    CreateHandle(args);
}

ToolWindow* ToolWindow::OfThisThread(const char* className)
{
    const DWORD thread = GetCurrentThreadId();
    const std::wstring name = Widen(className);
    for (HWND found = FindWindowExW(HWND_MESSAGE, nullptr, name.c_str(), nullptr); found;
         found = FindWindowExW(HWND_MESSAGE, found, name.c_str(), nullptr)) {
        // The cast relies on className being used for ToolWindow objects alone; the first match on
        // the thread is returned.
        if (GetWindowThreadProcessId(found, nullptr) == thread) return static_cast<ToolWindow*>(FromHandle(found));
    }
    return nullptr;
}
