#include "transparency.h"

HWND FindTargetWindow(const std::string& name)
{
    if (const HWND byTitle = FindWindowA(nullptr, name.c_str())) return byTitle;
    return FindWindowA(name.c_str(), nullptr);
}

void MarkLayered(WindowChanger& changer, HWND window) { changer.Request(window, MarkLayeredChange()); }

void SetOpacity(WindowChanger& changer, HWND window, std::int32_t alpha)
{
    changer.Request(window, SetOpacityChange(alpha));
}

void ApplyAlpha(WindowChanger& changer, HWND window, std::int32_t alpha)
{
    changer.Request(window, ApplyAlphaChange(alpha));
}

void RestoreWindow(WindowChanger& changer, HWND window) { changer.Request(window, RestoreChange()); }
