/*
 * Takes system-wide keys on a thread of their own and passes each press on as a posted message.
 * The function given to the message thread makes the window, registers the chords for it in order
 * and notes in `registered` which were taken.
 */
#include "key_listener.h"

#include "hotkeys/hotkey_registration.h"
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
        // Posting does not wait for the target's thread, however busy it is. With no window in
        // front, lParam is zero.
        PostMessageW(target_, message_, wParam, reinterpret_cast<LPARAM>(front ? GetAncestor(front, GA_ROOT) : nullptr));
        return 0;
    }

    HWND target_;
    UINT message_;
};

// What the thread owns: the registrations go before the window they are for.
struct Listening {
    Listening(HWND target, UINT message) : window(target, message) {}
    ListenerWindow window;
    // Members are destroyed in reverse order, so this must stay declared after `window`.
    std::vector<HotkeyRegistration> registrations;
};

} // namespace

KeyListener::KeyListener(HWND target, UINT message, const std::vector<KeyChord>& chords, std::vector<bool>& registered)
    : thread_([&]() -> MessageThread::Owned {
          auto listening = std::make_shared<Listening>(target, message);
          for (std::size_t i = 0; i < chords.size(); ++i) {
              // The chord's index serves as the hot key's id, which WM_HOTKEY brings back as
              // wParam; the handler can therefore pass wParam on unchanged.
              listening->registrations.emplace_back(listening->window.Handle(), static_cast<int>(i), chords[i]);
              registered[i] = listening->registrations.back().Registered();
          }
          return listening;
      })
{
}
