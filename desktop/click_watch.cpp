/*
 * Turns button presses seen by the hook into posted messages, so the hook's thread does not wait
 * for the target.
 */
#include "click_watch.h"

ClickWatch::ClickWatch(MouseHooks& hooks, HWND target, UINT message)
    : hook_(hooks, [target, message](WPARAM event, const MSLLHOOKSTRUCT&) {
          if (event == WM_LBUTTONDOWN || event == WM_RBUTTONDOWN || event == WM_MBUTTONDOWN || event == WM_XBUTTONDOWN)
              PostMessageW(target, message, 0, 0);
          // False lets the click go on.
          return false;
      })
{
}
