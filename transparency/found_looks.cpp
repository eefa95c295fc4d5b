#include "found_looks.h"

#include "vcl/handle.h"
#include "vcl/wide_text.h"

namespace {

constexpr const wchar_t* kLookProperty = L"Opalune.FoundLook";

std::uint32_t StartSeconds(HANDLE process)
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    const ULONGLONG ticks = static_cast<ULONGLONG>(created.dwHighDateTime) << 32 | created.dwLowDateTime;
    return static_cast<std::uint32_t>(ticks / 10000000);
}

bool IsRunning(const MonitorIdentity& monitor)
{
    const KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, monitor.processId));
    if (!process) return false;
    DWORD code = 0;
    return GetExitCodeProcess(process.Get(), &code) && code == STILL_ACTIVE && StartSeconds(process.Get()) == monitor.started;
}

// The monitors that mark the window as held.
std::vector<MonitorIdentity> HoldersOf(HWND window)
{
    std::vector<MonitorIdentity> holders;
    EnumPropsExW(
        window,
        [](HWND, LPWSTR name, HANDLE, ULONG_PTR list) -> BOOL {
            if (HIWORD(reinterpret_cast<ULONG_PTR>(name)) == 0) return TRUE; // an atom, no name
            if (const auto holder = HolderOfPropertyName(Narrow(name)))
                reinterpret_cast<std::vector<MonitorIdentity>*>(list)->push_back(*holder);
            return TRUE;
        },
        reinterpret_cast<ULONG_PTR>(&holders));
    return holders;
}

void RemoveHolder(HWND window, const MonitorIdentity& holder)
{
    RemovePropW(window, Widen(HolderPropertyName(holder)).c_str());
}

// Takes the marks of ended monitors off the window; whether a running
// monitor other than `self` still holds it.
bool HeldByOtherRunningMonitor(HWND window, const MonitorIdentity& self)
{
    bool held = false;
    for (const MonitorIdentity& holder : HoldersOf(window)) {
        if (holder == self) continue;
        if (IsRunning(holder))
            held = true;
        else
            RemoveHolder(window, holder);
    }
    return held;
}

std::optional<WindowLook> RecordOf(HWND window)
{
    return UnpackedLook(reinterpret_cast<std::uintptr_t>(GetPropW(window, kLookProperty)));
}

} // namespace

FoundLooks::FoundLooks() : self_{GetCurrentProcessId(), StartSeconds(GetCurrentProcess())} {}

WindowLook FoundLooks::Claim(HWND window, const WindowLook& now)
{
    if (const auto held = held_.find(window); held != held_.end()) {
        ++held->second.first;
        return held->second.second;
    }
    WindowLook found = now;
    found.exStyle &= kRecordedBits;
    if (const auto record = RecordOf(window)) {
        HeldByOtherRunningMonitor(window, self_);
        found = *record;
    } else {
        SetPropW(window, kLookProperty, reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(PackedLook(found))));
    }
    SetPropW(window, Widen(HolderPropertyName(self_)).c_str(), reinterpret_cast<HANDLE>(1));
    held_.emplace(window, std::pair(1, found));
    return found;
}

std::optional<WindowLook> FoundLooks::FoundLookOf(HWND window) const
{
    if (const auto held = held_.find(window); held != held_.end()) return held->second.second;
    return RecordOf(window);
}

bool FoundLooks::Release(HWND window)
{
    const auto held = held_.find(window);
    if (held == held_.end() || --held->second.first > 0) return false;
    held_.erase(held);
    RemoveHolder(window, self_);
    if (HeldByOtherRunningMonitor(window, self_)) return false;
    RemovePropW(window, kLookProperty);
    return true;
}

std::vector<std::pair<HWND, WindowLook>> FoundLooks::TakeOrphans(const std::function<bool(HWND)>& claimed)
{
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    std::vector<std::pair<HWND, WindowLook>> orphans;
    for (const HWND window : windows) {
        if (held_.count(window) || claimed(window)) continue;
        const auto record = RecordOf(window);
        if (!record || HeldByOtherRunningMonitor(window, self_)) continue;
        RemovePropW(window, kLookProperty);
        orphans.emplace_back(window, *record);
    }
    return orphans;
}

void RemoveFoundLook(HWND window)
{
    for (const MonitorIdentity& holder : HoldersOf(window)) RemoveHolder(window, holder);
    RemovePropW(window, kLookProperty);
}
