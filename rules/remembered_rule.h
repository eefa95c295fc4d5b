// Remembered rules: the rules the Remember key writes into monitor.ini, one
// per program and window class, so that a window set by hand looks so every
// time. A remembered rule is a "[Rule <program file name>]" section whose
// first line is kRememberedMark, then Exe= and Class= (the window's, exactly
// those two selectors), Alpha= and, where the look differs from the
// window's own, ClickThrough= and AlwaysOnTop= (yes, or no for a bit the
// window's application had set). Only a section with the mark is ever changed or removed:
// the rules the user wrote stay as they are. Remembering a window that
// looks as it was found removes its remembered rule. A new remembered rule
// goes before the first rule of the file, so that what was set by hand
// decides over a wider rule the user wrote, with a blank line between; one
// that was there is written in place. A name with * or ? is not written:
// the rule would read it as a pattern and hold other windows too. Pure, so what is written is tested without a file system.
#pragma once

#include "rules/rule_set.h"
#include "settings/settings_edit.h"
#include "looks/alpha.h"
#include "looks/window_change.h"

#include <cstdint>
#include <optional>
#include <string>

inline constexpr const char* kRememberedMark = "; Written by the Remember key, which changes or removes it";

// The look to keep (a rule's look: the overlays it does not name stay as
// the window has them) of a window found as `found` that looks like
// `present` now; nothing when the two look alike: the window is as found.
std::optional<RuleLook> LookToRemember(const WindowLook& found, const WindowLook& present);

enum class RememberOutcome {
    Remembered, // written, or there already as it is
    Forgotten,  // the remembered rule of a window as found went
    AsFound,    // a window as found, with no remembered rule: nothing to do
    CannotName, // the program's or the class's name cannot be written as a selector
    PatternName, // the name holds * or ?, which a selector reads as a pattern
};

struct RememberEdit {
    RememberOutcome outcome;
    std::optional<SettingsEdited> edited; // nothing when the file stays as it is
};

// The comments a file made by Remember starts with, before its rule.
inline constexpr const char* kNewFileComments[] = {
    "; monitor.ini: the settings of \"opalune.exe monitor\", read from the folder",
    "; it runs in. Lines starting with \";\" are comments; monitor.example.ini,",
    "; beside the program, tells every setting.",
    "; Each rule keeps the windows that match it at its Alpha: 0 is invisible,",
    "; 255 opaque, and a percent works too (60% is 153).",
    "",
};

// What remembering the window of `exe` and `windowClass` does to the file:
// `look` is the look to keep, or nothing for a window as found. An empty
// file (or none) gets kNewFileComments first.
RememberEdit RememberWindow(const SettingsText& file, const std::string& exe, const std::string& windowClass,
                            const std::optional<RuleLook>& look);
