#include "wheel_watch.h"

namespace {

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

} // namespace

WheelWatch::WheelWatch(MouseHooks& hooks, HWND target, UINT message, std::uint32_t modifiers)
    : hook_(hooks, [target, message, modifiers](WPARAM event, const MSLLHOOKSTRUCT& wheel) {
          if (event != WM_MOUSEWHEEL || ModifiersHeld() != modifiers) return false;
          MaskLonePress(modifiers);
          PostMessageW(target, message, static_cast<WPARAM>(static_cast<short>(HIWORD(wheel.mouseData))),
                       MAKELPARAM(wheel.pt.x, wheel.pt.y));
          return true;
      })
{
}
