// WindowPanels: the open panels of windows (panel/window_panel.h), one a
// window: Open brings a window's panel forward, or opens it. A panel that
// closes is taken away once its own message is over.
#pragma once

#include "panel/window_panel.h"
#include "vcl/form_host.h"
#include "vcl/tool_window.h"

#include <map>
#include <memory>

class WindowPanels : public ToolWindow {
public:
    // `actions.closed` is the panels' own.
    WindowPanels(FormHost& host, PanelActions actions);
    ~WindowPanels() override;

    void Open(HWND window);
    // The note goes to the window's panel: false when it has none.
    bool Tell(HWND window, const std::string& note);

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    FormHost& host_;
    PanelActions actions_;
    std::map<HWND, std::unique_ptr<WindowPanel>> panels_;
};
