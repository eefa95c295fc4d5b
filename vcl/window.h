// Window: the base of every window class the program registers itself.
// The static window procedure stores `this` at WM_NCCREATE and hands every
// message to HandleMessage. An Exception raised by a handler goes to
// OnException instead of crossing the window manager's frames (by default
// ReportError: the application logs it and shows its box once the callback
// is over); anything else raised is reported, and logged, too, and ends the
// thread's message loop. The object
// owns its HWND: the window, and with it its child controls, is destroyed
// with the object unless it was destroyed before.
#pragma once

#include "text/exception.h"

#include <windows.h>

#include <string>

// The whole text of a window. A window of another process is not asked:
// its title is read from what the system keeps for it.
std::string WindowText(HWND hwnd);

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return hwnd_; }

    // The object of a window that this program's classes created; null for
    // any other window.
    static Window* FromHandle(HWND hwnd);

protected:
    struct CreateArgs {
        const char* className = nullptr;
        const char* text = "";
        DWORD style = WS_OVERLAPPEDWINDOW;
        DWORD exStyle = 0;
        int left = CW_USEDEFAULT;
        int top = CW_USEDEFAULT;
        int width = CW_USEDEFAULT;
        int height = CW_USEDEFAULT;
        HWND parent = nullptr;
        HMENU id = nullptr;
        HBRUSH background = nullptr;
        HICON icon = nullptr;
        UINT classStyle = 0;
    };

    // Registers the class on first use and creates the window.
    void CreateHandle(const CreateArgs& args);

    // Starts (or restarts) a timer of the window; raises Exception when the
    // system has none left, so that a watch that would never tick is heard.
    void StartTimer(UINT id, UINT intervalMs);

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnException(const Exception& e);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

    HWND hwnd_ = nullptr;
};
