#include "dark_mode.h"

namespace {

using ShouldAppsUseDark = BOOL(WINAPI*)();
using SetPreferredAppMode = int(WINAPI*)(int);
using FlushMenuThemes = void(WINAPI*)();
using SetWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);

template <class Function>
Function ByOrdinal(const SystemLibrary& library, WORD ordinal)
{
    return library.Find<Function>(MAKEINTRESOURCEA(ordinal));
}

unsigned SystemBuild()
{
    const auto version = reinterpret_cast<GetVersion>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    return version && version(&info) == 0 ? info.dwBuildNumber : 0;
}

} // namespace

DarkModeSystem DarkMode::Read() const
{
    DarkModeSystem system;
    system.build = SystemBuild();
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    system.highContrast = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) && (contrast.dwFlags & HCF_HIGHCONTRASTON);
    // The ordinals mean these calls only on the builds the plan names.
    if (system.build >= kDarkMenusBuild) {
        const auto shouldUseDark = ByOrdinal<ShouldAppsUseDark>(uxtheme_, 132);
        system.appsUseDark = shouldUseDark && shouldUseDark();
        system.menuCalls = ByOrdinal<SetPreferredAppMode>(uxtheme_, 135) && ByOrdinal<FlushMenuThemes>(uxtheme_, 136);
    }
    return system;
}

void DarkMode::Apply(HWND window)
{
    const DarkModeCalls calls = PlanDarkMode(Read(), made_);
    if (calls.appMode) {
        ByOrdinal<SetPreferredAppMode>(uxtheme_, 135)(*calls.appMode);
        ByOrdinal<FlushMenuThemes>(uxtheme_, 136)();
    }
    if (const auto attribute = dwmapi_.Find<SetWindowAttribute>("DwmSetWindowAttribute"); calls.titleBar && attribute) {
        const BOOL dark = *calls.titleBar;
        attribute(window, kDarkTitleBarAttribute, &dark, sizeof dark);
    }
    made_ = calls.made;
}
