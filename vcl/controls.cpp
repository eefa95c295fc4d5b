#include "controls.h"

#include "vcl/dpi.h"
#include "vcl/form.h"
#include "vcl/gdi.h"
#include "vcl/window.h"
#include "runtime/wide_text.h"
#include "text/exception.h"
#include "vcl/form_host.h"

// args_ is a reference, so the design row must outlive the control.
TControl::TControl(TForm& owner, const ControlArgs& args) : args_(args) { owner.controls_.push_back(this); }

std::string TControl::Text() const
{
    return WindowText(hwnd_);
}

void TControl::SetText(const std::string& text)
{
    SetWindowTextW(hwnd_, Widen(text).c_str());
    TextChanged();
}

void TControl::Place(unsigned dpi, HFONT font)
{
    // A length of 13 at 120 dpi becomes 16 (16.25 rounded).
    SetWindowPos(hwnd_, nullptr, ScaledForDpi(args_.left, dpi), ScaledForDpi(args_.top, dpi),
                 ScaledForDpi(args_.width, dpi), ScaledForDpi(args_.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Comes after the size and font are set, because a label measures its text and replaces the
    // design's size.
    Created(font);
    Scaled(dpi);
}

HWND TControl::CreateChild(const char* className, DWORD style, DWORD exStyle, HWND parent, HMENU id) const
{
    const DWORD tabStop = args_.tabOrder >= 0 ? WS_TABSTOP : 0;
    return CreateWindowExW(exStyle, Widen(className).c_str(), Widen(args_.text).c_str(), WS_CHILD | WS_VISIBLE | tabStop | style, args_.left,
                           args_.top, args_.width, args_.height, parent, id, GetModuleHandleW(nullptr), nullptr);
}

HWND TLabel::CreateControl(HWND parent, HMENU id)
{
    return CreateChild("STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, parent, id);
}

HWND TKeyLabel::CreateControl(HWND parent, HMENU id)
{
    const HWND hwnd = CreateChild("STATIC", SS_LEFTNOWORDWRAP, 0, parent, id);
    SetWindowLongPtrW(hwnd, GWL_STYLE, GetWindowLongPtrW(hwnd, GWL_STYLE) & ~WS_TABSTOP);
    return hwnd;
}

HWND TTextLine::CreateControl(HWND parent, HMENU id)
{
    return CreateChild("STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS, 0, parent, id);
}

void TLabel::Created(HFONT) { FitText(); }

void TLabel::TextChanged() { FitText(); }

void TLabel::FitText()
{
    const auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
    WindowDc dc(Handle());
    SelectScope selected(dc.Dc(), font);
    SIZE extent{};
    const std::wstring text = Widen(Text());
    GetTextExtentPoint32W(dc.Dc(), text.c_str(), static_cast<int>(text.size()), &extent);
    SetWindowPos(Handle(), nullptr, 0, 0, extent.cx, extent.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND TEdit::CreateControl(HWND parent, HMENU id)
{
    return CreateChild("EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, parent, id);
}

HWND TButton::CreateControl(HWND parent, HMENU id)
{
    return CreateChild("BUTTON", BS_PUSHBUTTON, 0, parent, id);
}

void TButton::Command(WORD code)
{
    if (code == BN_CLICKED && OnClick) OnClick();
}

HWND TCheckBox::CreateControl(HWND parent, HMENU id)
{
    return CreateChild("BUTTON", BS_AUTOCHECKBOX, 0, parent, id);
}

void TCheckBox::Command(WORD code)
{
    if (code == BN_CLICKED && OnClick) OnClick();
}

TTrackBar::TTrackBar(TForm& owner, const TrackBarArgs& args)
    : TControl(owner, args.control), trackArgs_(args), host_(owner.Application())
{
}

HWND TTrackBar::CreateControl(HWND parent, HMENU id)
{
    if (!host_.UseCommonControls(ICC_BAR_CLASSES)) throw Exception("The system's common controls have no slider");
    const HWND hwnd = CreateChild(TRACKBAR_CLASSA, TBS_HORZ | TBS_NOTICKS, 0, parent, id);
    SendMessageW(hwnd, TBM_SETRANGEMIN, FALSE, trackArgs_.min);
    SendMessageW(hwnd, TBM_SETRANGEMAX, FALSE, trackArgs_.max);
    SendMessageW(hwnd, TBM_SETLINESIZE, 0, trackArgs_.lineSize);
    SendMessageW(hwnd, TBM_SETPAGESIZE, 0, trackArgs_.pageSize);
    SendMessageW(hwnd, TBM_SETPOS, TRUE, trackArgs_.max);
    // Subclassed through its window procedure, not comctl32's subclass
    // helpers, which only a static import of comctl32 would bring: every
    // run of the program, the one-shot's too, would then load it.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeysUpward));
    return hwnd;
}

// The class's own procedure does the rest, with Up and Page Up meaning more.
LRESULT CALLBACK TTrackBar::KeysUpward(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_KEYDOWN || message == WM_KEYUP) {
        switch (wParam) {
        case VK_PRIOR: wParam = VK_NEXT; break;
        case VK_NEXT: wParam = VK_PRIOR; break;
        case VK_UP: wParam = VK_DOWN; break;
        case VK_DOWN: wParam = VK_UP; break;
        }
    }
    const auto classProcedure = reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC));
    return CallWindowProcW(classProcedure, hwnd, message, wParam, lParam);
}

void TTrackBar::Scrolled(WORD code)
{
    if (code != TB_ENDTRACK && OnChange) OnChange(Position());
}
