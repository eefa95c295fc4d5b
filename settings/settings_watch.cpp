/*
 * Polls a file's stamp on a steady timer and adds a second, one-shot timer after a failed read.
 * Both report through OnChanged. ReadFailed and ReadSucceeded set retryMs_, which makes the steady
 * timer report even an unchanged stamp.
 */
#include "settings_watch.h"
#include "runtime/wide_text.h"

namespace {

constexpr UINT_PTR kTimer = 1;
constexpr UINT_PTR kRetryTimer = 2;
constexpr UINT kFirstRetryMs = 100;
constexpr UINT kLastRetryMs = 400; // later retries come with the looks

} // namespace

SettingsWatch::SettingsWatch(const std::string& path) : ToolWindow("OpaluneSettingsWatch"), path_(Widen(path))
{
    last_ = Now();
    StartTimer(kTimer, kIntervalMs);
}

void SettingsWatch::ReadFailed()
{
    const ULONGLONG now = GetTickCount64();
    if (!retryMs_) {
        retryMs_ = kFirstRetryMs;
        failingSince_ = now;
    }
    // After the 400 ms retry the value rests at 800: no further retry starts, yet it stays
    // non-zero for the steady timer's test.
    if (retryMs_ <= kLastRetryMs) {
        StartTimer(kRetryTimer, retryMs_);
        retryMs_ *= 2;
    }
    if (!told_ && now - failingSince_ >= kTellAfterMs) {
        told_ = true;
        if (OnUnreadable) OnUnreadable();
    }
}

void SettingsWatch::ReadSucceeded()
{
    retryMs_ = 0;
    told_ = false;
    KillTimer(Handle(), kRetryTimer);
}

LRESULT SettingsWatch::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kTimer) {
        const auto now = Now();
        if (now != last_ || retryMs_) {
            last_ = now;
            if (OnChanged) OnChanged();
        }
        return 0;
    }
    if (message == WM_TIMER && wParam == kRetryTimer) {
        // A window timer repeats until killed; stopping it before the callback lets a ReadFailed
        // made there start it afresh.
        KillTimer(Handle(), kRetryTimer);
        last_ = Now();
        if (OnChanged) OnChanged();
        return 0;
    }
    return ToolWindow::HandleMessage(message, wParam, lParam);
}
