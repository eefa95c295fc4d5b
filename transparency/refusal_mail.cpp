#include "refusal_mail.h"

namespace {

constexpr UINT kRefusedMessage = WM_APP + 1;
constexpr UINT kOutcomeMessage = WM_APP + 2; // wParam the window, lParam the ticket then the outcome's byte

} // namespace

RefusalMail::RefusalMail() : ToolWindow("OpaluneRefusalMail") {}

// A post to a mail that has gone meanwhile fails, and nothing is lost that
// anyone still waits for.
WindowChanger::Done RefusalMail::For(HWND window) const
{
    return [mail = Handle(), window](ChangeOutcome outcome) {
        if (const auto refusal = RefusalOf(outcome))
            PostMessageW(mail, kRefusedMessage, reinterpret_cast<WPARAM>(window), static_cast<LPARAM>(*refusal));
    };
}

WindowChanger::Done RefusalMail::Outcome(HWND window, std::uint32_t ticket) const
{
    return [mail = Handle(), window, ticket](ChangeOutcome outcome) {
        const auto packed = (static_cast<LPARAM>(ticket) << 8) | static_cast<LPARAM>(outcome);
        PostMessageW(mail, kOutcomeMessage, reinterpret_cast<WPARAM>(window), packed);
    };
}

LRESULT RefusalMail::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kOutcomeMessage) {
        if (OnOutcome)
            OnOutcome(reinterpret_cast<HWND>(wParam), static_cast<ChangeOutcome>(lParam & 0xFF),
                      static_cast<std::uint32_t>(static_cast<std::uint64_t>(lParam) >> 8));
        return 0;
    }
    if (message == kRefusedMessage) {
        if (OnRefused) OnRefused(reinterpret_cast<HWND>(wParam), static_cast<Refusal>(lParam));
        return 0;
    }
    return ToolWindow::HandleMessage(message, wParam, lParam);
}
