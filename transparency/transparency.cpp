#include "transparency.h"

#include "transparency/window_properties.h"
#include "vcl/wide_text.h"

HWND FindTargetWindow(const std::string& name)
{
    const std::wstring wide = Widen(name);
    if (const HWND byTitle = FindWindowW(nullptr, wide.c_str())) return byTitle;
    return FindWindowW(wide.c_str(), nullptr);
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

void RequestGiveBack(WindowChanger& changer, FoundLooks& looks, HWND window, const WindowChange& change,
                     const GiveBack& back)
{
    if (back.shared) {
        changer.Request(window, change);
        return;
    }
    changer.Request(window, change, [returned = looks.WhenGivenBack(WindowKey(window))](ChangeOutcome outcome) {
        returned(outcome == ChangeOutcome::Made);
    });
}
