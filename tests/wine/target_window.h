// A top-level window with a chosen title and class, owned by a thread of its
// own so that another process can act on it while the test looks on. The
// thread can be made to stop handling messages, as a hung application does.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

class TargetWindow {
public:
    struct Args {
        std::string title;
        std::string className = "OpaluneTestTarget";
        DWORD exStyle = 0;
        // With WS_EX_LAYERED: an opacity its application gives it at once.
        int ownAlpha = -1;
        bool visible = true;
        // The first time the window gets this message, its thread stops
        // for stallMs before it answers, as a busy application does.
        UINT stallOn = 0;
        DWORD stallMs = 0;
        // Busy: the thread handles its messages only for the last
        // (busyEveryMs - busyMs) of every busyEveryMs, as a busy
        // application that answers now and then does.
        DWORD busyMs = 0;
        DWORD busyEveryMs = 0;
        // The window draws its own transparency, per pixel, every 100 ms
        // (UpdateLayeredWindow), as overlays and notifications do.
        bool drawsPerPixel = false;
        // Its application keeps its extended style as it is, whatever
        // another program sets; or only these bits of it.
        bool keepsStyle = false;
        DWORD keepsBits = 0;
    };

    explicit TargetWindow(Args args);
    TargetWindow(const std::string& title, const std::string& className = "OpaluneTestTarget");
    TargetWindow(const TargetWindow&) = delete;
    TargetWindow& operator=(const TargetWindow&) = delete;
    ~TargetWindow();

    HWND Handle() const { return hwnd_; }

    // The window's thread blocks until the window is destroyed.
    void StopAnswering();
    // The window's thread is busy for `ms` from now, then answers again.
    void BusyFor(DWORD ms);
    // From now on the window takes `ms` to answer each null message (the
    // probe of whether a window answers), as a busy application does; 0:
    // at once again. Input and everything else it handles as before.
    void AnswerSlowly(DWORD ms) { slowAnswerMs_ = ms; }
    // How many null messages the window has taken slowly so far.
    int SlowAnswers() const { return slowAnswers_; }
    // When it last answered a null message (GetTickCount64), 0 before any.
    ULONGLONG LastAnswerAt() const { return lastAnswerAt_; }
    // From now on its application keeps these bits of its extended style
    // as they are, as Args::keepsBits does from the start.
    void KeepStyleBits(DWORD bits) { keepsBits_ = bits; }

    DWORD ExStyle() const;
    // The window's own application changes its style, as a program that
    // resets itself to opaque does.
    void SetExStyle(DWORD exStyle);
    bool Layered() const;
    void SetTitle(const std::string& title);
    // Its application sets an opacity of its own.
    void SetOwnOpacity(BYTE alpha);
    // Brings the window in front, with the keyboard focus.
    void Activate();
    // The opacity set by SetLayeredWindowAttributes; -1 when none is set.
    int Opacity() const;
    // How many presses of keys other than Ctrl, Alt and Shift have reached
    // the window: none that a hotkey took.
    int KeyPresses() const { return keyPresses_; }
    // How many turns of the mouse wheel have reached the window.
    int WheelTurns() const { return wheelTurns_; }
    // How often the window's menu bar was entered by the keyboard (a lone Alt).
    int KeyMenus() const { return keyMenus_; }
    // Of a window that draws per pixel: its redraws, and those that failed.
    int Redraws() const { return redraws_; }
    int RedrawFailures() const { return redrawFailures_; }
    // Its application gives it a colour key of its own, at full opacity.
    void SetOwnColorKey(COLORREF key);
    // The layered attributes as read back; false when it has none.
    bool Attributes(COLORREF& key, BYTE& alpha, DWORD& flags) const;

    // Whether the thread has stopped in the stall message, and is past it.
    bool Stalling() const { return WaitForSingleObject(stalled_, 0) == WAIT_OBJECT_0 && !StallOver(); }
    bool StallOver() const { return WaitForSingleObject(stallOver_, 0) == WAIT_OBJECT_0; }

private:
    friend LRESULT CALLBACK TargetProc(HWND, UINT, WPARAM, LPARAM);
    void Run(Args args);

    HWND hwnd_ = nullptr;
    DWORD threadId_ = 0;
    HANDLE created_;
    HANDLE release_;
    HANDLE stalled_;
    HANDLE stallOver_;
    HANDLE blocked_; // set when the thread has stopped answering
    std::atomic<DWORD> slowAnswerMs_{0};
    std::atomic<int> slowAnswers_{0};
    std::atomic<ULONGLONG> lastAnswerAt_{0};
    std::atomic<int> keyPresses_{0};
    std::atomic<int> wheelTurns_{0};
    std::atomic<int> keyMenus_{0};
    std::atomic<int> redraws_{0};
    std::atomic<int> redrawFailures_{0};
    std::atomic<DWORD> keepsBits_{0};
    UINT stallOn_ = 0;
    DWORD stallMs_ = 0;
    std::thread thread_;
};

// Many hidden top-level windows on one thread, titled PREFIX0, PREFIX1, ...;
// with `churn`, the thread keeps destroying and creating them until the
// object goes, so that windows vanish while others enumerate them.
class WindowCrowd {
public:
    WindowCrowd(int count, const std::string& prefix, bool churn = false);
    WindowCrowd(const WindowCrowd&) = delete;
    WindowCrowd& operator=(const WindowCrowd&) = delete;
    ~WindowCrowd();

private:
    HANDLE ready_;
    HANDLE stop_;
    std::thread thread_;
};
