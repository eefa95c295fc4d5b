/*
 * Writes or removes the remembered rule of one window and turns the outcome into a short message.
 * The names and the look are settled first; the edit itself is made inside RewriteSettingsFile, on
 * the bytes it hands over.
 */
#include "rule_writer.h"

#include "desktop/desktop_window.h"
#include "rules/remembered_rule.h"
#include "settings/settings_writer.h"
#include "vcl/wide_text.h"

RememberReply RememberInSettings(const std::string& settingsPath, HWND window, const WindowLook& found,
                                 const WindowLook& present, SettingsWriteMemo& memo)
{
    ProcessNames names;
    const auto facts = OthersWindowNames(window, names);
    if (!facts) return {"Not remembered: not a window of another program", false};
    if (facts->exe.empty()) return {"Not remembered: its program cannot be named", false};
    // Nothing here means the window looks as found, and the edit then takes its remembered rule
    // out.
    const std::optional<RememberedLook> look = LookToRemember(found, present);
    RememberOutcome outcome = RememberOutcome::AsFound;
    bool nowUtf8 = false;
    // The callback passes its outcome out through the captured variables; it returns nothing when
    // the file is to stay as it is.
    const SettingsWriteResult result = RewriteSettingsFile(settingsPath, [&](const std::string& bytes) -> std::optional<std::string> {
        const RememberEdit edit = RememberWindow(SettingsText(bytes, {AnsiToUtf8, Utf8ToAnsi}), facts->exe,
                                                 facts->windowClass, look);
        outcome = edit.outcome;
        nowUtf8 = edit.edited && edit.edited->nowUtf8;
        if (!edit.edited) return std::nullopt;
        return edit.edited->bytes;
    }, memo);
    // Checked before outcome, which tells what the edit meant to do and not whether it reached the
    // disk.
    if (!result.problem.empty()) return {"Not remembered: monitor.ini cannot be written (" + result.problem + ")", false};
    switch (outcome) {
    case RememberOutcome::Remembered:
        return {nowUtf8 ? "Remembered; monitor.ini is UTF-8 now" : "Remembered", result.written};
    case RememberOutcome::Forgotten: return {"Forgotten", result.written};
    case RememberOutcome::AsFound: return {"Nothing to remember: it is as found", false};
    case RememberOutcome::CannotName: return {"Not remembered: its class cannot be written as a rule", false};
    }
    return {"", false};
}
