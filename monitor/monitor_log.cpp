/*
 * Each event becomes one stamped line, appended through a handle opened inside the call, so
 * nothing about the file is kept from one line to the next.
 */
#include "monitor_log.h"

#include "monitor/log_line.h"
#include "vcl/handle.h"
#include "vcl/wide_text.h"

#include <windows.h>

void MonitorLog::Write(const std::string& event) const
{
    if (path_.empty()) return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::string line = LogLine({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds},
                                     event);
    // FILE_APPEND_DATA alone: every write goes to the end, whoever else writes.
    const HANDLE opened = CreateFileW(Widen(path_).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return;
    const KernelHandle file(opened);
    DWORD written = 0;
    // The whole line goes out in one call, so that a second monitor's append does not land between
    // its parts.
    WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}
