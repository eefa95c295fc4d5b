// HotkeyRegistration: one system-wide hot key, registered for a window of
// ours while the object lives. Registering fails when another program holds
// the key already.
#pragma once

#include "hotkeys/key_text.h"

#include <windows.h>

class HotkeyRegistration {
public:
    HotkeyRegistration(HWND window, int id, const KeyChord& chord);
    HotkeyRegistration(HotkeyRegistration&& other) noexcept;
    HotkeyRegistration(const HotkeyRegistration&) = delete;
    HotkeyRegistration& operator=(const HotkeyRegistration&) = delete;
    HotkeyRegistration& operator=(HotkeyRegistration&&) = delete;
    ~HotkeyRegistration();

    bool Registered() const { return registered_; }

private:
    HWND window_;
    int id_;
    bool registered_;
};
