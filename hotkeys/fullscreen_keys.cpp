/*
 * Lets either sign alone release the keys; an Unknown state by itself releases nothing.
 */
#include "fullscreen_keys.h"

bool LetKeysGo(bool frontCoversItsMonitor, NotificationState state)
{
    return frontCoversItsMonitor || state == NotificationState::Busy || state == NotificationState::RunningD3dFullScreen ||
           state == NotificationState::PresentationMode;
}
