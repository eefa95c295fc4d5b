/*
 * Checks how IsShellWindow and IsPopupWindow sort windows by their traits alone, so no real window
 * is needed. Each table row holds a set of traits and the kind expected, and the test turns the
 * answers of the two functions into one Kind. The rows cover windows known by class, windows that
 * need the program's name as well, and popups told by the mix of their style flags.
 */
#include "desktop/shell_windows.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Ordinary is what is left when neither function claims the window.
enum class Kind { Ordinary, Shell, Popup };

struct KindCase {
    const char* what;
    WindowTraits traits;
    Kind kind;
};

std::ostream& operator<<(std::ostream& out, const KindCase& c) { return out << c.what; }

class WindowKinds : public testing::TestWithParam<KindCase> {};

TEST_P(WindowKinds, ShellAndPopupsAreKnownByWhatTheSystemTells)
{
    const WindowTraits& traits = GetParam().traits;
    // Shell is asked first, so a window that both functions claimed would count as Shell here, and
    // the popup answer would go unseen.
    const Kind kind = IsShellWindow(traits) ? Kind::Shell : IsPopupWindow(traits) ? Kind::Popup : Kind::Ordinary;
    EXPECT_EQ(kind, GetParam().kind);
}

constexpr WindowTraits kFramed{.windowClass = "Notepad", .exe = "notepad.exe", .caption = true};
// Has popup, owned and noActivate together; the Splash row, without noActivate, and the Overlay
// row, without owned, are both Ordinary.
constexpr WindowTraits kOwnedQuiet{.windowClass = "Afx:Popup", .exe = "app.exe", .popup = true, .owned = true, .noActivate = true};

// Class names are matched by case but program names are not: shell_traywnd is Ordinary, while
// searchapp.EXE still makes a kStoreCoreClass window Shell. That class alone does not decide,
// since the CalculatorApp.exe row has it too and stays Ordinary. A caption outweighs the popup
// flags: the #32770 row has popup, owned and toolWindow like the Autocomplete row, but is
// Ordinary.
INSTANTIATE_TEST_SUITE_P(Table, WindowKinds, testing::Values(
    KindCase{"an application's window", kFramed, Kind::Ordinary},
    KindCase{"the taskbar", {.windowClass = "Shell_TrayWnd"}, Kind::Shell},
    KindCase{"a second taskbar", {.windowClass = "Shell_SecondaryTrayWnd"}, Kind::Shell},
    KindCase{"the desktop", {.windowClass = "Progman"}, Kind::Shell},
    KindCase{"the wallpaper layer", {.windowClass = "WorkerW"}, Kind::Shell},
    KindCase{"the tray overflow of Windows 10", {.windowClass = "NotifyIconOverflowWindow"}, Kind::Shell},
    KindCase{"the tray overflow of Windows 11", {.windowClass = "TopLevelWindowForOverflowXamlIsland"}, Kind::Shell},
    KindCase{"a XAML island of the shell", {.windowClass = "XamlExplorerHostIslandWindow"}, Kind::Shell},
    KindCase{"Task view", {.windowClass = "MultitaskingViewFrame"}, Kind::Shell},
    KindCase{"the switcher's staging", {.windowClass = "ForegroundStaging"}, Kind::Shell},
    KindCase{"the taskbar's thumbnails", {.windowClass = "TaskListThumbnailWnd"}, Kind::Shell},
    KindCase{"Start", {.windowClass = kStoreCoreClass, .exe = "StartMenuExperienceHost.exe"}, Kind::Shell},
    KindCase{"Search", {.windowClass = kStoreCoreClass, .exe = "SearchHost.exe"}, Kind::Shell},
    KindCase{"Search of Windows 10", {.windowClass = kStoreCoreClass, .exe = "searchapp.EXE"}, Kind::Shell},
    KindCase{"the action center", {.windowClass = kStoreCoreClass, .exe = "ShellExperienceHost.exe"}, Kind::Shell},
    KindCase{"the touch keyboard", {.windowClass = kStoreCoreClass, .exe = "TextInputHost.exe"}, Kind::Shell},
    KindCase{"the lock screen", {.windowClass = kStoreCoreClass, .exe = "LockApp.exe"}, Kind::Shell},
    KindCase{"a Store app's own core window", {.windowClass = kStoreCoreClass, .exe = "CalculatorApp.exe"}, Kind::Ordinary},
    KindCase{"a class named like the shell's in another case", {.windowClass = "shell_traywnd"}, Kind::Ordinary},
    KindCase{"a menu", {.windowClass = "#32768", .popup = true}, Kind::Popup},
    KindCase{"a tooltip", {.windowClass = "tooltips_class32", .popup = true}, Kind::Popup},
    KindCase{"a drop-down list", {.windowClass = "ComboLBox", .popup = true}, Kind::Popup},
    KindCase{"a drop shadow", {.windowClass = "SysShadow"}, Kind::Popup},
    KindCase{"a drag image", {.windowClass = "SysDragImage"}, Kind::Popup},
    KindCase{"an input method's window", {.windowClass = "IME"}, Kind::Popup},
    KindCase{"a text service's window", {.windowClass = "MSCTFIME UI"}, Kind::Popup},
    KindCase{"an owned popup that takes no activation", kOwnedQuiet, Kind::Popup},
    KindCase{"an owned tool popup", {.windowClass = "Autocomplete", .popup = true, .owned = true, .toolWindow = true}, Kind::Popup},
    KindCase{"an owned popup with a caption (a dialog)", {.windowClass = "#32770", .caption = true, .popup = true, .owned = true, .toolWindow = true}, Kind::Ordinary},
    KindCase{"an owned popup that takes activation", {.windowClass = "Splash", .popup = true, .owned = true}, Kind::Ordinary},
    KindCase{"a popup of its own, owned by no one", {.windowClass = "Overlay", .popup = true, .noActivate = true}, Kind::Ordinary}),
    CaseName());

} // namespace
