#include "window_panel.h"

#include "desktop/desktop_window.h"
#include "panel/panel_design.h"
#include "panel/panel_place.h"
#include "looks/alpha.h"
#include "vcl/dpi.h"
#include "vcl/dpi_awareness.h"
#include "runtime/wide_text.h"

#include <algorithm>

namespace {

// Between the window and its panel, at 96 DPI.
constexpr int kGap = 8;

std::string TitleOf(HWND window)
{
    const std::string title = WindowText(window);
    return title.empty() ? "(no title)" : title;
}

} // namespace

WindowPanel::WindowPanel(FormHost& host, HWND target, const PanelActions& actions)
    : TForm(host, panel_design::kForm),
      TitleLine(*this, panel_design::kTitleLine),
      ProgramLine(*this, panel_design::kProgramLine),
      ClassLine(*this, panel_design::kClassLine),
      OpacityLabel(*this, panel_design::kOpacityLabel),
      Opacity(*this, panel_design::kOpacity),
      Percent(*this, panel_design::kPercent),
      ClickThrough(*this, panel_design::kClickThrough),
      OnTop(*this, panel_design::kOnTop),
      NormalButton(*this, panel_design::kNormal),
      RememberButton(*this, panel_design::kRemember),
      ForgetButton(*this, panel_design::kForget),
      CloseButton(*this, panel_design::kClose),
      Note(*this, panel_design::kNote),
      Watch(*this, panel_design::kWatch),
      target_(target),
      actions_(actions)
{
    Opacity.OnChange = [this](int percent) { OpacityChange(percent); };
    ClickThrough.OnClick = [this] { Ask(PanelCommand::ClickThrough); };
    OnTop.OnClick = [this] { Ask(PanelCommand::OnTop); };
    NormalButton.OnClick = [this] { Ask(PanelCommand::Normal); };
    RememberButton.OnClick = [this] { Ask(PanelCommand::Remember); };
    ForgetButton.OnClick = [this] { Ask(PanelCommand::Forget); };
    CloseButton.OnClick = [this] { Close(); };
    Watch.OnTimer = [this] { WatchTimer(); };
}

void WindowPanel::OnCreate()
{
    const std::string title = TitleOf(target_);
    SetCaption("Opalune - " + title);
    TitleLine.SetText("Title: " + title);
    ProcessNames names;
    const auto facts = OthersWindowExactNames(target_, names);
    ProgramLine.SetText("Program: " + (facts && !facts->exe.empty() ? facts->exe : std::string("(cannot be named)")));
    wchar_t windowClass[256] = {};
    GetClassNameW(target_, windowClass, 256);
    ClassLine.SetText("Class: " + Narrow(windowClass));
    ShowLook();
    PlaceBesideTarget();
}

// Shown beside its window, with the focus on the slider.
void WindowPanel::Open()
{
    ShowWindow(Handle(), SW_SHOWNORMAL);
    SetForegroundWindow(Handle());
    SetFocus(Opacity.Handle());
}

void WindowPanel::Tell(const std::string& note)
{
    Note.SetText(note);
    ShowLook();
}

void WindowPanel::OpacityChange(int percent)
{
    ShowPercent(percent);
    actions_.opacity(target_, AlphaOfPercent(percent));
}

void WindowPanel::Ask(PanelCommand command)
{
    actions_.command(target_, command);
    ShowLook();
}

// The slider moves only when the look asked differs from where it stands,
// so that a drag never jumps back to a step still on its way.
void WindowPanel::ShowLook()
{
    const PanelLook look = actions_.look(target_);
    const int percent = std::clamp(PercentOfAlpha(look.alpha), panel_design::kOpacity.min, panel_design::kOpacity.max);
    if (AlphaOfPercent(Opacity.Position()) != look.alpha) {
        Opacity.SetPosition(percent);
        ShowPercent(percent);
    }
    ClickThrough.SetChecked(look.clickThrough);
    OnTop.SetChecked(look.topmost);
}

void WindowPanel::ShowPercent(int percent) { Percent.SetText(std::to_string(percent) + " %"); }

void WindowPanel::PlaceBesideTarget()
{
    RECT window{};
    RECT panel{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(target_, &window) || !GetWindowRect(Handle(), &panel) ||
        !GetMonitorInfoW(MonitorFromWindow(target_, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& work = monitor.rcWork;
    const ScreenBox place = PanelPlace({window.left, window.top, window.right, window.bottom}, panel.right - panel.left,
                                       panel.bottom - panel.top, ScaledForDpi(kGap, DpiOfWindow(Handle())),
                                       {work.left, work.top, work.right, work.bottom});
    SetWindowPos(Handle(), nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window's look is read again too: what the panel asked last may have
// landed since, or the window may be let go (Normal, Forget).
void WindowPanel::WatchTimer()
{
    if (!IsWindow(target_)) {
        Close();
        return;
    }
    ShowLook();
}

LRESULT WindowPanel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (!lParam && LOWORD(wParam) == IDCANCEL) { // Esc
            Close();
            return 0;
        }
        break;
    case WM_CLOSE: // the panels take it away once this message is over
        ShowWindow(Handle(), SW_HIDE);
        actions_.closed(target_);
        return 0;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}
