/*
 * Adds, changes or removes one window's remembered rule in the settings file and turns the result
 * into a reply for the user. Both entry points first get the window's exact program and class
 * names, then call EditRemembered with a look to keep or with none. They check for a write problem
 * before the outcome, because the outcome is set while the new text is made, before it is written.
 */
#include "rule_writer.h"

#include "desktop/desktop_window.h"
#include "rules/remembered_rule.h"
#include "settings/settings_writer.h"
#include "runtime/wide_text.h"

namespace {

struct Edited {
    // This value stands if the rewrite never gets as far as the edit, so AsFound alone does not
    // show that the file was read.
    RememberOutcome outcome = RememberOutcome::AsFound;
    bool nowUtf8 = false;
    SettingsWriteResult result;
};

// The window's remembered rule made to keep `look`, or removed for nothing.
Edited EditRemembered(const std::string& settingsPath, const WindowNames& names, const std::optional<RuleLook>& look,
                      SettingsWriteMemo& memo)
{
    Edited done;
    done.result = RewriteSettingsFile(settingsPath, [&](const std::string& bytes) -> std::optional<std::string> {
        const RememberEdit edit =
            RememberWindow(SettingsText(bytes, {AnsiToUtf8, Utf8ToAnsi}), names.exe, names.windowClass, look);
        done.outcome = edit.outcome;
        done.nowUtf8 = edit.edited && edit.edited->nowUtf8;
        // An edit that changes nothing hands back no bytes; the outcome stored above still tells
        // why.
        if (!edit.edited) return std::nullopt;
        return edit.edited->bytes;
    }, memo);
    return done;
}

} // namespace

RememberReply RememberInSettings(const std::string& settingsPath, HWND window, const WindowLook& found,
                                 const WindowLook& present, SettingsWriteMemo& memo)
{
    ProcessNames names;
    const auto facts = OthersWindowExactNames(window, names);
    if (!facts) return {"Not remembered: not a window of another program", false};
    if (facts->exe.empty()) return {"Not remembered: its program cannot be named", false};
    // With no look to keep, this removes the rule, so remembering can also end in Forgotten.
    const Edited done = EditRemembered(settingsPath, *facts, LookToRemember(found, present), memo);
    if (!done.result.problem.empty()) return {"Not remembered: monitor.ini cannot be written (" + done.result.problem + ")", false, true};
    switch (done.outcome) {
    case RememberOutcome::Remembered:
        return {done.nowUtf8 ? "Remembered; monitor.ini is UTF-8 now" : "Remembered", done.result.written};
    case RememberOutcome::Forgotten: return {"Forgotten", done.result.written};
    case RememberOutcome::AsFound: return {"Nothing to remember: it is as found", false};
    case RememberOutcome::CannotName: return {"Not remembered: its class cannot be written as a rule", false};
    case RememberOutcome::PatternName:
        return {"Not remembered: its program's or class's name holds * or ?, which a rule reads as a pattern", false};
    }
    // Reached only by a value outside the cases above.
    return {"", false};
}

RememberReply ForgetInSettings(const std::string& settingsPath, HWND window, SettingsWriteMemo& memo)
{
    ProcessNames names;
    const auto facts = OthersWindowExactNames(window, names);
    if (!facts || facts->exe.empty()) return {"Nothing remembered for this window", false};
    const Edited done = EditRemembered(settingsPath, *facts, std::nullopt, memo);
    if (!done.result.problem.empty()) return {"Not forgotten: monitor.ini cannot be written (" + done.result.problem + ")", false, true};
    if (done.outcome == RememberOutcome::Forgotten) return {"Forgotten", done.result.written};
    // Any other outcome gets the same answer as a window that cannot be named.
    return {"Nothing remembered for this window", false};
}
