/*
 * Starts a program with an exact command line, watches it from outside and reads back what it
 * shows, mostly by polling through WaitUntil. A message box is found by its window class, read by
 * ReadAndDismiss and then answered with OK. Because a box can outlive its OK for a moment,
 * WaitForMessageBox and RunOneShot each remember the last handle they dismissed and pass over it.
 * OpaluneProcess owns the process handle and, when destroyed, ends a process that still runs;
 * RunOneShot relies on that when its time runs out.
 */
#include "harness.h"

#include "tests/common/process_window.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kMessageBoxIconId = 1088;

// How many of the icon control's pixels on screen differ from the system
// icon drawn on the same background. Icon handles cannot be compared across
// processes, so the test compares what the user sees.
int PixelsDifferingFrom(HWND iconControl, LPCSTR systemIcon)
{
    constexpr int size = 32;
    RECT at{};
    GetWindowRect(iconControl, &at);
    const HDC screen = GetDC(nullptr);
    const HDC shown = CreateCompatibleDC(screen);
    const HDC drawn = CreateCompatibleDC(screen);
    // Made compatible with the screen's context, not the memory ones: a new memory context holds a
    // monochrome bitmap, and a bitmap made from it would lose the colours to be compared.
    const HBITMAP shownBits = CreateCompatibleBitmap(screen, size, size);
    const HBITMAP drawnBits = CreateCompatibleBitmap(screen, size, size);
    const HGDIOBJ oldShown = SelectObject(shown, shownBits);
    const HGDIOBJ oldDrawn = SelectObject(drawn, drawnBits);
    BitBlt(shown, 0, 0, size, size, screen, at.left, at.top, SRCCOPY);
    // The top left pixel stands for the box's background, so the icon must leave that corner
    // transparent.
    const HBRUSH background = CreateSolidBrush(GetPixel(shown, 0, 0));
    const RECT all{0, 0, size, size};
    FillRect(drawn, &all, background);
    DrawIconEx(drawn, 0, 0, LoadIconA(nullptr, systemIcon), size, size, 0, nullptr, DI_NORMAL);
    int differing = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) differing += GetPixel(shown, x, y) != GetPixel(drawn, x, y);
    // A bitmap still selected into a context cannot be deleted, so the old ones go back first.
    SelectObject(shown, oldShown);
    SelectObject(drawn, oldDrawn);
    DeleteObject(background);
    DeleteObject(shownBits);
    DeleteObject(drawnBits);
    DeleteDC(shown);
    DeleteDC(drawn);
    ReleaseDC(nullptr, screen);
    return differing;
}

// Everything is read before the OK is posted, since the box's controls go with it.
MessageBoxInfo ReadAndDismiss(HWND box)
{
    MessageBoxInfo info;
    info.caption = AskedText(box);
    info.text = AskedText(GetDlgItem(box, kMessageBoxTextId));
    if (const HWND icon = GetDlgItem(box, kMessageBoxIconId); icon && IsWindowVisible(icon)) {
        DWORD_PTR shown = 0;
        SendMessageTimeoutA(icon, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 2000, &shown);
        info.anyIcon = shown != 0;
        if (info.anyIcon) {
            // The screen shows the icon once the box has painted it: until
            // one of the system's icons is seen there, or the time runs out.
            constexpr int kSeen = 32 * 32 / 10;
            // Both counts start at 1024, the whole icon, and a match needs fewer than 102
            // differing pixels. With hand 0 and others 400 the wait ends and the icon is an error;
            // with 300 and 250 neither is seen yet, and if it stays so for three seconds errorIcon
            // remains false.
            int hand = 32 * 32;
            int others = 32 * 32;
            WaitUntil([&] {
                UpdateWindow(box);
                hand = PixelsDifferingFrom(icon, MAKEINTRESOURCEA(32513));
                others = 32 * 32;
                for (const int id : {32514, 32515, 32516}) // question, exclamation, asterisk
                    others = std::min(others, PixelsDifferingFrom(icon, MAKEINTRESOURCEA(id)));
                return std::min(hand, others) < kSeen;
            }, 3000);
            info.errorIcon = hand < others && hand < kSeen;
        }
    }
    // Posted, not sent, so this returns without waiting for the box to close.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return info;
}

} // namespace

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

int OpacityOf(HWND window)
{
    BYTE alpha = 0;
    DWORD flags = 0;
    // An opacity of 0 is a real answer, so -1 marks a window without one, including a layered
    // window that has only a colour key.
    return GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) ? alpha : -1;
}

std::string AskedText(HWND hwnd)
{
    char buffer[4096] = {};
    // Stays 0 when the window does not answer within two seconds, which gives an empty string.
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000,
                        &copied);
    return std::string(buffer, copied);
}

std::string BinDirectory()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string directory(path);
    return directory.substr(0, directory.find_last_of('\\'));
}

std::string OpalunePath() { return BinDirectory() + "\\opalune.exe"; }

std::string CommandLineOf(const std::string& program, const std::string& argumentText)
{
    // The quotes keep a path with spaces as one argument; the argument text goes in untouched,
    // with any quoting it needs already in it.
    return "\"" + program + "\" " + argumentText;
}

std::string OpaluneCommandLine(const std::string& argumentText) { return CommandLineOf(OpalunePath(), argumentText); }

