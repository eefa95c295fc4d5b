#include "process_names.h"
#include "runtime/wide_text.h"

const std::string& ProcessNames::ExeOf(DWORD processId)
{
    if (const auto known = entries_.find(processId); known != entries_.end()) return known->second.exe;
    if (GetTickCount64() - lastSweep_ >= 1000) ForgetEnded();
    // SYNCHRONIZE is what lets ForgetEnded wait on the handle.
    KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, processId));
    if (!process) return unknown_;
    wchar_t path[MAX_PATH * 4] = {};
    DWORD length = MAX_PATH * 4;
    if (!QueryFullProcessImageNameW(process.Get(), 0, path, &length)) return unknown_;
    std::string exe = Narrow(std::wstring_view(path, length));
    // Without a separator, npos + 1 wraps to 0 and nothing is erased.
    exe.erase(0, exe.find_last_of("\\/") + 1);
    return entries_.emplace(processId, Entry{std::move(process), std::move(exe)}).first->second.exe;
}

void ProcessNames::ForgetEnded()
{
    lastSweep_ = GetTickCount64();
    std::erase_if(entries_, [](const auto& entry) {
        // A zero wait that times out means the process still runs.
        return WaitForSingleObject(entry.second.process.Get(), 0) != WAIT_TIMEOUT;
    });
}
