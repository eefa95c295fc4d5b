// TRxTrayIcon: the program's icon in the notification area, with a hint and
// click events. The icon is added when the object is created and removed
// when it is destroyed; it comes back when the taskbar restarts, and is
// tried again then when it could not be added. A click is the release of a
// button that was pressed on the icon.
#pragma once

#include "monitor/tray_click.h"
#include "runtime/system_library.h"
#include "vcl/window.h"
#include "text/callback.h"

#include <shellapi.h>

#include <string>

class TForm;

struct TrayIconArgs {
    const char* name;
    const char* hint;
    const char* iconResource = "MAINICON";
};

class TRxTrayIcon : private Window {
public:
    TRxTrayIcon(TForm& owner, const TrayIconArgs& args);
    ~TRxTrayIcon() override;

    using ClickHandler = Callback<void(TRxTrayIcon& sender, TMouseButton button, TShiftState shift, int x, int y)>;
    ClickHandler OnClick;

    // Whether the notification area shows the icon, adding it first when
    // it does not yet (the notification area may not be there at start).
    bool EnsureShown();
    // A notification from the icon, which the system holds back in the
    // user's quiet time (the first hours after a first sign-in, and while
    // a program is in fullscreen or presenting).
    bool Notify(const std::string& title, const std::string& text);

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnException(const Exception& e) override;
    void AddIcon();
    void IconMessage(UINT mouseMessage);

    using NotifyIconFunction = BOOL(WINAPI*)(DWORD, NOTIFYICONDATAW*);

    TForm& owner_;
    const TrayIconArgs& args_;
    UINT taskbarCreated_;
    SystemLibrary shell32_{L"shell32.dll"};
    NotifyIconFunction notifyIcon_;
    ClickTracker clicks_;
    bool shown_ = false;
};
