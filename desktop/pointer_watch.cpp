#include "pointer_watch.h"

// The flag lives as long as the hook that sets it.
PointerWatch::PointerWatch(MouseHooks& hooks, HWND target, UINT message)
    : hook_(hooks, [target, message, pending = pending_](WPARAM event, const MSLLHOOKSTRUCT& moved) {
          if (event == WM_MOUSEMOVE && !pending->exchange(true) &&
              !PostMessageW(target, message, 0, MAKELPARAM(moved.pt.x, moved.pt.y)))
              pending->store(false);
          return false;
      })
{
}
