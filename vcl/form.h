// TForm: a top-level window built from a stored design. Its controls and
// timers register themselves with it when they are constructed as members of
// the derived form; Build creates the window, then every control in tab
// order, then raises OnCreate. Every position, size and font of the design
// is scaled to the window's resolution, and laid out again when it changes. Commands and timer ticks are routed to the
// component they belong to.
#pragma once

#include "vcl/dark_mode.h"
#include "vcl/form_host.h"
#include "vcl/gdi.h"
#include "vcl/window.h"

#include <string>
#include <vector>

class TApplication;
class TControl;
class TPopupMenu;
class TTimer;

enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
enum class TWindowState { wsNormal, wsMinimized };

struct FormDesign {
    const char* className;
    const char* caption;
    int clientWidth;
    int clientHeight;
    unsigned borderIcons = biSystemMenu | biMinimize; // with a fixed single border
    bool stayOnTop = false;
    const char* fontName = "MS Sans Serif";
    int fontHeight = -11;
};

class TForm : public Window {
public:
    TForm(FormHost& application, const FormDesign& design);

    // Creates the window from the design, then its controls, then raises
    // OnCreate: the application does it for the forms it creates, and a
    // component for a form it opens and closes itself.
    void Build();

    void Show();
    void SetCaption(const std::string& caption);
    void Hide();
    void Close();
    void SetWindowState(TWindowState state);

    FormHost& Application() const { return application_; }
    // The menu shows on a right click on the form (its controls that take
    // no clicks of their own included) and at the end of its system menu.
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }

protected:
    virtual void OnCreate() {}
    // The resolution of the monitor the new window is on, which need not be
    // the system's (a second monitor, a scale changed since sign-in).
    virtual unsigned OpenedDpi() const;
    // The user's session is ending: the process ends once this returns.
    virtual void OnEndSession() {}
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnException(const Exception& e) override;

private:
    friend class TApplication;
    friend class TControl;
    friend class TTimer;

    // The session's dark or light, and a change of it (WM_SETTINGCHANGE).
    void SettingChanged(const wchar_t* area);
    // The design's frame at dpi_, for the window's style.
    RECT Frame(DWORD style, DWORD exStyle) const;
    Font DesignFont() const;
    void CreateControls();
    void DpiChanged(unsigned dpi, const RECT& suggested);
    void Command(HWND control, WORD code);
    // The dialog manager's word to move the focus (a label's access key).
    void NextControl(WPARAM control, bool named);
    void Scrolled(HWND control, WORD code);
    void Activated(bool active);
    void Tick(UINT_PTR id);
    void ContextMenu(LPARAM at);

    FormHost& application_;
    const FormDesign& design_;
    unsigned dpi_ = 96; // the resolution the form is laid out at
    Font font_;
    DarkMode darkMode_;
    TWindowState windowState_ = TWindowState::wsNormal;
    HWND focused_ = nullptr; // the control that had the focus when the form was last left
    std::vector<TControl*> controls_;
    std::vector<TTimer*> timers_;
    TPopupMenu* popupMenu_ = nullptr;
};
