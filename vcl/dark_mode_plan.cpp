#include "dark_mode_plan.h"

DarkModeCalls PlanDarkMode(const DarkModeSystem& system, const DarkModeMade& before)
{
    const bool dark = system.appsUseDark && !system.highContrast;
    DarkModeCalls calls;
    const bool menus = dark && system.menuCalls && system.build >= kDarkMenusBuild;
    if (menus != before.menus && system.menuCalls) calls.appMode = menus ? kAppModeForceDark : kAppModeDefault;
    const bool titleBar = dark && system.build >= kDarkTitleBarsBuild;
    if (titleBar != before.titleBar) calls.titleBar = titleBar;
    calls.made = {menus, titleBar};
    return calls;
}

SurfaceColours PlanSurfaceColours(const DarkModeSystem& system)
{
    if (!system.appsUseDark || system.highContrast || system.build < kDarkMenusBuild) return {};
    return {false, kDarkSurface, kDarkSurfaceText};
}
