#include "application.h"

#include "runtime/error_box.h"
#include "vcl/form.h"
#include "text/sysutils.h"
#include "runtime/this_program.h"
#include "runtime/wide_text.h"

#include <commctrl.h>

#include <memory>


TApplication::~TApplication()
{
    // Forms go before the application window that their boxes may be owned by.
    forms_.clear();
}

bool TApplication::UseCommonControls(unsigned long classes)
{
    if (!commonControls_) commonControls_ = std::make_unique<SystemLibrary>(L"comctl32.dll");
    const auto initialize = commonControls_->Find<decltype(&InitCommonControlsEx)>("InitCommonControlsEx");
    const INITCOMMONCONTROLSEX asked{sizeof(INITCOMMONCONTROLSEX), classes};
    return initialize && initialize(&asked);
}

void TApplication::Initialize()
{
    // Must run before the first form or box: the application window takes its caption from this
    // once, when it is created.
    title_ = ThisProgramTitle();
}

void TApplication::CreateApplicationWindow()
{
    if (Handle()) return;
    CreateArgs args;
    args.className = "TApplication";
    args.text = title_.c_str();
    args.style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
    args.left = args.top = args.width = args.height = 0;
    args.icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    CreateHandle(args);
}

void TApplication::Build(TForm& form)
{
    form.Build();
}

namespace {

// Tab and arrow keys move between a form's controls as in a dialog.
bool IsKeyboardNavigation(MSG& msg)
{
    // Only keyboard messages are offered to the dialog manager; those it handles must not be
    // dispatched again.
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    return root && IsDialogMessageW(root, &msg);
}

} // namespace

void TApplication::Run()
{
    if (!mainForm_) return;
    mainForm_->Show();
    MSG msg;
    // GetMessageW returns 0 for the quit message and -1 on an error; either ends the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (IsKeyboardNavigation(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

HWND TApplication::BoxOwner()
{
    // A box disables its owner while open, so a visible main window is preferred; before that the
    // application window stands in.
    if (mainForm_ && mainForm_->Handle() && IsWindowVisible(mainForm_->Handle())) return mainForm_->Handle();
    CreateApplicationWindow();
    return Handle();
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags)
{
    return ::MessageBoxW(BoxOwner(), Widen(text).c_str(), Widen(caption).c_str(), flags);
}

void TApplication::ShowException(const Exception& e)
{
    if (log_) log_("error: " + e.Message());
    ShowErrorBox(BoxOwner(), e.Message());
}

void TApplication::ShowNotice(const std::string& text, const std::string& topic)
{
    if (log_) log_(text);
    notices_.Show(text, title_, topic);
}

LRESULT TApplication::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ErrorMessage()) {
        const std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(lParam));
        ShowException(Exception(*text));
        return 0;
    }
    if (message == LogMessage()) {
        if (log_) log_(*reinterpret_cast<const std::string*>(lParam));
        return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

void TApplication::WithdrawNotice(const std::string& topic)
{
    notices_.Withdraw(topic);
}

void TApplication::FormDestroyed(const TForm& form)
{
    if (&form == mainForm_) PostQuitMessage(0);
}
