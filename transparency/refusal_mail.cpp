#include "refusal_mail.h"

namespace {

constexpr UINT kRefusedMessage = WM_APP + 1;
constexpr UINT kOutcomeMessage = WM_APP + 2; // wParam the window, lParam the ticket then the outcome's byte
constexpr UINT kLateMessage = WM_APP + 3;    // wParam the window
constexpr UINT_PTR kLateTimer = 1;

} // namespace

RefusalMail::RefusalMail() : ToolWindow("OpaluneRefusalMail") {}

// A post to a mail that has gone meanwhile fails, and nothing is lost that
// anyone still waits for.
WindowChanger::Done RefusalMail::For(HWND window) const
{
    return [mail = Handle(), window](ChangeOutcome outcome) {
        if (const auto refusal = RefusalOf(outcome))
            PostMessageW(mail, kRefusedMessage, reinterpret_cast<WPARAM>(window), static_cast<LPARAM>(*refusal));
        else if (outcome == ChangeOutcome::NotAnswered)
            PostMessageW(mail, kLateMessage, reinterpret_cast<WPARAM>(window), 0);
    };
}

WindowChanger::Done RefusalMail::Outcome(HWND window, std::uint32_t ticket) const
{
    return [mail = Handle(), window, ticket](ChangeOutcome outcome) {
        const auto packed = (static_cast<LPARAM>(ticket) << 8) | static_cast<LPARAM>(outcome);
        PostMessageW(mail, kOutcomeMessage, reinterpret_cast<WPARAM>(window), packed);
    };
}

void RefusalMail::Late(HWND window)
{
    if (!OnLate) return;
    // The timer runs while any window is late; the first late is due first.
    if (late_.Empty()) StartTimer(kLateTimer, kLateRetryMs);
    late_.Add(reinterpret_cast<LateWindows::Key>(window), GetTickCount64());
}

// The holder decides whether each window still wants a change; one that
// asks again and is not answered comes back here.
void RefusalMail::TryLateAgain()
{
    const ULONGLONG start = GetTickCount64();
    for (ULONGLONG now = start; now - start < kLateSliceMs; now = GetTickCount64()) {
        const auto due = late_.TakeDue(now, kLateBatch);
        std::vector<HWND> windows;
        for (const auto key : due)
            if (IsWindow(reinterpret_cast<HWND>(key))) windows.push_back(reinterpret_cast<HWND>(key));
        if (!windows.empty()) OnLate(windows);
        if (due.size() < kLateBatch) break;
    }
    const auto next = late_.NextDue();
    if (!next) {
        KillTimer(Handle(), kLateTimer);
        return;
    }
    const ULONGLONG now = GetTickCount64();
    StartTimer(kLateTimer, *next > now ? static_cast<UINT>(*next - now) : USER_TIMER_MINIMUM);
}

LRESULT RefusalMail::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kOutcomeMessage) {
        if (OnOutcome)
            OnOutcome(reinterpret_cast<HWND>(wParam), static_cast<ChangeOutcome>(lParam & 0xFF),
                      static_cast<std::uint32_t>(static_cast<std::uint64_t>(lParam) >> 8));
        return 0;
    }
    if (message == kLateMessage) {
        Late(reinterpret_cast<HWND>(wParam));
        return 0;
    }
    if (message == WM_TIMER && wParam == kLateTimer) {
        TryLateAgain();
        return 0;
    }
    if (message == kRefusedMessage) {
        if (OnRefused) OnRefused(reinterpret_cast<HWND>(wParam), static_cast<Refusal>(lParam));
        return 0;
    }
    return ToolWindow::HandleMessage(message, wParam, lParam);
}
