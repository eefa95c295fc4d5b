#include "wheel_watch.h"

namespace {

struct Target {
    HWND window;
    UINT message;
    std::uint32_t modifiers;
};

// The hook's procedure has no context of its own: its thread's one target.
thread_local Target tlsTarget{};

// A key no keyboard has: pressed while a modifier is held, it makes the
// modifier's press a chord, not a lone press.
constexpr WORD kMaskKey = 0xE8;

bool Down(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

std::uint32_t ModifiersHeld()
{
    return (Down(VK_MENU) ? MOD_ALT : 0u) | (Down(VK_CONTROL) ? MOD_CONTROL : 0u) | (Down(VK_SHIFT) ? MOD_SHIFT : 0u) |
           (Down(VK_LWIN) || Down(VK_RWIN) ? MOD_WIN : 0u);
}

// The wheel is swallowed, so with Alt or Win held the system would see a
// lone press of that key when it is let go: Alt enters the window's menu
// bar, Win opens Start. A press of the mask key while it is held makes it a
// chord, which does neither.
void MaskLonePress(std::uint32_t modifiers)
{
    if (!(modifiers & (MOD_ALT | MOD_WIN))) return;
    INPUT input[2]{};
    for (INPUT& key : input) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = kMaskKey;
    }
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM event) noexcept
{
    if (code == HC_ACTION && message == WM_MOUSEWHEEL && ModifiersHeld() == tlsTarget.modifiers) {
        const auto* wheel = reinterpret_cast<const MSLLHOOKSTRUCT*>(event);
        MaskLonePress(tlsTarget.modifiers);
        PostMessageW(tlsTarget.window, tlsTarget.message, static_cast<WPARAM>(static_cast<short>(HIWORD(wheel->mouseData))),
                     MAKELPARAM(wheel->pt.x, wheel->pt.y));
        return 1;
    }
    return CallNextHookEx(nullptr, code, message, event);
}

} // namespace

WheelWatch::WheelWatch(HWND target, UINT message, std::uint32_t modifiers)
    : thread_([target, message, modifiers]() -> MessageThread::Owned {
          tlsTarget = {target, message, modifiers};
          const HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, MouseHook, GetModuleHandleW(nullptr), 0);
          if (!hook) return nullptr;
          return MessageThread::Owned(hook, [](void* owned) { UnhookWindowsHookEx(static_cast<HHOOK>(owned)); });
      })
{
}
