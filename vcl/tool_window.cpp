#include "tool_window.h"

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
    for (HWND found = FindWindowExA(HWND_MESSAGE, nullptr, className, nullptr); found;
         found = FindWindowExA(HWND_MESSAGE, found, className, nullptr)) {
        if (GetWindowThreadProcessId(found, nullptr) == thread) return static_cast<ToolWindow*>(FromHandle(found));
    }
    return nullptr;
}
