// WindowEvents: tells when a window on the desktop may need a look. It
// hooks the platform's window events out of context (a window created,
// shown, renamed; the foreground window changed) and, because not every
// platform sends all of them across processes (Wine sends only the
// creation), it follows each new window up over its first two seconds.
// While foreground changes are wanted, it also looks at the window in
// front every 10 ms for a moment after each mouse click (ClickWatch: Wine
// reports no click that brings a window in front), and every 25 ms and
// before each new window's look (a new window comes in front as it shows)
// until the platform has shown that it reports foreground changes itself.
// All of it arrives on the thread that created the object, through its
// message loop. While asked, it tells where the pointer moves
// (PointerWatch).
#pragma once

#include "desktop/click_watch.h"
#include "desktop/follow_ups.h"
#include "desktop/pointer_watch.h"
#include "vcl/tool_window.h"
#include "text/callback.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One out-of-context WinEvent hook while the object lives; raises an
// Exception when the system refuses it.
class WinEventHook {
public:
    WinEventHook(DWORD firstEvent, DWORD lastEvent, WINEVENTPROC procedure);
    WinEventHook(const WinEventHook&) = delete;
    WinEventHook& operator=(const WinEventHook&) = delete;
    ~WinEventHook();

private:
    HWINEVENTHOOK hook_;
};

class WindowEvents : public ToolWindow {
public:
    // The clicks and the pointer are watched through `mouse`'s hook.
    explicit WindowEvents(MouseHooks& mouse);

    // A top-level window appeared, showed, changed its title, or is due a
    // follow-up look.
    Callback<void(HWND window)> OnWindow;
    // Another window is in front now.
    Callback<void(HWND foreground)> OnForeground;

    // Whether anyone needs foreground changes; off by default.
    void WatchForeground(bool watch);

    // The pointer moved, while the pointer is watched (off by default).
    Callback<void(POINT at)> OnPointer;
    // What cannot be watched, as a sentence for the user.
    Callback<void(const std::string& problem)> OnProblem;
    void WatchPointer(bool watch);
    // Whether a window's moves and resizes are told too (OnWindow), as
    // when one goes fullscreen; off by default.
    void WatchMoves(bool watch);

private:
    static void CALLBACK Hooked(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) noexcept;
    void Event(DWORD event, HWND window);
    void Created(HWND window);
    static void CALLBACK Answered(HWND window, UINT, ULONG_PTR events, LRESULT) noexcept;
    void LookAtOnce(HWND window);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void FollowUp();
    void ScheduleFollowUp();
    void PollForeground();
    void ForegroundBeforeLook();
    void ForegroundIs(HWND window);
    void UpdatePoll();
    void Clicked();

    MouseHooks& mouse_;
    FollowUps followUps_;
    std::optional<std::uint64_t> followUpAt_; // when the follow-up timer fires, while it is set
    HWND foreground_ = nullptr;
    bool watchForeground_ = false;
    bool foregroundReported_ = false; // the platform sent a foreground event
    bool showsReported_ = false;      // the platform sent a show event
    int clickLooksLeft_ = 0;
    std::unique_ptr<ClickWatch> clicks_; // while foreground changes are wanted
    std::unique_ptr<PointerWatch> pointer_; // while the pointer is wanted
    std::unique_ptr<WinEventHook> moved_;   // while moves are wanted
    WinEventHook shownOrCreated_;
    WinEventHook renamed_;
    WinEventHook foregroundChanged_;
    WinEventHook reparented_; // a Store app's window put into its frame
};
