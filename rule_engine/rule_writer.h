// RememberInSettings: what the Remember key does to monitor.ini for one
// window: the look it has, against the look it was found in, becomes the
// window's remembered rule (rules/remembered_rule.h), or a window as found
// loses its remembered rule; Forget removes the rule of any window. The file is written safely
// (settings/settings_writer.h), in its own encoding unless the ANSI code
// page cannot hold the new text. The answer is the note to show, whether
// the file was written, so that the rules are read again at once, and
// whether it could not be.
#pragma once

#include "settings/remember_reply.h"
#include "settings/safe_rewrite.h"
#include "looks/window_change.h"

#include <windows.h>

#include <string>

// `memo` is the writer's own, kept from one Remember to the next.
RememberReply RememberInSettings(const std::string& settingsPath, HWND window, const WindowLook& found,
                                 const WindowLook& present, SettingsWriteMemo& memo);

// What the Forget key does: the window's remembered rule goes, whatever
// look the window has.
RememberReply ForgetInSettings(const std::string& settingsPath, HWND window, SettingsWriteMemo& memo);
