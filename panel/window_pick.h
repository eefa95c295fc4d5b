// WindowPick: the user chooses a window with the mouse. While a pick runs, a
// window of the program's own covers the whole desktop, all but invisible
// (at an opacity of 1 of 255; it shows what the screen showed as the pick
// began, so that where opacity is not drawn it still looks like the
// screen): the pointer is a cross over every window, and no click reaches
// the window beneath. The top-level window under the pointer that may be
// chosen is outlined by an OutlineFrame; the window itself is not touched.
// A left click chooses it (OnChosen); Esc, a right click or another window
// taking the focus end the pick with nothing chosen. The program's own
// windows, the shell's, popups (menus, tooltips) and cloaked windows cannot
// be chosen: the frame does not go round them, and a click on them chooses
// nothing.
#pragma once

#include "desktop/cloaking.h"
#include "panel/outline_frame.h"
#include "vcl/tool_window.h"
#include "text/callback.h"

#include <memory>

class PickCover;

class WindowPick : public ToolWindow {
public:
    WindowPick();
    ~WindowPick() override;

    Callback<void(HWND)> OnChosen;

    // Starts a pick; while one runs, this does nothing.
    void Start();

private:
    friend class PickCover;
    // Whether the window may be chosen: another application's top-level
    // window that the program may change, shown on this desktop.
    bool Choosable(HWND window) const;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The pointer is at `at` on the screen: the frame follows the window there.
    void Moved(POINT at);
    // The pick ends, with the window under the pointer or with none; the
    // cover goes once its own message is over.
    void End(bool choose);

    Cloaking cloaking_;
    OutlineFrame frame_;
    std::unique_ptr<PickCover> cover_;
    HWND under_ = nullptr; // the window the frame is round
};
