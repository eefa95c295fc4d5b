#include "form.h"

#include "vcl/controls.h"
#include "vcl/dpi.h"
#include "vcl/dpi_awareness.h"
#include "vcl/popup_menu.h"
#include "vcl/timer.h"

#include <windowsx.h>

#include <cwchar>
#include "vcl/design_font.h"
#include "runtime/wide_text.h"

namespace {

constexpr DWORD kSingleBorder = WS_CAPTION | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
constexpr int kFirstControlId = 100; // clear of IDOK and IDCANCEL, which Enter and Escape send

DWORD StyleFor(const FormDesign& design)
{
    DWORD style = kSingleBorder;
    if (design.borderIcons & biSystemMenu) style |= WS_SYSMENU;
    if (design.borderIcons & biMinimize) style |= WS_MINIMIZEBOX;
    if (design.borderIcons & biMaximize) style |= WS_MAXIMIZEBOX;
    return style;
}

} // namespace

TForm::TForm(FormHost& application, const FormDesign& design) : application_(application), design_(design) {}

// The leading :: reaches the free function, which this method's name hides. A design height of -11
// at 120 dpi asks for -14 (13.75 rounded away from zero).
Font TForm::DesignFont() const { return ::DesignFont(design_.fontName, ScaledForDpi(design_.fontHeight, dpi_)); }

unsigned TForm::OpenedDpi() const { return DpiOfWindow(Handle()); }

RECT TForm::Frame(DWORD style, DWORD exStyle) const
{
    RECT frame{0, 0, ScaledForDpi(design_.clientWidth, dpi_), ScaledForDpi(design_.clientHeight, dpi_)};
    AdjustWindowRectForDpi(frame, style, exStyle, dpi_);
    return frame;
}

