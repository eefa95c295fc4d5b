#include "form.h"

#include "vcl/controls.h"
#include "vcl/timer.h"

#include <algorithm>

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

void TForm::Build()
{
    font_ = Font(CreateFontA(design_.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             design_.fontName));
    const DWORD style = StyleFor(design_);
    const DWORD exStyle = WS_EX_CONTROLPARENT | (design_.stayOnTop ? WS_EX_TOPMOST : 0);
    RECT frame{0, 0, design_.clientWidth, design_.clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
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
    args.icon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
    CreateHandle(args);

    CreateControls();
    OnCreate();
}

void TForm::CreateControls()
{
    int id = kFirstControlId;
    for (TControl* control : controls_) {
        control->hwnd_ = control->CreateControl(Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)));
        SendMessageA(control->hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
        control->Created(font_.Get());
    }
    // The dialog manager tabs in z-order, so the z-order is the tab order.
    std::vector<TControl*> tabbing;
    for (TControl* control : controls_)
        if (control->Args().tabOrder >= 0) tabbing.push_back(control);
    std::stable_sort(tabbing.begin(), tabbing.end(),
                     [](const TControl* a, const TControl* b) { return a->Args().tabOrder < b->Args().tabOrder; });
    HWND previous = HWND_TOP;
    for (TControl* control : tabbing) {
        SetWindowPos(control->Handle(), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control->Handle();
    }
    for (TTimer* timer : timers_) timer->Start();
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
        if (focus && IsChild(Handle(), focus)) focused_ = focus;
        return;
    }
    if (!focused_ || !IsWindow(focused_)) focused_ = GetNextDlgTabItem(Handle(), nullptr, FALSE);
    if (focused_) SetFocus(focused_);
}

void TForm::Hide() { ShowWindow(Handle(), SW_HIDE); }

void TForm::Close() { SendMessageA(Handle(), WM_CLOSE, 0, 0); }

void TForm::SetWindowState(TWindowState state)
{
    windowState_ = state;
    if (IsWindowVisible(Handle()))
        ShowWindow(Handle(), state == TWindowState::wsMinimized ? SW_MINIMIZE : SW_SHOWNORMAL);
}

void TForm::Command(HWND control, WORD code)
{
    for (TControl* c : controls_)
        if (c->Handle() == control) c->Command(code);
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
    case WM_TIMER:
        Tick(wParam);
        return 0;
    case WM_ACTIVATE:
        Activated(LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam));
        return 0;
    case WM_ENDSESSION:
        if (wParam) OnEndSession();
        return 0;
    case WM_DESTROY:
        application_.FormDestroyed(*this);
        return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

void TForm::OnException(const Exception& e) { application_.ShowException(e); }
