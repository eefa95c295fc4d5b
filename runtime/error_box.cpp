#include "error_box.h"

#include "text/exception.h"
#include "text/sysutils.h"
#include "runtime/this_program.h"
#include "runtime/wide_text.h"

#include <exception>

void ShowErrorBox(HWND owner, const std::string& message)
{
    MessageBoxW(owner, Widen(ExceptionDisplayText(message)).c_str(), Widen(ThisProgramTitle()).c_str(),
                MB_OK | MB_ICONERROR);
}

namespace {

// Set on a thread whose callback failed in a way the program does not know.
thread_local bool tlsFailed = false;

// The application window of this process, if there is one.
HWND ApplicationWindow()
{
    for (HWND window = FindWindowExW(nullptr, nullptr, L"TApplication", nullptr); window;
         window = FindWindowExW(nullptr, window, L"TApplication", nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId()) return window;
    }
    return nullptr;
}

} // namespace

UINT ErrorMessage() { return RegisterWindowMessageW(L"Opalune.ShowError"); }
UINT LogMessage() { return RegisterWindowMessageW(L"Opalune.LogLine"); }

void ReportError(const std::string& message)
{
    const HWND application = ApplicationWindow();
    auto* posted = new std::string(message);
    if (application && PostMessageW(application, ErrorMessage(), 0, reinterpret_cast<LPARAM>(posted))) return;
    delete posted;
    ShowErrorBox(nullptr, message);
}

bool ThisThreadFailed() { return tlsFailed; }

void ReportUnexpectedException()
{
    std::string message = "The program failed";
    try {
        throw;
    } catch (const Exception& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message += std::string(": ") + e.what();
    } catch (...) {
    }
    // The box's own modal loop goes on dispatching this thread's messages
    // (timers, posts): from here none of them reaches a handler, which would
    // run in the state the failure left behind. Then the loop ends and what
    // was changed is given back.
    tlsFailed = true;
    if (const HWND application = ApplicationWindow()) {
        const std::string line = "error: " + message;
        DWORD_PTR result = 0;
        SendMessageTimeoutW(application, LogMessage(), 0, reinterpret_cast<LPARAM>(&line), SMTO_BLOCK, 1000, &result);
    }
    ShowErrorBox(nullptr, message);
    PostQuitMessage(0);
}
