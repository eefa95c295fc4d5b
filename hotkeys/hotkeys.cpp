#include "hotkeys.h"

#include "desktop/desktop_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT kPressedMessage = WM_APP + 1;
constexpr UINT kWheelMessage = WM_APP + 2;
constexpr int kWheelNotch = 120; // WHEEL_DELTA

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
    if (settings.wheelModifiers) wheel_ = std::make_unique<WheelWatch>(Handle(), kWheelMessage, *settings.wheelModifiers);
    for (std::size_t i = 0; i < settings.bindings.size(); ++i)
        if (!registered[i])
            problems.push_back({std::string(NameOf(settings.bindings[i].action)), settings.bindings[i].text,
                                "is held by another program"});
}

Hotkeys::~Hotkeys()
{
    listener_.reset();
    wheel_.reset();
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
    if (action == HotkeyAction::Remember) {
        Remember(window);
        return;
    }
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
    case HotkeyAction::Remember: return;
    }
    args_.changer.Request(window, step.change);
    note_.Show(window, step.note);
    if (action == HotkeyAction::Normal && args_.released) args_.released(window);
}

// The look the keys asked for, or the window's own, is written as its rule;
// once it is, the rules hold the window in the keys' place, taking it
// before the keys let go, so that its record of the found look stays.
void Hotkeys::Remember(HWND window)
{
    if (!args_.remember) return;
    const auto held = holds_.find(window);
    const WindowLook now = LookOf(window);
    const WindowLook found = held != holds_.end() ? held->second.Found() : args_.looks.FoundLookOf(window).value_or(now);
    const WindowLook present = held != holds_.end() ? held->second.Asked() : now;
    std::string note;
    const bool written = args_.remember(window, found, present, note);
    note_.Show(window, note);
    if (!written || held == holds_.end()) return;
    holds_.erase(held);
    if (args_.released) args_.released(window);
    args_.looks.Release(window);
}

// Each notch of the wheel is one step, up or down, of the window under the
// pointer.
void Hotkeys::Wheeled(int delta, POINT at)
{
    const HWND window = GetAncestor(WindowFromPoint(at), GA_ROOT);
    const HotkeyAction action = delta > 0 ? HotkeyAction::MoreOpaque : HotkeyAction::LessOpaque;
    for (int notch = 0; notch < std::max(1, std::abs(delta) / kWheelNotch); ++notch) Pressed(action, window);
}

LRESULT Hotkeys::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kWheelMessage) {
        Wheeled(static_cast<int>(static_cast<INT_PTR>(wParam)), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    }
    if (message == kPressedMessage) {
        const auto index = static_cast<std::size_t>(wParam);
        if (index < actions_.size()) Pressed(actions_[index], reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return ToolWindow::HandleMessage(message, wParam, lParam);
}
