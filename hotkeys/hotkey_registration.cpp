/*
 * Ties a system hot key to an object's life: the constructor notes whether the system granted the
 * key, and the destructor gives back only a key that was granted.
 */
#include "hotkey_registration.h"

#include <utility>

// The key texts name the modifiers by the window manager's numbers.
static_assert(modifier::Alt == MOD_ALT && modifier::Ctrl == MOD_CONTROL && modifier::Shift == MOD_SHIFT &&
              modifier::Win == MOD_WIN);

HotkeyRegistration::HotkeyRegistration(HWND window, int id, const KeyChord& chord)
    : window_(window), id_(id), registered_(RegisterHotKey(window, id, chord.modifiers, chord.virtualKey) != 0)
{
}

// Clears the source's flag, so that its destructor does not release the key now held here.
HotkeyRegistration::HotkeyRegistration(HotkeyRegistration&& other) noexcept
    : window_(other.window_), id_(other.id_), registered_(std::exchange(other.registered_, false))
{
}

HotkeyRegistration::~HotkeyRegistration()
{
    if (registered_) UnregisterHotKey(window_, id_);
}
