#include "error_box.h"

#include "vcl/exception.h"
#include "vcl/sysutils.h"
#include "vcl/this_program.h"
#include "vcl/wide_text.h"

#include <exception>

void ShowErrorBox(HWND owner, const std::string& message)
{
    MessageBoxW(owner, Widen(ExceptionDisplayText(message)).c_str(), Widen(ThisProgramTitle()).c_str(),
                MB_OK | MB_ICONERROR);
}

namespace {

// Set on a thread whose callback failed in a way the program does not know.
thread_local bool tlsFailed = false;

} // namespace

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
    ShowErrorBox(nullptr, message);
    PostQuitMessage(0);
}
