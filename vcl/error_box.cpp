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
    ShowErrorBox(nullptr, message);
    PostQuitMessage(0);
}
