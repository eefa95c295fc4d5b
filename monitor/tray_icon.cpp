#include "tray_icon.h"

#include "vcl/form.h"
#include "text/unicode.h"
#include "runtime/wide_text.h"

#include <shellapi.h>

#include <cwchar>
#include <string>

namespace {

constexpr UINT kIconMessage = WM_APP + 1;
constexpr UINT kIconId = 1;

NOTIFYICONDATAW IconData(HWND hwnd)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd;
    data.uID = kIconId;
    return data;
}

// The tooltip is the hint up to any "|", and at most 63 characters: what
// every version of the notification area holds.
constexpr std::size_t kHintLimit = 63;

template <std::size_t Room>
void CopyHint(const char* hint, wchar_t (&tip)[Room])
{
    static_assert(Room > kHintLimit);
    const std::string_view text(hint);
    const std::wstring wide = Widen(CutToUtf16Units(text.substr(0, text.find('|')), kHintLimit));
    std::wmemcpy(tip, wide.data(), wide.size());
    tip[wide.size()] = L'\0';
}

bool KeyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

} // namespace

TRxTrayIcon::TRxTrayIcon(TForm& owner, const TrayIconArgs& args)
    : owner_(owner), args_(args), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")),
      notifyIcon_(shell32_.Find<NotifyIconFunction>("Shell_NotifyIconW"))
{
    CreateArgs window;
    window.className = "TRxTrayIconWindow";
    window.style = WS_POPUP;
    window.left = window.top = window.width = window.height = 0;
    CreateHandle(window);
    // An elevated process gets no messages from the taskbar of the user's
    // integrity unless it lets them through: without this, a monitor run as
    // administrator loses its icon for good when Explorer restarts.
    ChangeWindowMessageFilterEx(Handle(), taskbarCreated_, MSGFLT_ALLOW, nullptr);
    AddIcon();
}

TRxTrayIcon::~TRxTrayIcon()
{
    NOTIFYICONDATAW data = IconData(Handle());
    if (notifyIcon_) notifyIcon_(NIM_DELETE, &data);
}

bool TRxTrayIcon::EnsureShown()
{
    if (!shown_) AddIcon();
    return shown_;
}

void TRxTrayIcon::AddIcon()
{
    NOTIFYICONDATAW data = IconData(Handle());
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kIconMessage;
    // At the notification area's size for the resolution, from the icon's
    // full-colour pictures (shared: the system keeps it).
    data.hIcon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), Widen(args_.iconResource).c_str(), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    CopyHint(args_.hint, data.szTip);
    shown_ = notifyIcon_ && notifyIcon_(NIM_ADD, &data) != FALSE;
}

bool TRxTrayIcon::Notify(const std::string& title, const std::string& text)
{
    NOTIFYICONDATAW data = IconData(Handle());
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_INFO | NIIF_RESPECT_QUIET_TIME;
    const std::wstring wideTitle = Widen(CutToUtf16Units(title, std::size(data.szInfoTitle) - 1));
    const std::wstring wideText = Widen(CutToUtf16Units(text, std::size(data.szInfo) - 1));
    std::wmemcpy(data.szInfoTitle, wideTitle.c_str(), wideTitle.size() + 1);
    std::wmemcpy(data.szInfo, wideText.c_str(), wideText.size() + 1);
    return shown_ && notifyIcon_ && notifyIcon_(NIM_MODIFY, &data) != FALSE;
}

void TRxTrayIcon::IconMessage(UINT mouseMessage)
{
    TMouseButton button;
    bool press;
    switch (mouseMessage) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: button = TMouseButton::mbLeft; press = true; break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: button = TMouseButton::mbRight; press = true; break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: button = TMouseButton::mbMiddle; press = true; break;
    case WM_LBUTTONUP: button = TMouseButton::mbLeft; press = false; break;
    case WM_RBUTTONUP: button = TMouseButton::mbRight; press = false; break;
    case WM_MBUTTONUP: button = TMouseButton::mbMiddle; press = false; break;
    default: return;
    }
    if (press) {
        clicks_.Press(button);
        return;
    }
    if (!clicks_.Release(button) || !OnClick) return;
    POINT at{};
    GetCursorPos(&at);
    const ModifierKeys keys{KeyDown(VK_SHIFT), KeyDown(VK_MENU), KeyDown(VK_CONTROL)};
    OnClick(*this, button, ClickShiftState(button, keys), at.x, at.y);
}

LRESULT TRxTrayIcon::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kIconMessage) {
        IconMessage(static_cast<UINT>(lParam));
        return 0;
    }
    if (message == taskbarCreated_) {
        AddIcon();
        return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

void TRxTrayIcon::OnException(const Exception& e) { owner_.Application().ShowException(e); }
