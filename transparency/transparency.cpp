#include "transparency.h"

#include "transparency/alpha.h"

namespace {

// Changing the extended style sends the window messages and waits for its
// answer, for as long as its thread takes. A window that cannot answer a
// null message within this time is not changed.
constexpr UINT kAnswerTimeoutMs = 250;

bool Answers(HWND window)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerTimeoutMs, &result) != 0;
}

void ChangeExStyle(HWND window, std::uint32_t (*change)(std::uint32_t))
{
    if (!Answers(window)) return;
    const auto style = static_cast<std::uint32_t>(GetWindowLongA(window, GWL_EXSTYLE));
    SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(change(style)));
}

} // namespace

HWND FindTargetWindow(const std::string& name)
{
    if (const HWND byTitle = FindWindowA(nullptr, name.c_str())) return byTitle;
    return FindWindowA(name.c_str(), nullptr);
}

void MarkLayered(HWND window) { ChangeExStyle(window, WithLayeredFlag); }

void SetOpacity(HWND window, std::int32_t alpha)
{
    SetLayeredWindowAttributes(window, 0, OpacityByte(alpha), LWA_ALPHA);
}

void ApplyAlpha(HWND window, std::int32_t alpha)
{
    MarkLayered(window);
    SetOpacity(window, alpha);
}

void RestoreWindow(HWND window) { ChangeExStyle(window, WithoutLayeredFlag); }
