#include "window_events.h"

#include <windowsx.h>

#include "desktop/desktop_window.h"
#include "runtime/error_box.h"

namespace {

constexpr const char* kClassName = "OpaluneWindowEvents";
constexpr UINT_PTR kFollowUpTimer = 1;
constexpr UINT_PTR kForegroundTimer = 2;
constexpr UINT_PTR kClickTimer = 3;
constexpr ULONGLONG kFollowUpSliceMs = 20;
// Where the platform tells of no foreground change, a switch by the keys or
// by a program is seen within this (one by a click within kClickLookMs).
constexpr UINT kForegroundPollMs = 25;
// After a click, the window in front is looked at this often, this many
// times: the click reaches its window, which comes in front, within them.
constexpr UINT kClickLookMs = 10;
constexpr int kClickLooks = 40;
constexpr UINT kClickMessage = WM_APP + 1;
constexpr UINT kPointerMessage = WM_APP + 2;
constexpr UINT kAnsweredMessage = WM_APP + 3; // wParam the window whose thread answered

} // namespace

// An out-of-context hook delivers its events on the thread that set it, while that thread handles
// messages, so the handlers share their state with the timers without a lock.
WinEventHook::WinEventHook(DWORD firstEvent, DWORD lastEvent, WINEVENTPROC procedure)
    : hook_(SetWinEventHook(firstEvent, lastEvent, nullptr, procedure, 0, 0,
                            WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS))
{
    if (!hook_) throw Exception("The desktop's window events cannot be watched");
}

WinEventHook::~WinEventHook()
{
    if (hook_) UnhookWinEvent(hook_);
}

WindowEvents::WindowEvents(MouseHooks& mouse)
    : ToolWindow(kClassName),
      mouse_(mouse),
      foreground_(GetForegroundWindow()),
      shownOrCreated_(EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW, Hooked),
      renamed_(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, Hooked),
      foregroundChanged_(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, Hooked),
      reparented_(EVENT_OBJECT_PARENTCHANGE, EVENT_OBJECT_PARENTCHANGE, Hooked)
{
}

void CALLBACK WindowEvents::Hooked(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                                   DWORD) noexcept
{
    if (object != OBJID_WINDOW || child != CHILDID_SELF) return;
    const bool topLevel = IsTopLevel(window);
    const bool shown = topLevel && event == EVENT_OBJECT_SHOW;
    if (!topLevel) {
        // A Store app's window appears inside its frame: the frame's program
        // is the app's from now on.
        if (event == EVENT_OBJECT_HIDE || !IsStoreCoreWindow(window)) return;
        window = GetAncestor(window, GA_ROOT);
        event = EVENT_OBJECT_SHOW;
    }
    if (auto* self = static_cast<WindowEvents*>(OfThisThread(kClassName))) {
        if (shown) self->showsReported_ = true;
        try {
            self->Event(event, window);
        } catch (const Exception& e) {
            self->OnException(e);
        } catch (...) {
            ReportUnexpectedException();
        }
    }
}

void WindowEvents::Event(DWORD event, HWND window)
{
    switch (event) {
    case EVENT_OBJECT_CREATE:
        Created(window);
        break;
    case EVENT_OBJECT_SHOW:
        ForegroundBeforeLook();
        if (OnWindow) OnWindow(window);
        break;
    case EVENT_OBJECT_NAMECHANGE:
    case EVENT_OBJECT_LOCATIONCHANGE:
        if (OnWindow) OnWindow(window);
        break;
    case EVENT_SYSTEM_FOREGROUND:
        foregroundReported_ = true;
        UpdatePoll();
        ForegroundIs(window);
        break;
    }
}

// A window is made before it is shown: where the desktop tells only of the
// making, the window's thread is asked a null message, and answers it once
// it is back at its messages, with the window shown by then. Looked at then
// rather than at the next tick, it has its rule as soon as it shows.
void WindowEvents::Created(HWND window)
{
    const auto key = reinterpret_cast<FollowUps::Key>(window);
    const ULONGLONG now = GetTickCount64();
    followUps_.Add(key, now);
    if (IsWindowVisible(window)) {
        LookAtOnce(window);
    } else if (!showsReported_ && followUps_.MayAsk(key, now)) {
        if (!SendMessageCallbackW(window, WM_NULL, 0, 0, Answered, reinterpret_cast<ULONG_PTR>(Handle())))
            followUps_.Answered(key);
    }
    ScheduleFollowUp();
}

// On this thread, as the answer comes; the look itself is a message of the
// events' own window, which its window procedure runs as any other.
void CALLBACK WindowEvents::Answered(HWND window, UINT, ULONG_PTR events, LRESULT) noexcept
{
    PostMessageW(reinterpret_cast<HWND>(events), kAnsweredMessage, reinterpret_cast<WPARAM>(window), 0);
}

