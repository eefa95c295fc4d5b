// WindowPanel: the panel of one window of another application, titled
// "Opalune - <the window's title>": the window's title, program and class;
// a slider "&Opacity" from 10 % to 100 %, each move shown on the window at
// once; check boxes "Click-&through" and "On to&p"; buttons "&Normal" (the
// window as found), "&Remember", "&Forget" and "Close". What it asks goes to
// its PanelActions, which hold the window as the keys do; the answer's
// note shows in the panel (Tell). It opens beside its window, on top, and
// closes when its window does, on Esc, Close or its close box: it asks
// `closed` to take it away then.
#pragma once

#include "vcl/controls.h"
#include "vcl/form.h"
#include "vcl/timer.h"
#include "text/callback.h"

#include <cstdint>
#include <string>

enum class PanelCommand { ClickThrough, OnTop, Normal, Remember, Forget };

// What the panel shows of its window: the look asked of it, or its own.
struct PanelLook {
    std::uint8_t alpha = 255;
    bool clickThrough = false;
    bool topmost = false;
};

struct PanelActions {
    Callback<void(HWND, std::uint8_t alpha)> opacity;
    Callback<void(HWND, PanelCommand)> command;
    Callback<PanelLook(HWND)> look;
    Callback<void(HWND)> closed;
};

class WindowPanel : public TForm {
public:
    WindowPanel(FormHost& host, HWND target, const PanelActions& actions);

    TTextLine TitleLine;
    TTextLine ProgramLine;
    TTextLine ClassLine;
    TKeyLabel OpacityLabel;
    TTrackBar Opacity;
    TLabel Percent;
    TCheckBox ClickThrough;
    TCheckBox OnTop;
    TButton NormalButton;
    TButton RememberButton;
    TButton ForgetButton;
    TButton CloseButton;
    TTextLine Note;
    TTimer Watch;

    HWND Target() const { return target_; }
    // The answer to what was asked of the window, and its look as it is now.
    void Tell(const std::string& note);
    void Open();

protected:
    void OnCreate() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OpacityChange(int percent);
    void Ask(PanelCommand command);
    // The controls show the window's look as it is asked now.
    void ShowLook();
    void ShowPercent(int percent);
    void PlaceBesideTarget();
    void WatchTimer();

    HWND target_;
    const PanelActions& actions_;
};
