// The monitor's own menu, opened as a user does (a right click on its
// picture, or Alt+Space for its system menu) and used by its key letters:
// each item does what it says, and the shortcut it makes is read back
// through the shell's link interface.
#include "monitor_fixture.h"
#include "target_window.h"

#include "monitor/monitor_menu.h"
#include "monitor/settings_editor.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class MonitorMenu : public Monitor {
protected:
    // The monitor's window shown in front, as a left click on the icon
    // shows it, then its menu opened on its picture.
    void OpenMenu()
    {
        ShowWindowAsync(form_, SW_SHOWNORMAL);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(form_) != 0; }, 3000));
        FocusForKeys(form_); // the keys that choose go to the menu then
        POINT client{0, 0};
        ClientToScreen(form_, &client);
        ClickAt({client.x + 40, client.y + 40}, MouseButton::Right);
        ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr; }, 3000)) << "no menu opened";
    }

    // The first visible popup menu on the desktop.
    static HWND Menu()
    {
        HWND menu = nullptr;
        while ((menu = FindWindowExA(nullptr, menu, "#32768", nullptr)))
            if (IsWindowVisible(menu)) return menu;
        return nullptr;
    }

    // A key letter into the open menu; the menu closes once it has acted.
    static void Choose(const std::string& key)
    {
        PressKey(key);
        ASSERT_TRUE(WaitUntil([] { return Menu() == nullptr; }, 3000)) << "the menu stayed open";
    }

    static std::string StartupShortcut()
    {
        PWSTR folder = nullptr;
        if (FAILED(SHGetKnownFolderPath(FOLDERID_Startup, 0, nullptr, &folder))) return {};
        char path[MAX_PATH * 2] = {};
        WideCharToMultiByte(CP_ACP, 0, folder, -1, path, sizeof path, nullptr, nullptr);
        CoTaskMemFree(folder);
        return std::string(path) + "\\Opalune monitor.lnk";
    }
};

struct Shortcut {
    std::string target, arguments, startIn;
};

// The shortcut read back through the shell's own interface.
std::optional<Shortcut> ReadShortcut(const std::string& path)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::optional<Shortcut> read;
    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
    const std::wstring wide(path.begin(), path.end());
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(wide.c_str(), STGM_READ))) {
        char target[MAX_PATH] = {}, arguments[MAX_PATH] = {}, startIn[MAX_PATH] = {};
        link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
        link->GetArguments(arguments, MAX_PATH);
        link->GetWorkingDirectory(startIn, MAX_PATH);
        read = Shortcut{target, arguments, startIn};
    }
    if (file) file->Release();
    if (link) link->Release();
    CoUninitialize();
    return read;
}

std::string Lower(std::string text)
{
    CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Pause from the picture's menu and from the system menu: every window
// as found while paused, the rules again once resumed.
TEST_F(MonitorMenu, PauseFromEitherMenu)
{
    TargetWindow target("Menu Paused", "MenuPausedClass");
    StartHidden("[Properties]\nUpdateTime=200\n[Rule menu]\nClass=MenuPausedClass\nAlpha=90\n");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 90; }, 3000));
    OpenMenu();
    Screenshot("monitor-menu", Menu());
    Choose("p");
    EXPECT_TRUE(WaitUntil([&] { return !target.Layered(); }, 2000)) << "not paused";
    // Alt+Space opens the system menu, with the same items.
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == form_; }, 2000));
    PressKey("alt+space");
    ASSERT_TRUE(WaitUntil([] { return Menu() != nullptr; }, 3000)) << "no system menu opened";
    Screenshot("monitor-system-menu", Menu());
    Choose("p");
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 90; }, 2000)) << "not resumed";
    CloseAndExpectExitZero();
}

// Whether `upper` is stacked above `lower`.
bool Above(HWND upper, HWND lower)
{
    for (HWND window = GetWindow(lower, GW_HWNDPREV); window; window = GetWindow(window, GW_HWNDPREV))
        if (window == upper) return true;
    return false;
}