void WindowEvents::LookAtOnce(HWND window)
{
    if (!followUps_.TakeAtOnce(reinterpret_cast<FollowUps::Key>(window), GetTickCount64())) return;
    ForegroundBeforeLook();
    if (OnWindow) OnWindow(window);
}

void WindowEvents::WatchForeground(bool watch)
{
    watchForeground_ = watch;
    foreground_ = GetForegroundWindow();
    UpdatePoll();
    if (!watch)
        clicks_.reset();
    else if (!clicks_) {
        clicks_ = std::make_unique<ClickWatch>(mouse_, Handle(), kClickMessage);
        if (!clicks_->Installed() && OnProblem)
            OnProblem("The system refused a mouse hook: a window that a click brings in front may get its rule's "
                      "look only at the next pass.");
    }
}

void WindowEvents::WatchPointer(bool watch)
{
    if (!watch)
        pointer_.reset();
    else if (!pointer_) {
        pointer_ = std::make_unique<PointerWatch>(mouse_, Handle(), kPointerMessage);
        if (!pointer_->Installed() && OnProblem)
            OnProblem("The system refused a mouse hook: HoverAlpha has no effect while the monitor runs.");
    }
}

void WindowEvents::WatchMoves(bool watch)
{
    if (!watch)
        moved_.reset();
    else if (!moved_)
        moved_ = std::make_unique<WinEventHook>(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, Hooked);
}

void WindowEvents::Clicked()
{
    // 40 looks, 10 ms apart, cover about 400 ms; another click starts the count afresh.
    clickLooksLeft_ = kClickLooks;
    StartTimer(kClickTimer, kClickLookMs);
}

void WindowEvents::UpdatePoll()
{
    if (watchForeground_ && !foregroundReported_)
        StartTimer(kForegroundTimer, kForegroundPollMs);
    else
        KillTimer(Handle(), kForegroundTimer);
}

void WindowEvents::ForegroundIs(HWND window)
{
    if (window == foreground_) return;
    // Stored before the callback, so that a call nested in it does not report the same window
    // again, and stored even while nobody watches.
    foreground_ = window;
    if (watchForeground_ && OnForeground) OnForeground(window);
}

void WindowEvents::PollForeground() { ForegroundIs(GetForegroundWindow()); }

// A new window comes in front as it shows. Where the platform tells of no
// foreground change (Wine), the window in front is read before a new
// window is looked at, so that one in front has its look for the front at
// once rather than at the next poll.
void WindowEvents::ForegroundBeforeLook()
{
    if (watchForeground_ && !foregroundReported_) PollForeground();
}

// Setting a timer again starts its count again: were it set at each new
// window, windows coming faster than it ticks would keep it from ever
// firing. So it is set only to fire sooner than it already will.
void WindowEvents::ScheduleFollowUp()
{
    const auto due = followUps_.NextDue();
    if (!due) {
        KillTimer(Handle(), kFollowUpTimer);
        followUpAt_.reset();
        return;
    }
    const ULONGLONG now = GetTickCount64();
    const ULONGLONG at = std::max<ULONGLONG>(*due, now);
    if (followUpAt_ && *followUpAt_ <= at) return;
    StartTimer(kFollowUpTimer, at > now ? static_cast<UINT>(at - now) : USER_TIMER_MINIMUM);
    followUpAt_ = at;
}

// The windows due are looked at for at most kFollowUpSliceMs at a time, the
// rest after the messages that came meanwhile: a burst of new windows
// (thousands at once) never holds the program.
void WindowEvents::FollowUp()
{
    followUpAt_.reset();
    followUps_.Ticked();
    ForegroundBeforeLook();
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < kFollowUpSliceMs) {
        const auto key = followUps_.TakeNext(GetTickCount64());
        if (!key) break;
        const HWND window = reinterpret_cast<HWND>(*key);
        if (IsWindow(window) && OnWindow) OnWindow(window);
    }
    ScheduleFollowUp();
}

LRESULT WindowEvents::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kClickMessage) {
        Clicked();
        return 0;
    }
    if (message == kAnsweredMessage) {
        const HWND window = reinterpret_cast<HWND>(wParam);
        followUps_.Answered(reinterpret_cast<FollowUps::Key>(window));
        if (IsWindowVisible(window)) LookAtOnce(window);
        return 0;
    }
    if (message == kPointerMessage) {
        if (pointer_) pointer_->Taken();
        if (OnPointer) OnPointer(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    }
    if (message == WM_TIMER) {
        if (wParam == kFollowUpTimer) FollowUp();
        if (wParam == kForegroundTimer) PollForeground();
        if (wParam == kClickTimer) {
            PollForeground();
            if (--clickLooksLeft_ <= 0) KillTimer(Handle(), kClickTimer);
        }
        return 0;
    }
    return ToolWindow::HandleMessage(message, wParam, lParam);
}
