// The top-level windows of one process: how the tests and the benchmarks
// find the windows of the opalune.exe they started.
#pragma once

#include <windows.h>

#include <functional>

// Each top-level window of the process with the class, visible or not, in
// the desktop's order, until `each` returns false.
inline void ForEachProcessWindow(DWORD processId, const char* className, const std::function<bool(HWND)>& each)
{
    struct Search {
        DWORD processId;
        const char* className;
        const std::function<bool(HWND)>& each;
    } search{processId, className, each};
    EnumWindows(
        [](HWND hwnd, LPARAM parameter) -> BOOL {
            auto* s = reinterpret_cast<Search*>(parameter);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            char cls[256] = {};
            GetClassNameA(hwnd, cls, sizeof cls);
            if (pid != s->processId || lstrcmpA(cls, s->className) != 0) return TRUE;
            return s->each(hwnd) ? TRUE : FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
}

// The first top-level window of the process with the class; null when none.
inline HWND FindProcessWindow(DWORD processId, const char* className)
{
    HWND found = nullptr;
    ForEachProcessWindow(processId, className, [&](HWND hwnd) {
        found = hwnd;
        return false;
    });
    return found;
}
