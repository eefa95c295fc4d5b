// When the keys are let go for a program in fullscreen (InFullscreen=no in
// [Hotkeys]): while the window in front covers its whole monitor, or the
// system says a fullscreen game, a presentation or another program that
// asks not to be disturbed has the screen, the keys are unregistered (so
// the program gets them) and the wheel is left alone; they come back when
// that ends. Portable, so that each of the system's states is tested
// natively.
#pragma once

// The system's states (SHQueryUserNotificationState's QUERY_USER_NOTIFICATION_STATE).
enum class NotificationState {
    Unknown = 0,
    NotPresent = 1,
    Busy = 2,          // a program in fullscreen that is not a game
    RunningD3dFullScreen = 3,
    PresentationMode = 4,
    AcceptsNotifications = 5,
    QuietTime = 6,
    App = 7,
};

bool LetKeysGo(bool frontCoversItsMonitor, NotificationState state);
