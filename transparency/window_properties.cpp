#include "window_properties.h"

#include "runtime/handle.h"
#include "runtime/wide_text.h"

#include <new>

static_assert(sizeof(HANDLE) >= sizeof(std::uint64_t), "a property holds a record of 64 bits");

namespace {

std::uint32_t StartSeconds(HANDLE process)
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    const ULONGLONG ticks = static_cast<ULONGLONG>(created.dwHighDateTime) << 32 | created.dwLowDateTime;
    // File times count 100 ns units, so 25000000 ticks give 2. The cast keeps the low 32 bits,
    // which is enough because the result is only compared for equality.
    return static_cast<std::uint32_t>(ticks / 10000000);
}

HANDLE AsProperty(std::uint64_t value) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value)); }

} // namespace

std::uint64_t DesktopProperties::Get(Window window, const std::string& name)
{
    // A property that is not there also reads as 0.
    return reinterpret_cast<std::uintptr_t>(GetPropW(WindowOfKey(window), Widen(name).c_str()));
}

bool DesktopProperties::Set(Window window, const std::string& name, std::uint64_t value)
{
    const std::wstring wide = Widen(name);
    return SetPropW(WindowOfKey(window), wide.c_str(), AsProperty(value)) &&
           GetPropW(WindowOfKey(window), wide.c_str()) == AsProperty(value);
}

void DesktopProperties::Remove(Window window, const std::string& name)
{
    RemovePropW(WindowOfKey(window), Widen(name).c_str());
}

// One call for the window's list of properties; the system looks up the
// name of each one that has a name.
std::vector<std::pair<std::string, std::uint64_t>> DesktopProperties::Named(Window window, const std::string& prefix)
{
    struct Search {
        std::wstring prefix;
        std::vector<std::pair<std::string, std::uint64_t>> named;
        bool outOfMemory = false;
    } search{Widen(prefix), {}};
    // No exception may pass through the system's frames: a failed allocation
    // ends the listing and is thrown again here.
    EnumPropsExW(WindowOfKey(window), [](HWND, LPWSTR name, HANDLE value, ULONG_PTR param) noexcept -> BOOL {
        Search& search = *reinterpret_cast<Search*>(param);
        if (IS_INTRESOURCE(name) || !std::wstring_view(name).starts_with(search.prefix)) return TRUE;
        try {
            search.named.emplace_back(Narrow(name), reinterpret_cast<std::uintptr_t>(value));
            return TRUE;
        } catch (const std::bad_alloc&) {
            search.outOfMemory = true;
            return FALSE;
        }
    }, reinterpret_cast<LPARAM>(&search));
    if (search.outOfMemory) throw std::bad_alloc();
    return search.named;
}

bool DesktopProperties::IsRunning(const MonitorIdentity& monitor)
{
    const KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, monitor.processId));
    if (!process) return false;
    DWORD code = 0;
    return GetExitCodeProcess(process.Get(), &code) && code == STILL_ACTIVE && StartSeconds(process.Get()) == monitor.started;
}

MonitorIdentity ThisMonitor() { return {GetCurrentProcessId(), StartSeconds(GetCurrentProcess())}; }
