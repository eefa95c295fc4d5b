/*
 * Keeps one panel per window handle and defers its removal through a posted message. Open builds
 * or reuses a panel. Its closed action posts to this object, whose handler erases the entry unless
 * the panel is visible again.
 */
#include "window_panels.h"

namespace {

constexpr UINT kClosedMessage = WM_APP + 1; // wParam: the window whose panel closed

} // namespace

WindowPanels::WindowPanels(FormHost& host, PanelActions actions)
    : ToolWindow("OpalunePanels"), host_(host), actions_(std::move(actions))
{
    actions_.closed = [this](HWND window) { PostMessageW(Handle(), kClosedMessage, reinterpret_cast<WPARAM>(window), 0); };
}

WindowPanels::~WindowPanels() = default;

void WindowPanels::Open(HWND window)
{
    auto& panel = panels_[window];
    // The entry is empty on first use, or its panel's own window may be gone; either way a new
    // panel is built.
    if (!panel || !IsWindow(panel->Handle())) {
        panel = std::make_unique<WindowPanel>(host_, window, actions_);
        panel->Build();
    }
    panel->Open();
}

bool WindowPanels::Tell(HWND window, const std::string& note)
{
    const auto panel = panels_.find(window);
    // A hidden panel still waiting to be erased counts as none.
    if (panel == panels_.end() || !IsWindowVisible(panel->second->Handle())) return false;
    panel->second->Tell(note);
    return true;
}

LRESULT WindowPanels::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kClosedMessage) return ToolWindow::HandleMessage(message, wParam, lParam);
    const auto panel = panels_.find(reinterpret_cast<HWND>(wParam));
    // A panel opened again meanwhile stays.
    if (panel != panels_.end() && !IsWindowVisible(panel->second->Handle())) panels_.erase(panel);
    return 0;
}
