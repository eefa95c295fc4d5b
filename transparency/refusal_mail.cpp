#include "refusal_mail.h"

namespace {

constexpr UINT kRefusedMessage = WM_APP + 1;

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

LRESULT RefusalMail::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRefusedMessage) {
        if (OnRefused) OnRefused(reinterpret_cast<HWND>(wParam), static_cast<Refusal>(lParam));
        return 0;
    }
    return ToolWindow::HandleMessage(message, wParam, lParam);
}
