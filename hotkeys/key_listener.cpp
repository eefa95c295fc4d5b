#include "key_listener.h"

#include "hotkeys/hotkey_registration.h"
#include "vcl/handle.h"
#include "vcl/tool_window.h"

namespace {

class ListenerWindow : public ToolWindow {
public:
    ListenerWindow(HWND target, UINT message) : ToolWindow("OpaluneKeyListener"), target_(target), message_(message) {}

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_HOTKEY) return ToolWindow::HandleMessage(message, wParam, lParam);
        const HWND front = GetForegroundWindow();
        PostMessageW(target_, message_, wParam, reinterpret_cast<LPARAM>(front ? GetAncestor(front, GA_ROOT) : nullptr));
        return 0;
    }

    HWND target_;
    UINT message_;
};

struct Start {
    HWND target;
    UINT message;
    const std::vector<KeyChord>& chords;
    std::vector<bool>& registered;
    KernelHandle ready;
};

DWORD WINAPI Listen(void* parameter)
{
    auto& start = *static_cast<Start*>(parameter);
    std::vector<HotkeyRegistration> registrations;
    try {
        ListenerWindow window(start.target, start.message);
        for (std::size_t i = 0; i < start.chords.size(); ++i) {
            registrations.emplace_back(window.Handle(), static_cast<int>(i), start.chords[i]);
            start.registered[i] = registrations.back().Registered();
        }
        SetEvent(start.ready.Get()); // `start` is gone from here on
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        registrations.clear(); // before the window they are registered for
    } catch (const Exception&) {
        SetEvent(start.ready.Get());
    }
    return 0;
}

} // namespace

KeyListener::KeyListener(HWND target, UINT message, const std::vector<KeyChord>& chords, std::vector<bool>& registered)
{
    registered.assign(chords.size(), false);
    Start start{target, message, chords, registered, KernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr))};
    if (!start.ready) return;
    thread_ = CreateThread(nullptr, 0, Listen, &start, 0, &threadId_);
    if (thread_) WaitForSingleObject(start.ready.Get(), INFINITE);
}

KeyListener::~KeyListener()
{
    if (!thread_) return;
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
}
