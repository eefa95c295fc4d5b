// TPopupMenu: a menu built afresh each time it opens, from items as values
// (a caption, a check mark, sub-items, what choosing it does). It shows
// at a point on the screen, on a right click, and, given to a form, at the
// end of the form's system menu too, so that both show the same items.
#pragma once

#include "text/callback.h"

#include <windows.h>

#include <map>
#include <string>
#include <vector>

struct TMenuItem {
    std::string caption; // "&" before the key letter; empty for a separator
    bool checked = false;
    std::vector<TMenuItem> items; // a submenu
    Callback<void()> OnClick;
};

class TPopupMenu {
public:
    // The items as they are now, asked each time the menu opens.
    Callback<std::vector<TMenuItem>()> OnPopup;

    // Shows the menu at `at` (screen coordinates) and runs the item chosen.
    void Popup(HWND owner, POINT at);
    // Puts the items at the end of `systemMenu`, in place of the ones put
    // there before, as the window's system menu opens.
    void FillSystemMenu(HMENU systemMenu);
    // A command of the system menu: whether it was one of the items (then
    // it has been run).
    bool SystemCommand(UINT id);

private:
    void Append(HMENU menu, const std::vector<TMenuItem>& items);
    bool Run(UINT id);

    UINT nextId_ = 0;
    std::map<UINT, Callback<void()>> clicks_;
};
