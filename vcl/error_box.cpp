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
    // The box runs on a thread of its own while this one waits, taking no
    // posted message: nothing of the program runs here in the state the
    // failure left behind (a box's own modal loop would go on dispatching
    // this thread's timers and posts). Messages other threads send are
    // answered, so that none of them (the box's own activation) waits on
    // this one. Then the loop ends and what was changed is given back.
    struct Box {
        std::string message;
    } box{std::move(message)};
    const HANDLE shown = CreateThread(
        nullptr, 0,
        [](void* parameter) -> DWORD {
            ShowErrorBox(nullptr, static_cast<Box*>(parameter)->message);
            return 0;
        },
        &box, 0, nullptr);
    if (shown) {
        while (MsgWaitForMultipleObjects(1, &shown, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
            MSG sent;
            PeekMessageW(&sent, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        CloseHandle(shown);
    } else {
        ShowErrorBox(nullptr, box.message);
    }
    PostQuitMessage(0);
}
