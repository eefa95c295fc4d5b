// ToolWindow: a hidden message-only window that a component owns for its
// timers, hot keys and the messages it posts itself. It is never shown and
// never listed among the desktop's windows.
#pragma once

#include "vcl/window.h"

class ToolWindow : public Window {
protected:
    explicit ToolWindow(const char* className);

    // The tool window of this class that the calling thread created: how a
    // callback that carries no context of its own, such as a WinEvent
    // hook's, finds the component it belongs to.
    static ToolWindow* OfThisThread(const char* className);
};
