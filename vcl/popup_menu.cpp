#include "popup_menu.h"

#include "runtime/handle.h"
#include "runtime/wide_text.h"

namespace {

// The system menu takes commands that are multiples of 16 below 0xF000
// (the system's own); the items' ids are in a range of their own.
constexpr UINT kFirstId = 0x4000;
constexpr UINT kIdStep = 16;
constexpr UINT kLastId = 0xE000;

bool IsOurs(UINT id) { return id >= kFirstId && id < kLastId; }

struct DestroyMenuHandle {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using MenuHandle = UniqueHandle<HMENU, DestroyMenuHandle>;

} // namespace

void TPopupMenu::Append(HMENU menu, const std::vector<TMenuItem>& items)
{
    for (const TMenuItem& item : items) {
        const UINT id = nextId_;
        nextId_ += kIdStep;
        if (item.caption.empty()) {
            AppendMenuW(menu, MF_SEPARATOR, id, nullptr);
            continue;
        }
        const std::wstring caption = Widen(item.caption);
        if (!item.items.empty()) {
            const HMENU sub = CreatePopupMenu();
            if (!sub) continue;
            Append(sub, item.items);
            // The submenu is its parent's from here on, destroyed with it.
            if (!AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), caption.c_str())) DestroyMenu(sub);
            continue;
        }
        AppendMenuW(menu, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED) | (item.OnClick ? 0 : MF_GRAYED), id,
                    caption.c_str());
        if (item.OnClick) clicks_[id] = item.OnClick;
    }
}

bool TPopupMenu::Run(UINT id)
{
    const auto click = clicks_.find(id);
    if (click == clicks_.end()) return false;
    const Callback<void()> chosen = click->second; // the click may build the menu anew
    chosen();
    return true;
}

void TPopupMenu::Popup(HWND owner, POINT at)
{
    if (!OnPopup) return;
    const MenuHandle menu(CreatePopupMenu());
    if (!menu.Get()) return;
    clicks_.clear();
    nextId_ = kFirstId;
    Append(menu.Get(), OnPopup());
    // The owner in front, so that the menu closes when the user clicks elsewhere.
    SetForegroundWindow(owner);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
    if (chosen) Run(chosen);
}

void TPopupMenu::FillSystemMenu(HMENU systemMenu)
{
    if (!OnPopup || !systemMenu) return;
    for (int at = GetMenuItemCount(systemMenu) - 1; at >= 0; --at) {
        const UINT id = GetMenuItemID(systemMenu, at);
        const HMENU sub = GetSubMenu(systemMenu, at);
        if (IsOurs(id) || (sub && GetMenuItemCount(sub) > 0 && IsOurs(GetMenuItemID(sub, 0))))
            DeleteMenu(systemMenu, static_cast<UINT>(at), MF_BYPOSITION);
    }
    clicks_.clear();
    nextId_ = kFirstId;
    std::vector<TMenuItem> items{TMenuItem{}}; // parted from the system's own items
    for (TMenuItem& item : OnPopup()) items.push_back(std::move(item));
    Append(systemMenu, items);
}

bool TPopupMenu::SystemCommand(UINT id) { return IsOurs(id) && Run(id); }
