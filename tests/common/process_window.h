// The top-level window of one process with a given class, visible or not:
// how the tests and the benchmarks find the windows of the opalune.exe
// they started.
#pragma once

#include <windows.h>

inline HWND FindProcessWindow(DWORD processId, const char* className)
{
    struct Search {
        DWORD processId;
        const char* className;
        HWND found;
    } search{processId, className, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM parameter) -> BOOL {
            auto* s = reinterpret_cast<Search*>(parameter);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            char cls[256] = {};
            GetClassNameA(hwnd, cls, sizeof cls);
            if (pid != s->processId || lstrcmpA(cls, s->className) != 0) return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
