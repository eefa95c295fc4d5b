// The class library's controls over the window manager's own: TLabel, TEdit
// and TButton. Each takes its design row (name, text, position, size, tab
// order) and registers with its owner form, which creates the window.
// Events are callable members that the form wires in one place.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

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

protected:
    friend class TForm;
    virtual HWND CreateControl(HWND parent, HMENU id) = 0;
    // Called once the window has its place and the form's font, and again
    // whenever the resolution changes.
    virtual void Created(HFONT) {}
    virtual void Scaled(unsigned /*dpi*/) {}
    virtual void Command(WORD) {}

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
    std::function<void()> OnClick;

protected:
    HWND CreateControl(HWND parent, HMENU id) override;
    void Command(WORD code) override;
};
