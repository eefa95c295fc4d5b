// RefusalMail: brings the refusals the changer's workers meet (a window of a
// program running as administrator, a window that keeps its style) to the
// GUI thread, where the holder that asked for the change lets the window
// go and says why; and, for a holder that tells the user how each change
// went (the keys' note), every outcome of a change with the ticket the
// holder gave it. A change the window did not answer in time comes back
// to the holder kLateRetryMs later (OnLate), and again after each try that
// is not answered either, for as long as the window exists, so that a
// program busy for a moment gets its look without waiting for a pass. Those
// due come back together, kLateBatch at a time, for up to kLateSliceMs a
// tick; while more are due, the next tick comes at once (a timer's message
// waits behind every other), so that thousands of late windows never hold
// the thread for long. A tool window of its own, so that a worker only
// posts.
#pragma once

#include "looks/late_windows.h"
#include "looks/refusal.h"
#include "transparency/window_changer.h"
#include "vcl/tool_window.h"
#include "text/callback.h"

#include <cstdint>
#include <vector>

class RefusalMail : public ToolWindow {
public:
    RefusalMail();

    // What to pass with a request: it posts the window and its refusal, or
    // that it did not answer, here.
    WindowChanger::Done For(HWND window) const;
    // The same for every outcome, made or not, with `ticket`.
    WindowChanger::Done Outcome(HWND window, std::uint32_t ticket) const;

    Callback<void(HWND, Refusal)> OnRefused;
    Callback<void(HWND, ChangeOutcome, std::uint32_t ticket)> OnOutcome;
    Callback<void(const std::vector<HWND>& windows)> OnLate;

    static constexpr UINT kLateRetryMs = 250;
    static constexpr std::size_t kLateBatch = 25;
    static constexpr ULONGLONG kLateSliceMs = 20;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Late(HWND window);
    void TryLateAgain();

    LateWindows late_{kLateRetryMs};
};
