/*
 * Wraps the window manager's static, edit and button classes as controls of a form. The
 * constructor only registers the control; the form later creates the window, calls Place, and
 * passes notifications to Command. Place runs again at each change of resolution, always from the
 * design's unscaled numbers, so rounding does not build up.
 */
#include "controls.h"

#include "vcl/dpi.h"
#include "vcl/form.h"
#include "vcl/gdi.h"
#include "vcl/window.h"
#include "vcl/wide_text.h"

// args_ is a reference, so the design row must outlive the control.
TControl::TControl(TForm& owner, const ControlArgs& args) : args_(args) { owner.controls_.push_back(this); }

std::string TControl::Text() const
{
    return WindowText(hwnd_);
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

void TLabel::Created(HFONT font)
{
    WindowDc dc(Handle());
    // Text is measured with whatever font the device context has selected, so the label's own must
    // be selected first.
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
