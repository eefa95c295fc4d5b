// Key texts as monitor.ini writes them: modifiers (Ctrl, Alt, Shift, Win)
// joined by "+", then one key: a letter, a digit, F1 to F24, Up, Down, Left,
// Right, PageUp, PageDown, Home, End, Insert, Delete, Space, Plus or Minus.
// Any case; blanks around "+" are allowed. At least one modifier: a key
// alone would be taken from everyone's typing. Pure, so the grammar is
// tested without a window manager; the numbers are the platform's own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace modifier {
inline constexpr std::uint32_t Alt = 0x1;     // MOD_ALT
inline constexpr std::uint32_t Ctrl = 0x2;    // MOD_CONTROL
inline constexpr std::uint32_t Shift = 0x4;   // MOD_SHIFT
inline constexpr std::uint32_t Win = 0x8;     // MOD_WIN
} // namespace modifier

struct KeyChord {
    std::uint32_t modifiers = 0;
    std::uint32_t virtualKey = 0;

    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// The chord, or why the text is not one.
std::variant<KeyChord, std::string> ParseKeyText(std::string_view text);
// Modifiers alone ("Ctrl+Shift"), as the wheel takes them, or why the text
// is not that.
std::variant<std::uint32_t, std::string> ParseModifierText(std::string_view text);
