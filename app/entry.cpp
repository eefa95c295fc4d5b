#include "entry.h"

#include "app/command_line.h"
#include "finder/finder_form.h"
#include "monitor/monitor_form.h"
#include "transparency/transparency.h"
#include "transparency/window_properties.h"
#include "runtime/error_box.h"
#include "runtime/wide_text.h"
#include "vcl/application.h"
#include "text/sysutils.h"

namespace {

// The window the one-shot changes: by the exact text, failing that by the
// text inside the quotes that cmd users type around a name with spaces.
HWND FindOneShotTarget(const std::string& targetText)
{
    if (const HWND exact = FindTargetWindow(targetText)) return exact;
    const auto unquoted = UnquotedTarget(targetText);
    return unquoted ? FindTargetWindow(*unquoted) : nullptr;
}

// 256: the window normal again. A window a monitor changed, killed since or
// still running, gets all of the look it was found in back from its record
// (its own opacity, click-through, on top); then the record goes, so that no
// monitor gives back what was made normal by hand. Any other window is made
// normal: its layered flag goes, unless its own colour key needs it.
void RestoreOnce(WindowChanger& changer, HWND window)
{
    DesktopProperties properties;
    const auto found = window ? RecordedLook(properties, WindowKey(window)) : std::nullopt;
    if (!found) {
        RestoreWindow(changer, window); // a window that draws its own transparency stays as it is
        return;
    }
    WindowChange change = GiveBackChange(*found, LookOf(window));
    change.topmost = found->Topmost();
    changer.Request(window, change, [window](ChangeOutcome outcome) {
        DesktopProperties records;
        if (outcome == ChangeOutcome::Made) RemoveRecord(records, WindowKey(window));
    });
}

// The one-shot change. The alpha text is converted first: a bad one is
// reported and the window left untouched, since a window made layered
// without an opacity is not drawn at all. With no window nothing changes,
// and a bad alpha text is still reported. A window that draws its own
// transparency is left as if it were not found: any change would freeze
// it. A colour key its application gave it is kept. The run ends once the
// change is made, or after the changer's short wait when the window does
// not let it finish.
void ChangeWindowOnce(const Command& command)
{
    if (command.targetText.empty()) return;
    const bool restore = IsRestoreText(command.alphaText);
    const std::int32_t alpha = restore ? 0 : StrToInt(command.alphaText);
    WindowChanger changer;
    const HWND window = FindOneShotTarget(command.targetText);
    if (restore) {
        RestoreOnce(changer, window);
        return;
    }
    ApplyAlpha(changer, window, alpha);
}

} // namespace

int Entry(const std::string& argumentText)
{
    TApplication application;
    try {
        application.Initialize();
        const Command command = ParseCommand(argumentText, LocaleLowerCase(argumentText));
        switch (command.action) {
        case Action::Monitor:
            application.CreateForm(OpaluneMonitor);
            application.Run();
            break;
        case Action::Find:
            application.CreateForm(Finder);
            application.Run();
            break;
        case Action::ChangeWindow:
            ChangeWindowOnce(command);
            break;
        case Action::Usage:
            application.MessageBox(UsageText(), kUsageCaption, 0);
            break;
        }
    } catch (const Exception& e) {
        application.ShowException(e);
    } catch (...) {
        ReportUnexpectedException();
    }
    return 0;
}