void TForm::Build()
{
    dpi_ = SystemDpi();
    font_ = DesignFont();
    const DWORD style = StyleFor(design_);
    const DWORD exStyle = WS_EX_CONTROLPARENT | (design_.stayOnTop ? WS_EX_TOPMOST : 0);
    const RECT frame = Frame(style, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;

    CreateArgs args;
    args.className = design_.className;
    args.text = design_.caption;
    args.style = style;
    args.exStyle = exStyle;
    args.left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    args.top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    args.width = width;
    args.height = height;
    args.background = GetSysColorBrush(COLOR_BTNFACE);
    args.icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    CreateHandle(args);
    // Laid out from the first moment for the monitor it opened on, as a
    // move there lays it out (DpiChanged), its centre kept.
    if (const unsigned opened = OpenedDpi(); opened != dpi_) {
        dpi_ = opened;
        font_ = DesignFont();
        const RECT scaled = Frame(style, exStyle);
        const int scaledWidth = scaled.right - scaled.left;
        const int scaledHeight = scaled.bottom - scaled.top;
        SetWindowPos(Handle(), nullptr, args.left + (width - scaledWidth) / 2, args.top + (height - scaledHeight) / 2, scaledWidth,
                     scaledHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    darkMode_.Apply(Handle());
    CreateControls();
    OnCreate();
}

void TForm::SettingChanged(const wchar_t* area)
{
    if (area && std::wcscmp(area, L"ImmersiveColorSet") == 0) darkMode_.Apply(Handle());
}

void TForm::CreateControls()
{
    int id = kFirstControlId;
    for (TControl* control : controls_) {
        control->hwnd_ = control->CreateControl(Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)));
        control->Place(dpi_, font_.Get());
    }
    // The dialog manager tabs in z-order, so the z-order is the tab order.
    // A form has a few controls: each goes in after those of its tab order
    // or a lower one, so that equal orders keep the design's order.
    std::vector<TControl*> tabbing;
    for (TControl* control : controls_) {
        const int order = control->Args().tabOrder;
        if (order < 0) continue;
        auto at = tabbing.end();
        while (at != tabbing.begin() && (*(at - 1))->Args().tabOrder > order) --at;
        tabbing.insert(at, control);
    }
    HWND previous = HWND_TOP;
    for (TControl* control : tabbing) {
        SetWindowPos(control->Handle(), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control->Handle();
    }
    for (TTimer* timer : timers_) timer->Start();
}

// The window moved to a monitor of another resolution, or the resolution
// changed: the design is laid out again at the new one, in the place the
// system suggests.
void TForm::DpiChanged(unsigned dpi, const RECT& suggested)
{
    dpi_ = dpi;
    Font font = DesignFont();
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (TControl* control : controls_) control->Place(dpi_, font.Get());
    // The old font is given up only now, because until Place has run for every control some still
    // draw with it: WM_SETFONT hands over the handle, not a copy.
    font_ = std::move(font);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TForm::Show()
{
    ShowWindow(Handle(), windowState_ == TWindowState::wsMinimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
}

// As in a dialog: the focus comes back to the control that had it, or at
// first to the first control in tab order.
void TForm::Activated(bool active)
{
    if (!active) {
        const HWND focus = GetFocus();
        // Remembers the focus only when it is on one of this form's own controls.
        if (focus && IsChild(Handle(), focus)) focused_ = focus;
        return;
    }
    // The remembered window may have been destroyed since, so it is checked before use.
    if (!focused_ || !IsWindow(focused_)) focused_ = GetNextDlgTabItem(Handle(), nullptr, FALSE);
    if (focused_) SetFocus(focused_);
}

void TForm::SetCaption(const std::string& caption) { SetWindowTextW(Handle(), Widen(caption).c_str()); }

void TForm::Hide() { ShowWindow(Handle(), SW_HIDE); }

void TForm::Close() { SendMessageW(Handle(), WM_CLOSE, 0, 0); }

void TForm::SetWindowState(TWindowState state)
{
    windowState_ = state;
    // A hidden form only records the state; Show applies it later.
    if (IsWindowVisible(Handle()))
        ShowWindow(Handle(), state == TWindowState::wsMinimized ? SW_MINIMIZE : SW_SHOWNORMAL);
}

void TForm::Command(HWND control, WORD code)
{
    for (TControl* c : controls_)
        if (c->Handle() == control) c->Command(code);
}

void TForm::NextControl(WPARAM control, bool named)
{
    const HWND next = named ? reinterpret_cast<HWND>(control) : GetNextDlgTabItem(Handle(), GetFocus(), control != 0);
    if (next) SetFocus(next);
}

void TForm::Scrolled(HWND control, WORD code)
{
    for (TControl* c : controls_)
        if (c->Handle() == control) c->Scrolled(code);
}

void TForm::Tick(UINT_PTR id)
{
    for (TTimer* timer : timers_)
        if (timer->Id() == id) timer->Tick();
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (lParam) Command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_NEXTDLGCTL:
        NextControl(wParam, LOWORD(lParam) != 0);
        return 0;
    case WM_HSCROLL:
        if (lParam) Scrolled(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
        return 0;
    case WM_TIMER:
        Tick(wParam);
        return 0;
    case WM_ACTIVATE:
        Activated(LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam));
        return 0;
    case WM_SETTINGCHANGE:
        SettingChanged(reinterpret_cast<const wchar_t*>(lParam));
        break;
    case WM_DPICHANGED:
        DpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_ENDSESSION:
        if (wParam) OnEndSession();
        return 0;
    case WM_CONTEXTMENU:
        if (!popupMenu_) break;
        ContextMenu(lParam);
        return 0;
    case WM_INITMENUPOPUP:
        if (HIWORD(lParam) && popupMenu_) popupMenu_->FillSystemMenu(reinterpret_cast<HMENU>(wParam));
        break;
    case WM_SYSCOMMAND:
        if (popupMenu_ && popupMenu_->SystemCommand(static_cast<UINT>(wParam & 0xFFF0))) return 0;
        break;
    case WM_DESTROY:
        application_.FormDestroyed(*this);
        return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

void TForm::OnException(const Exception& e) { application_.ShowException(e); }

// From the keyboard (Shift+F10, the menu key) the point is (-1, -1): the
// menu shows at the window's top left corner then.
void TForm::ContextMenu(LPARAM at)
{
    // The coordinates are signed: a monitor left of or above the primary one gives negative
    // values, which LOWORD and HIWORD would turn into large positive ones.
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (point.x == -1 && point.y == -1) {
        RECT rect{};
        GetWindowRect(Handle(), &rect);
        point = {rect.left, rect.top};
    }
    popupMenu_->Popup(Handle(), point);
}
