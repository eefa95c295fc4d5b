#include "transparency.h"

#include "transparency/window_properties.h"
#include "runtime/wide_text.h"

HWND FindTargetWindow(const std::string& name)
{
    const std::wstring wide = Widen(name);
    if (const HWND byTitle = FindWindowW(nullptr, wide.c_str())) return byTitle;
    // Reached only when no title matches, so a title wins over a class of the same name.
    return FindWindowW(wide.c_str(), nullptr);
}

bool DrawsItsOwnTransparency(HWND window, const WindowLook& now)
{
    if (!now.Layered() || now.attributes) return false; // the common case reads no record
    DesktopProperties records;
    return DrawsItsOwnTransparency(now, RecordedLook(records, WindowKey(window)));
}

std::optional<Refusal> ApplyAlpha(WindowChanger& changer, HWND window, std::int32_t alpha, WindowChanger::Done done)
{
    if (!window) return std::nullopt;
    const WindowLook now = LookOf(window);
    if (DrawsItsOwnTransparency(window, now)) return Refusal::DrawsOwnTransparency;
    changer.Request(window, KeepingColorKey(ApplyAlphaChange(alpha), now), std::move(done), WindowChanger::Fading::None);
    return std::nullopt;
}

std::optional<Refusal> RestoreWindow(WindowChanger& changer, HWND window, WindowChanger::Done done)
{
    if (!window) return std::nullopt;
    const WindowLook now = LookOf(window);
    if (DrawsItsOwnTransparency(window, now)) return Refusal::DrawsOwnTransparency;
    changer.Request(window, NormalChange(now), std::move(done), WindowChanger::Fading::None);
    return std::nullopt;
}
