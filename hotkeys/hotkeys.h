// Hotkeys: the keys of the [Hotkeys] section for the window in front: less
// or more opaque, normal again, click-through, on top. A hidden tool window
// owns the registrations and gets the keys; each press changes the
// foreground window's top-level window through the changer, never waiting
// on it, and shows a note with the new state. A window a key changed is
// held: the monitor's passes and rules leave it alone until Normal is
// pressed on it or it closes. When the object goes, every held window is
// given back as it was before the first key.
#pragma once

#include "hotkeys/feedback_note.h"
#include "hotkeys/hotkey_registration.h"
#include "hotkeys/hotkey_settings.h"
#include "hotkeys/key_hold.h"
#include "transparency/window_changer.h"
#include "vcl/tool_window.h"

#include <map>
#include <vector>

class Hotkeys : public ToolWindow {
public:
    // Registers the keys; `problems` gets the settings' own problems and
    // each key that another program holds already.
    Hotkeys(const HotkeySettings& settings, WindowChanger& changer, std::vector<HotkeyProblem>& problems);
    ~Hotkeys() override;

    bool Holds(HWND window);

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Pressed(HotkeyAction action);

    WindowChanger& changer_;
    std::uint8_t step_;
    std::vector<HotkeyAction> actions_; // by registration id
    std::vector<HotkeyRegistration> registrations_;
    std::map<HWND, KeyHold> holds_;
    FeedbackNote note_;
};
