/*
 * Decides whether a log may be kept at a path, then appends timed lines there. The check opens
 * both the log and the settings path and compares what they lead to, falling back to their names
 * when either cannot be opened. Writing keeps no handle between lines, so the only state that
 * changes is the flag that a failure was told. With an empty path both methods return at once.
 */
#include "monitor_log.h"

#include "monitor/log_line.h"
#include "settings/file_bytes.h"
#include "runtime/handle.h"
#include "runtime/wide_text.h"

#include <windows.h>

#include <optional>

namespace {

struct FileIdentity {
    bool device = false; // NUL, CON, a port: no file on a disk
    DWORD volume = 0;
    ULONGLONG index = 0;
};

// Which file a path names, links followed: nothing where none can be opened.
std::optional<FileIdentity> IdentityOf(const std::wstring& path)
{
    // Access 0 asks only for the file's attributes, so a file that another program has open
    // without sharing can still be identified.
    const HANDLE opened = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
    const KernelHandle file(opened);
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) return FileIdentity{.device = true};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.Get(), &info)) return std::nullopt;
    // An index alone can recur on another volume, so both are kept. The index comes in two halves:
    // high 1 and low 2 make 0x100000002.
    return FileIdentity{.volume = info.dwVolumeSerialNumber,
                        .index = (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::wstring FullPath(const std::wstring& path)
{
    // The first call counts the terminating null and the second does not, so the resize cuts it
    // off: for C:\a.log they return 9 and 8.
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (!size) return path;
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
    return full;
}

} // namespace

std::string MonitorLog::Unusable(const std::string& settingsPath) const
{
    if (path_.empty()) return {};
    const std::wstring log = Widen(path_);
    const std::wstring settings = Widen(settingsPath);
    const auto logFile = IdentityOf(log);
    if (logFile && logFile->device) return "it names a device, which keeps no lines";
    const auto settingsFile = IdentityOf(settings);
    // A log not yet created has no identity, so before the first line only the full names,
    // compared without regard to case, can show a match.
    const bool same = logFile && settingsFile
                          ? logFile->volume == settingsFile->volume && logFile->index == settingsFile->index
                          : CompareStringOrdinal(FullPath(log).c_str(), -1, FullPath(settings).c_str(), -1, TRUE) == CSTR_EQUAL;
    return same ? "it names monitor.ini itself, which the log would fill without end" : std::string();
}

void MonitorLog::Write(const std::string& event)
{
    if (path_.empty()) return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::string line = LogLine({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds},
                                     event);
    // FILE_APPEND_DATA alone: every write goes to the end, whoever else writes.
    const HANDLE opened = CreateFileW(Widen(path_).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = opened == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (opened != INVALID_HANDLE_VALUE) {
        const KernelHandle file(opened);
        DWORD written = 0;
        // A write that succeeds but takes fewer bytes than the line has sets no error of its own,
        // so it is reported as a full disk.
        if (!WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
            error = GetLastError();
        else if (written != line.size())
            error = ERROR_DISK_FULL;
    }
    if (error == ERROR_SUCCESS || toldFailure_) return;
    // Set before the call, so that a line written from within failed_ cannot tell the failure
    // again.
    toldFailure_ = true;
    if (failed_) failed_(FileErrorText(error));
}
