// FeedbackNote: a small note near a window that says what a hotkey did
// ("62 %", "click-through on"), shown for about a second. It never takes
// the focus or a click: clicks pass through it to whatever lies below.
#pragma once

#include "vcl/gdi.h"
#include "vcl/window.h"

#include <string>

class FeedbackNote : public Window {
public:
    FeedbackNote();

    // Shows the text at the top of `target`, in place of any earlier note.
    void Show(HWND target, const std::string& text);

    static constexpr UINT kShownMs = 1000;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint();

    Font font_;
    std::wstring text_;
};
