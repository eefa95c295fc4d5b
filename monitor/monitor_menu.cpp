/*
 * Builds the monitor's menu from a snapshot of its state, and starts this program a second time as
 * the finder. Each item carries its own copy of the callback it runs, since a click comes after
 * the arguments may be gone. The snapshot can be out of date by then, so a held window is checked
 * again when its item is clicked.
 */
#include "monitor_menu.h"

#include "settings/file_bytes.h"
#include "runtime/handle.h"
#include "runtime/this_program.h"
#include "runtime/wide_text.h"

namespace {

// The title as the window has it; a window with none shows its class.
std::string TitleOf(HWND window)
{
    // Longer titles are cut to 255 characters and the null. Zero from the title call means an
    // empty title or a failure, and both fall through to the class name.
    wchar_t text[256] = {};
    if (GetWindowTextW(window, text, 256) > 0) return Narrow(text);
    GetClassNameW(window, text, 256);
    return Narrow(text);
}

// In front, as the user would bring it, restored first when minimized.
void BringInFront(HWND window)
{
    if (!IsWindow(window)) return;
    // The asynchronous call does not wait for the window's own thread, so a window that hangs
    // cannot hang the menu with it.
    if (IsIconic(window)) ShowWindowAsync(window, SW_RESTORE);
    SetForegroundWindow(window);
}

// "&" is the menu's key letter: a title's own is doubled.
std::string MenuText(const std::string& text)
{
    // "Salt & Pepper" becomes "Salt && Pepper", which the menu draws with a single "&" and no
    // underlined letter.
    std::string shown;
    for (const char c : text) {
        shown += c;
        if (c == '&') shown += '&';
    }
    return shown;
}

TMenuItem Command(std::string caption, Callback<void()> click, bool checked = false)
{
    TMenuItem item;
    item.caption = std::move(caption);
    item.checked = checked;
    item.OnClick = std::move(click);
    return item;
}

} // namespace

std::string HeldWindowText(const std::string& title, const std::string& holder) { return title + " - " + holder; }

std::vector<TMenuItem> MonitorMenuItems(const MonitorMenuArgs& args)
{
    TMenuItem held;
    held.caption = "&Windows it holds";
    // With 43 windows held, the first 40 get items and the line after them says "and 3 more".
    for (std::size_t i = 0; i < args.held.size() && i < kMostHeldShown; ++i)
        held.items.push_back(Command(MenuText(HeldWindowText(TitleOf(args.held[i].window), args.held[i].holder)),
                                     [window = args.held[i].window, open = args.openPanel] {
                                         BringInFront(window);
                                         // The window may have closed since the menu was built,
                                         // and its handle then opens no panel.
                                         if (open && IsWindow(window)) open(window);
                                     }));
    if (args.held.size() > kMostHeldShown)
        held.items.push_back(Command("and " + std::to_string(args.held.size() - kMostHeldShown) + " more", nullptr));
    // Put in one by one: a list in braces would copy each item, submenu and all.
    std::vector<TMenuItem> items;
    // Exactly eight items follow, so the list never has to grow and move those already in it.
    items.reserve(8);
    items.push_back(Command("&Pause", args.pause, args.paused));
    items.push_back(std::move(held));
    items.push_back(Command("&Choose a window\u2026", args.chooseWindow));
    items.push_back(Command("&Edit monitor.ini", args.editSettings));
    items.push_back(Command("Open the &finder", args.openFinder));
    items.push_back(Command("&Start at sign-in", args.toggleSignIn, args.startsAtSignIn));
    items.emplace_back();
    items.push_back(Command("E&xit", args.exit));
    return items;
}

std::string StartFinder(const std::string& folder)
{
    const std::wstring program = ThisProgramPath();
    if (program.empty()) return "this program's file cannot be named";
    // The quotes keep a path with spaces as one argument. The string is not const because
    // CreateProcessW may write into the command line it is given.
    std::wstring commandLine = L"\"" + program + L"\" find";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, Widen(folder).c_str(), &startup,
                        &started))
        return "the finder cannot be started: " + FileErrorText(GetLastError());
    // Closing these does not end the finder; kept open, each start would leak two handles.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return {};
}