OpaluneProcess::OpaluneProcess(const std::string& commandLine, const std::string& directory, const std::string& program)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    const std::string& exe = program;
    // A prefix that Wine is still setting up can refuse a start for a moment.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // CreateProcess takes a writable command line, so each attempt gets a fresh copy.
        std::string line = commandLine;
        if (CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           directory.empty() ? nullptr : directory.c_str(), &startup, &info)) {
            CloseHandle(info.hThread);
            process_ = info.hProcess;
            id_ = info.dwProcessId;
            return;
        }
        std::fprintf(stderr, "%s did not start (error %lu), trying again\n", exe.c_str(), GetLastError());
        // After five failed attempts process_ stays null, and Started() tells the caller.
        Sleep(200);
    }
}

OpaluneProcess::~OpaluneProcess()
{
    if (!process_) return;
    if (Running()) {
        TerminateProcess(process_, 1);
        // TerminateProcess only begins the end, so the wait lets the process be gone before its
        // handle is closed.
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

HWND OpaluneProcess::FindWindowOfClass(const char* className) const { return FindProcessWindow(id_, className); }

HWND OpaluneProcess::WaitForWindow(const char* className, DWORD timeoutMs) const
{
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindWindowOfClass(className)) != nullptr; }, timeoutMs);
    return found;
}

std::optional<MessageBoxInfo> OpaluneProcess::WaitForMessageBox(DWORD timeoutMs) const
{
    HWND box = nullptr;
    // Without the comparison with dismissed_, a box still closing would be read twice and reported
    // as the next one.
    if (!WaitUntil([&] { return (box = FindWindowOfClass("#32770")) && box != dismissed_ && IsWindowVisible(box); },
                   timeoutMs))
        return std::nullopt;
    dismissed_ = box;
    return ReadAndDismiss(box);
}

int OpaluneProcess::VisibleBoxes() const
{
    int boxes = 0;
    ForEachProcessWindow(id_, "#32770", [&](HWND box) {
        boxes += IsWindowVisible(box) ? 1 : 0;
        return true;
    });
    return boxes;
}

std::vector<std::string> OpaluneProcess::VisibleBoxTexts() const
{
    std::vector<std::string> texts;
    ForEachProcessWindow(id_, "#32770", [&](HWND box) {
        if (IsWindowVisible(box)) texts.push_back(AskedText(GetDlgItem(box, kMessageBoxTextId)));
        return true;
    });
    return texts;
}

std::string OpaluneProcess::VisibleBoxesSay() const
{
    std::string said;
    for (const std::string& text : VisibleBoxTexts()) said += (said.empty() ? "" : "\n") + text;
    return said;
}

void OpaluneProcess::Kill() const
{
    TerminateProcess(process_, 9);
    WaitForSingleObject(process_, 5000);
}

DWORD OpaluneProcess::HandleCount() const { return KernelHandlesOf(id_); }

// Wine gives 0 for GetProcessHandleCount; the system's handle list is
// filled for every process.
DWORD KernelHandlesOf(DWORD processId)
{
    // The fields mirror the system's own record, so their order and sizes must not change.
    struct Entry {
        USHORT process;
        USHORT creatorBackTraceIndex;
        UCHAR objectType;
        UCHAR attributes;
        USHORT handle;
        void* object;
        ULONG grantedAccess;
    };
    struct Table {
        ULONG count;
        Entry entries[1];
    };
    using Query = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
    constexpr ULONG kSystemHandleInformation = 16;
    constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return 0;
    std::vector<unsigned char> buffer(1 << 20);
    LONG status;
    ULONG needed = 0;
    // The system refuses a buffer that is too small. If 1,048,576 bytes fail and 3,000,000 are
    // needed, the next try has 3,004,096; the spare room is for handles opened between the calls.
    while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
           kInfoLengthMismatch)
        buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 4096));
    if (status < 0) return 0;
    const auto* table = reinterpret_cast<const Table*>(buffer.data());
    DWORD count = 0;
    // The table keeps process ids in 16 bits, so the id is cut to the same width before comparing.
    for (ULONG i = 0; i < table->count; ++i) count += table->entries[i].process == static_cast<USHORT>(processId) ? 1 : 0;
    return count;
}

bool OpaluneProcess::WaitForExit(DWORD timeoutMs) const
{
    // A timeout of 0 only looks, which is how Running() uses it.
    return process_ && WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0;
}

DWORD OpaluneProcess::ExitCode() const
{
    // A process that still runs also reports STILL_ACTIVE, so wait for the exit before trusting
    // this value.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_, &code);
    return code;
}

OneShotResult RunOneShot(const std::string& commandLine, DWORD timeoutMs)
{
    OneShotResult result;
    // Taken before the process is created, so elapsedMs includes its start and any retries.
    const ULONGLONG start = GetTickCount64();
    OpaluneProcess process(commandLine);
    if (!process.Started()) return result;
    HWND dismissed = nullptr;
    while (GetTickCount64() - start < timeoutMs) {
        // This wait also paces the loop: boxes are looked for about every 20 ms, and an exit is
        // noticed at once.
        if (process.WaitForExit(20)) {
            result.ended = true;
            result.exitCode = process.ExitCode();
            break;
        }
        const HWND box = process.FindWindowOfClass("#32770");
        if (box && box != dismissed && IsWindowVisible(box)) {
            result.boxes.push_back(ReadAndDismiss(box));
            dismissed = box;
        }
    }
    result.elapsedMs = static_cast<DWORD>(GetTickCount64() - start);
    return result;
}
