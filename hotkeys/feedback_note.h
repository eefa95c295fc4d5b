// FeedbackNote: a small note near a window that says what a hotkey did
// ("158 (62 %)", "click-through on"), shown for about a second, a longer one
// longer, always whole on the screen (hotkeys/note_place.h) and at the
// resolution of the target's monitor, dark in a dark session and in the
// system's colours otherwise (high contrast's too). It never
// takes the focus or a click: clicks pass through it to whatever lies below.
#pragma once

#include "vcl/dark_mode.h"
#include "vcl/gdi.h"
#include "vcl/window.h"

#include <string>

class FeedbackNote : public Window {
public:
    FeedbackNote();

    // Shows the text at the top of `target`, in place of any earlier note.
    void Show(HWND target, const std::string& text);

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint();

    unsigned dpi_; // of the monitor the note was last shown on
    Font font_;
    std::wstring text_;
    DarkMode session_;        // read at each showing: the user may change it meanwhile
    SurfaceColours colours_;
};
