#include "hotkeys.h"

#include "desktop/desktop_window.h"

Hotkeys::Hotkeys(const HotkeySettings& settings, WindowChanger& changer, std::vector<HotkeyProblem>& problems)
    : ToolWindow("OpaluneHotkeys"), changer_(changer), step_(settings.step)
{
    problems = settings.problems;
    for (const HotkeyBinding& binding : settings.bindings) {
        HotkeyRegistration registration(Handle(), static_cast<int>(actions_.size()), binding.chord);
        if (!registration.Registered()) {
            problems.push_back({std::string(NameOf(binding.action)), binding.text, "is held by another program"});
            continue;
        }
        actions_.push_back(binding.action);
        registrations_.push_back(std::move(registration));
    }
}

Hotkeys::~Hotkeys()
{
    for (const auto& [window, hold] : holds_)
        if (IsWindow(window)) changer_.Request(window, hold.Normal().change);
}

bool Hotkeys::Holds(HWND window)
{
    const auto hold = holds_.find(window);
    if (hold == holds_.end()) return false;
    if (IsWindow(hold->first)) return true;
    holds_.erase(hold);
    return false;
}

void Hotkeys::Pressed(HotkeyAction action)
{
    const HWND foreground = GetForegroundWindow();
    const HWND window = foreground ? GetAncestor(foreground, GA_ROOT) : nullptr;
    if (!window || !IsOthersTopLevelWindow(window)) return;
    std::erase_if(holds_, [](const auto& entry) { return !IsWindow(entry.first); });
    KeyHold& hold = holds_.try_emplace(window, LookOf(window)).first->second;
    KeyStep step;
    switch (action) {
    case HotkeyAction::LessOpaque: step = hold.LessOpaque(step_); break;
    case HotkeyAction::MoreOpaque: step = hold.MoreOpaque(step_); break;
    case HotkeyAction::ClickThrough: step = hold.ToggleClickThrough(); break;
    case HotkeyAction::AlwaysOnTop: step = hold.ToggleTopmost(); break;
    case HotkeyAction::Normal:
        step = hold.Normal();
        holds_.erase(window);
        break;
    }
    changer_.Request(window, step.change);
    note_.Show(window, step.note);
}

LRESULT Hotkeys::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HOTKEY) {
        const auto id = static_cast<std::size_t>(wParam);
        if (id < actions_.size()) Pressed(actions_[id]);
        return 0;
    }
    return ToolWindow::HandleMessage(message, wParam, lParam);
}
