#include "thread.h"

#include "runtime/error_box.h"

#include <memory>

namespace {

DWORD WINAPI RunBody(void* parameter) noexcept
{
    const std::unique_ptr<Callback<void()>> body(static_cast<Callback<void()>*>(parameter));
    try {
        (*body)();
    } catch (...) {
        ReportUnexpectedException(); // no exception leaves a thread: it would end the program unheard
    }
    return 0;
}

} // namespace

bool StartThread(Callback<void()> body, SIZE_T stackReserve)
{
    auto owned = std::make_unique<Callback<void()>>(std::move(body));
    const HANDLE thread =
        CreateThread(nullptr, stackReserve, RunBody, owned.get(), stackReserve ? STACK_SIZE_PARAM_IS_A_RESERVATION : 0, nullptr);
    if (!thread) return false;
    owned.release(); // the thread's own now
    CloseHandle(thread);
    return true;
}
