// The class library's controls over the window manager's own: TLabel, TEdit,
// TButton, TCheckBox and TTrackBar. Each takes its design row (name, text, position, size, tab
// order) and registers with its owner form, which creates the window.
// Events are callable members that the form wires in one place.
#pragma once

#include "text/callback.h"

#include <windows.h>
#include <commctrl.h>

#include <string>

class FormHost;
class TForm;

struct ControlArgs {
    const char* name;
    const char* text = "";
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int tabOrder = -1; // -1: not a tab stop
};

class TControl {
public:
    TControl(TForm& owner, const ControlArgs& args);
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    virtual ~TControl() = default;

    // The window belongs to the form's window and goes with it.
    HWND Handle() const { return hwnd_; }
    const ControlArgs& Args() const { return args_; }

    std::string Text() const;
    void SetText(const std::string& text);

protected:
    friend class TForm;
    virtual HWND CreateControl(HWND parent, HMENU id) = 0;
    // Called once the window has its place and the form's font, and again
    // whenever the resolution changes.
    virtual void Created(HFONT) {}
    virtual void Scaled(unsigned /*dpi*/) {}
    virtual void Command(WORD) {}
    // A scroll bar or slider moved (WM_HSCROLL's code).
    virtual void Scrolled(WORD) {}
    // The text changed: a label takes its size again.
    virtual void TextChanged() {}

    // Creates a child window of a class the window manager provides.
    HWND CreateChild(const char* className, DWORD style, DWORD exStyle, HWND parent, HMENU id) const;

    const ControlArgs& args_;

private:
    // The design's rectangle at `dpi`, with the form's font.
    void Place(unsigned dpi, HFONT font);

    HWND hwnd_ = nullptr;
};

// A label sizes itself to its text, on one line.
class TLabel : public TControl {
public:
    using TControl::TControl;

protected:
    HWND CreateControl(HWND parent, HMENU id) override;
    void Created(HFONT font) override;
    void TextChanged() override;

private:
    void FitText();
};

// A label whose "&" marks the access key of the control after it in tab
// order. Given a tab order, it takes its place there just before that
// control, but Tab never stops on it.
class TKeyLabel : public TLabel {
public:
    using TLabel::TLabel;

protected:
    HWND CreateControl(HWND parent, HMENU id) override;
};

// A line of text of the design's width; what does not fit ends in "...".
class TTextLine : public TControl {
public:
    using TControl::TControl;

protected:
    HWND CreateControl(HWND parent, HMENU id) override;
};

class TEdit : public TControl {
public:
    using TControl::TControl;

protected:
    HWND CreateControl(HWND parent, HMENU id) override;
};

class TButton : public TControl {
public:
    using TControl::TControl;
    Callback<void()> OnClick;

protected:
    HWND CreateControl(HWND parent, HMENU id) override;
    void Command(WORD code) override;
};

class TCheckBox : public TControl {
public:
    using TControl::TControl;
    Callback<void()> OnClick;

    bool Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void SetChecked(bool checked) { SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0); }

protected:
    HWND CreateControl(HWND parent, HMENU id) override;
    void Command(WORD code) override;
};

struct TrackBarArgs {
    ControlArgs control;
    int min = 0;
    int max = 100;
    int lineSize = 1;
    int pageSize = 10;
};

// A horizontal slider. Up and Page Up move it towards the high end, as Right
// does: the system's own slider moves Page Down to the right, which reads
// backwards for a slider that stands for "more". OnChange comes with every
// move, a drag's included.
class TTrackBar : public TControl {
public:
    TTrackBar(TForm& owner, const TrackBarArgs& args);
    Callback<void(int)> OnChange;

    int Position() const { return static_cast<int>(SendMessageW(Handle(), TBM_GETPOS, 0, 0)); }
    // Moves the slider without raising OnChange.
    void SetPosition(int position) { SendMessageW(Handle(), TBM_SETPOS, TRUE, position); }

protected:
    HWND CreateControl(HWND parent, HMENU id) override;
    void Scrolled(WORD code) override;

private:
    static LRESULT CALLBACK KeysUpward(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

    const TrackBarArgs& trackArgs_;
    FormHost& host_; // which keeps comctl32 for the slider's window
};
