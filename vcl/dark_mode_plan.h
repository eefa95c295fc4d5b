// Which of the system's calls for a dark session the program makes, from
// what the system is and has and what was made before. The calls that
// darken the menus are uxtheme's undocumented ones, by ordinal, so they
// are made only on builds known to have them (Windows 10 1903 and later)
// and only when they are found; the title bar's attribute is documented
// from Windows 10 2004 (build 19041) and on Windows 11. Under high contrast
// nothing is darkened: the system's colours decide. Where nothing is known
// (Windows 7, Wine) or the session is light, nothing is called, unless a
// dark look made before is to be taken back. Portable, so that each case is
// tested natively.
#pragma once

#include <cstdint>
#include <optional>

struct DarkModeSystem {
    unsigned build = 0;        // the system's build number
    bool menuCalls = false;    // uxtheme's ordinals 135 and 136 were found
    bool appsUseDark = false;  // the user chose dark for applications
    bool highContrast = false;
};

// What the program last set, so that a change back to light takes it back.
struct DarkModeMade {
    bool menus = false;
    bool titleBar = false;
};

struct DarkModeCalls {
    std::optional<int> appMode;   // SetPreferredAppMode (135) with this, then FlushMenuThemes (136)
    std::optional<bool> titleBar; // DWMWA_USE_IMMERSIVE_DARK_MODE set to this
    DarkModeMade made;            // what is dark once the calls are made
};

inline constexpr unsigned kDarkMenusBuild = 18362;
inline constexpr unsigned kDarkTitleBarsBuild = 19041;
inline constexpr unsigned kDarkTitleBarAttribute = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE
inline constexpr int kAppModeDefault = 0;
inline constexpr int kAppModeForceDark = 2;

DarkModeCalls PlanDarkMode(const DarkModeSystem& system, const DarkModeMade& before);

// The colours of a surface the program draws itself (the keys' note): the
// system's own (`system`: the tooltip colours, which high contrast sets),
// or dark ones in a dark session, as Windows draws its own tooltips there.
struct SurfaceColours {
    bool system = true;
    std::uint32_t background = 0; // 0x00BBGGRR, when not the system's
    std::uint32_t text = 0;
};

inline constexpr std::uint32_t kDarkSurface = 0x002B2B2B;
inline constexpr std::uint32_t kDarkSurfaceText = 0x00FFFFFF;

SurfaceColours PlanSurfaceColours(const DarkModeSystem& system);
