#include "message_thread.h"

#include "runtime/error_box.h"
#include "runtime/handle.h"

namespace {

struct Start {
    Callback<MessageThread::Owned()> setUp;
    KernelHandle ready;
};

DWORD WINAPI Run(void* parameter) noexcept
{
    auto& start = *static_cast<Start*>(parameter);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); // the queue that WM_QUIT comes to
    MessageThread::Owned owned;
    try {
        owned = start.setUp();
    } catch (...) {
        SetEvent(start.ready.Get());
        ReportUnexpectedException();
        return 0;
    }
    SetEvent(start.ready.Get()); // `start` is gone from here on
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

} // namespace

MessageThread::MessageThread(Callback<Owned()> setUp)
{
    Start start{std::move(setUp), KernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr))};
    if (!start.ready) return;
    thread_ = CreateThread(nullptr, 0, Run, &start, 0, &threadId_);
    if (thread_) WaitForSingleObject(start.ready.Get(), INFINITE);
}

MessageThread::~MessageThread()
{
    if (!thread_) return;
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
}
