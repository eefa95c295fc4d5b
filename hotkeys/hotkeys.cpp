#include "hotkeys.h"

#include "desktop/desktop_window.h"

namespace {

constexpr UINT kPressedMessage = WM_APP + 1;

} // namespace

Hotkeys::Hotkeys(const HotkeySettings& settings, Args args, std::vector<HotkeyProblem>& problems)
    : ToolWindow("OpaluneHotkeys"), args_(std::move(args)), step_(settings.step)
{
    problems = settings.problems;
    std::vector<KeyChord> chords;
    for (const HotkeyBinding& binding : settings.bindings) {
        chords.push_back(binding.chord);
        actions_.push_back(binding.action);
    }
    std::vector<bool> registered;
    listener_ = std::make_unique<KeyListener>(Handle(), kPressedMessage, chords, registered);
    for (std::size_t i = 0; i < settings.bindings.size(); ++i)
        if (!registered[i])
            problems.push_back({std::string(NameOf(settings.bindings[i].action)), settings.bindings[i].text,
                                "is held by another program"});
}

Hotkeys::~Hotkeys()
{
    listener_.reset();
    for (const auto& [window, hold] : holds_)
        if (IsWindow(window) && args_.looks.Release(window)) args_.changer.Request(window, hold.Normal().change);
}

void Hotkeys::ForgetClosed()
{
    std::erase_if(holds_, [&](const auto& entry) {
        if (IsWindow(entry.first)) return false;
        args_.looks.Release(entry.first);
        return true;
    });
}

bool Hotkeys::Holds(HWND window)
{
    if (!holds_.count(window)) return false;
    ForgetClosed();
    return holds_.count(window) != 0;
}

void Hotkeys::Pressed(HotkeyAction action, HWND window)
{
    if (!window || !IsOthersTopLevelWindow(window)) return;
    ForgetClosed();
    auto held = holds_.find(window);
    if (held == holds_.end()) {
        const WindowLook now = LookOf(window);
        held = holds_.emplace(window, KeyHold(args_.looks.Claim(window, now), now)).first;
    }
    KeyHold& hold = held->second;
    KeyStep step;
    switch (action) {
    case HotkeyAction::LessOpaque: step = hold.LessOpaque(step_); break;
    case HotkeyAction::MoreOpaque: step = hold.MoreOpaque(step_); break;
    case HotkeyAction::ClickThrough: step = hold.ToggleClickThrough(); break;
    case HotkeyAction::AlwaysOnTop: step = hold.ToggleTopmost(); break;
    case HotkeyAction::Normal:
        step = hold.Normal();
        holds_.erase(held);
        args_.looks.Release(window);
        break;
    }
    args_.changer.Request(window, step.change);
    note_.Show(window, step.note);
    if (action == HotkeyAction::Normal && args_.released) args_.released(window);
}

LRESULT Hotkeys::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kPressedMessage) {
        const auto index = static_cast<std::size_t>(wParam);
        if (index < actions_.size()) Pressed(actions_[index], reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return ToolWindow::HandleMessage(message, wParam, lParam);
}