// Windows it holds: choosing one brings it in front and opens its panel.
TEST_F(MonitorMenu, ChoosingAHeldWindowBringsItInFront)
{
    TargetWindow held("Menu Held", "MenuHeldClass");
    TargetWindow other("Menu Other", "MenuOtherClass");
    StartHidden("[Properties]\nUpdateTime=200\n[Rule held]\nClass=MenuHeldClass\nAlpha=120\n");
    ASSERT_TRUE(WaitUntil([&] { return held.Opacity() == 120; }, 3000));
    FocusForKeys(other.Handle());
    OpenMenu();
    PressKey("w");
    ASSERT_TRUE(WaitUntil([] {
        int menus = 0;
        for (HWND menu = nullptr; (menu = FindWindowExA(nullptr, menu, "#32768", nullptr));) menus += IsWindowVisible(menu) != 0;
        return menus == 2;
    }, 3000)) << "no submenu";
    Screenshot("monitor-menu-held", Menu());
    PressKey("Return");
    // In front of the other window, and its panel beside it, in front of all.
    HWND panel = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (panel = process_->FindWindowOfClass("TOpalunePanel")) && GetForegroundWindow() == panel; }, 3000));
    if (panel) {
        EXPECT_EQ(AskedText(panel), "Opalune - Menu Held");
    }
    EXPECT_TRUE(WaitUntil([&] { return Above(held.Handle(), other.Handle()); }, 3000));
    CloseAndExpectExitZero();
}

// Of many held windows the menu shows the first 40, each one's title and
// holder, and a greyed last item counts the rest.
TEST(MonitorMenuItems, ShowFortyHeldWindowsAndCountTheRest)
{
    std::vector<std::unique_ptr<TargetWindow>> windows;
    MonitorMenuArgs args;
    for (int i = 0; i < 45; ++i) {
        windows.push_back(std::make_unique<TargetWindow>("Menu Crowd " + std::to_string(i)));
        args.held.push_back({windows.back()->Handle(), "keys"});
    }
    const std::vector<TMenuItem> items = MonitorMenuItems(args);
    ASSERT_GE(items.size(), 2u);
    const std::vector<TMenuItem>& held = items[1].items;
    ASSERT_EQ(held.size(), 41u);
    EXPECT_EQ(held[39].caption, "Menu Crowd 39 - keys");
    EXPECT_TRUE(held[39].OnClick);
    EXPECT_EQ(held[40].caption, "and 5 more");
    EXPECT_FALSE(held[40].OnClick);
    args.held.resize(40);
    EXPECT_EQ(MonitorMenuItems(args)[1].items.size(), 40u);
}

// Without monitor.ini, Edit creates it with the example, all of it
// comments, and opens it in an editor; the finder starts in the folder.
TEST_F(MonitorMenu, EditCreatesTheFileAndTheFinderStarts)
{
    Start();
    WaitUntilHidden();
    OpenMenu();
    Choose("e");
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(scratch_.File("monitor.ini")) == kExampleSettings; }, 3000));
    HWND editor = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
        for (HWND window = nullptr; (window = FindWindowExA(nullptr, window, nullptr, nullptr));) {
            char title[256] = {};
            GetWindowTextA(window, title, sizeof title);
            if (IsWindowVisible(window) && Lower(title).find("monitor") != std::string::npos &&
                GetWindowThreadProcessId(window, nullptr) != GetWindowThreadProcessId(form_, nullptr)) {
                editor = window;
                return true;
            }
        }
        return false;
    }, 10000)) << "no editor showed monitor.ini";
    if (editor) {
        Screenshot("monitor-edit", editor);
        PostMessageA(editor, WM_CLOSE, 0, 0);
    }
    OpenMenu();
    Choose("f");
    HWND finder = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (finder = FindWindowA("TFinder", nullptr)) != nullptr; }, 10000));
    if (finder) PostMessageA(finder, WM_CLOSE, 0, 0);
    CloseAndExpectExitZero();
}

// Start at sign-in makes the shortcut (this program, `monitor`, this
// folder), and removes it when chosen again.
TEST_F(MonitorMenu, StartAtSignInMakesAndRemovesTheShortcut)
{
    const std::string shortcut = StartupShortcut();
    ASSERT_FALSE(shortcut.empty());
    DeleteFileA(shortcut.c_str());
    Start();
    WaitUntilHidden();
    OpenMenu();
    Choose("s");
    ASSERT_TRUE(WaitUntil([&] { return GetFileAttributesA(shortcut.c_str()) != INVALID_FILE_ATTRIBUTES; }, 3000));
    const auto read = ReadShortcut(shortcut);
    ASSERT_TRUE(read);
    EXPECT_EQ(Lower(read->target), Lower(BinDirectory() + "\\opalune.exe"));
    EXPECT_EQ(read->arguments, "monitor");
    EXPECT_EQ(Lower(read->startIn), Lower(scratch_.Path()));
    OpenMenu();
    Screenshot("monitor-menu-sign-in", Menu());
    Choose("s");
    EXPECT_TRUE(WaitUntil([&] { return GetFileAttributesA(shortcut.c_str()) == INVALID_FILE_ATTRIBUTES; }, 3000));
    OpenMenu();
    Choose("x");
    ASSERT_TRUE(process_->WaitForExit(5000));
    EXPECT_EQ(process_->ExitCode(), 0u);
}

} // namespace
