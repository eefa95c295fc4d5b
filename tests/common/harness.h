// Runs opalune.exe, or a helper program, as its users do, with an exact command line and working
// directory, and reads back what it shows: message boxes (caption, text,
// icon), which are dismissed after reading, and its top-level windows.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct MessageBoxInfo {
    std::string caption;
    std::string text;
    bool errorIcon = false;
    bool anyIcon = false;
};

// A window's text as the window itself gives it (WM_GETTEXT), as a control
// of another process does: up to 4095 characters.
std::string AskedText(HWND hwnd);
// Handles the messages waiting now for this thread's windows, as a program
// does between its work.
void PumpMessages();
// The opacity a window's layered attributes set, as read back; -1 when
// they set none.
int OpacityOf(HWND window);

// The directory of the test program, where opalune.exe and the helpers lie.
std::string BinDirectory();
std::string OpalunePath();
// The command line a user's shell passes: the quoted program path, a space,
// then the argument text.
std::string CommandLineOf(const std::string& program, const std::string& argumentText);
std::string OpaluneCommandLine(const std::string& argumentText);

class OpaluneProcess {
public:
    // `program` is opalune.exe unless the test runs another program of its own.
    explicit OpaluneProcess(const std::string& commandLine, const std::string& directory = "",
                            const std::string& program = OpalunePath());
    OpaluneProcess(const OpaluneProcess&) = delete;
    OpaluneProcess& operator=(const OpaluneProcess&) = delete;
    // Ends the process if it still runs.
    ~OpaluneProcess();

    bool Started() const { return process_ != nullptr; }
    DWORD Id() const { return id_; }
    HANDLE Handle() const { return process_; }

    // A top-level window of this process with the class, visible or not.
    HWND FindWindowOfClass(const char* className) const;
    HWND WaitForWindow(const char* className, DWORD timeoutMs = 10000) const;
    // The next message box of this process, read and dismissed with OK.
    std::optional<MessageBoxInfo> WaitForMessageBox(DWORD timeoutMs = 10000) const;

    // How many message boxes of this process are on the screen.
    int VisibleBoxes() const;
    // What the message boxes on the screen say, left open.
    std::vector<std::string> VisibleBoxTexts() const;
    // The same, one box a line: empty when no box is open.
    std::string VisibleBoxesSay() const;
    // Ends the process at once, as End task or a crash does: nothing is given back.
    void Kill() const;
    // The kernel handles the process holds open (KernelHandlesOf).
    DWORD HandleCount() const;

    bool WaitForExit(DWORD timeoutMs) const;
    bool Running() const { return !WaitForExit(0); }
    DWORD ExitCode() const;

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
    mutable HWND dismissed_ = nullptr; // a box may stay a moment after its OK
};

struct OneShotResult {
    bool ended = false;
    DWORD exitCode = 0;
    DWORD elapsedMs = 0;
    std::vector<MessageBoxInfo> boxes;
};

// The kernel handles a process holds open, from the system's list of every
// process's handles.
DWORD KernelHandlesOf(DWORD processId);

// Runs until the process ends, reading and dismissing every box it shows.
OneShotResult RunOneShot(const std::string& commandLine, DWORD timeoutMs = 15000);

// Waits until `done` holds, looking every `pollMs`; false when the time ran out.
template <class Condition>
bool WaitUntil(Condition done, DWORD timeoutMs = 10000, DWORD pollMs = 20)
{
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() > end) return false;
        Sleep(pollMs);
    }
    return true;
}
