// Runs a program of the Unix side (xdotool, ImageMagick's import) from a
// test or a benchmark under Wine, and waits until it has ended. Wine gives
// no process handle to wait on for a Unix program (the wait fails at once,
// and its pipes read as closed at once), so the program runs in a shell
// that leaves a marker file when it is done, and the wait is for the file.
// `commandLine` is the program's Windows path (Z:\usr\bin\xdotool) and its
// arguments, with double quotes where an argument holds blanks.
#pragma once

#include <windows.h>

#include <string>

// False when the program could not be started or did not end in time.
inline bool RunUnixProgram(const std::string& commandLine, DWORD timeoutMs = 15000)
{
    std::string unix = commandLine;
    const std::size_t programEnd = unix.find(' ');
    for (std::size_t i = 0; i < unix.size() && i < programEnd; ++i)
        if (unix[i] == '\\') unix[i] = '/';
    if (unix.rfind("Z:", 0) == 0) unix.erase(0, 2);
    for (char& c : unix)
        if (c == '"') c = '\'';
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    const std::string marker =
        "/tmp/opalune-ran-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(now.QuadPart);
    std::string line = "Z:\\bin\\sh -c \"" + unix + "; : > " + marker + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // For a Unix program Wine gives no process handle and leaves the
    // thread's and the id's fields as it happened to have them: closing that
    // value would close whatever handle of this process has it (the registry
    // key COM keeps open for the whole process, once, and every COM call of
    // the test process failed from then on).
    if (process.hProcess) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    std::string markerPath = "Z:" + marker;
    for (char& c : markerPath)
        if (c == '/') c = '\\';
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (GetFileAttributesA(markerPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount64() > end) return false;
        Sleep(1);
    }
    DeleteFileA(markerPath.c_str());
    return true;
}
