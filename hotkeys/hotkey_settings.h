// The [Hotkeys] section of monitor.ini: which key does what to the window
// in front, and the opacity step. Actions: LessOpaque, MoreOpaque, Normal,
// ClickThrough, AlwaysOnTop, Remember, Forget (the window's remembered rule
// goes), and for the whole monitor Peek (while held, every window shows as
// found) and Pause (the monitor's changes stop, or start again), each given
// as a key text; any may be left out. Step is 1 to 255, 16 when it is not given. Wheel gives the
// modifiers that, held, make the mouse wheel step the opacity of the window
// under the pointer; without it the wheel is left alone. Entries it cannot use are
// listed as problems, each with its text and the reason. Pure, so the
// section is read and tested without a window manager.
#pragma once

#include "hotkeys/key_text.h"
#include "settings/ini_text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class HotkeyAction { LessOpaque, MoreOpaque, Normal, ClickThrough, AlwaysOnTop, Remember, Forget, Peek, Pause };

inline constexpr std::array<std::string_view, 9> kHotkeyActionNames{
    "LessOpaque", "MoreOpaque", "Normal", "ClickThrough", "AlwaysOnTop", "Remember", "Forget", "Peek", "Pause"};

std::string_view NameOf(HotkeyAction action);

struct HotkeyBinding {
    HotkeyAction action;
    std::string text; // as written
    KeyChord chord;
};

struct HotkeyProblem {
    std::string entry; // the key as written, or the action's name
    std::string text;  // its value as written
    std::string reason;
};

struct HotkeySettings {
    std::vector<HotkeyBinding> bindings;
    std::uint8_t step = 16;
    std::optional<std::uint32_t> wheelModifiers;
    std::string wheelText; // as written
    bool inFullscreen = true; // InFullscreen=no: the keys are let go for a program in fullscreen
    std::vector<HotkeyProblem> problems;
};

// From the section's entries; of one key only the first counts.
HotkeySettings ReadHotkeySettings(const std::vector<SectionEntry>& entries);

// A problem's line in the message that lists them (ProblemsText):
// "entry=text: reason".
std::string ProblemLine(const HotkeyProblem& problem);
