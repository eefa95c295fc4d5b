#include "hotkeys/fullscreen_keys.h"

#include <gtest/gtest.h>

namespace {

// The keys go for a window in front that covers its monitor, and for the
// system's fullscreen states: a game, a presentation, a busy program;
// never for the others.
TEST(LetKeysGo, ForAFullscreenWindowAndTheSystemsFullscreenStates)
{
    for (const auto state : {NotificationState::Unknown, NotificationState::NotPresent, NotificationState::AcceptsNotifications,
                             NotificationState::QuietTime, NotificationState::App}) {
        EXPECT_FALSE(LetKeysGo(false, state)) << static_cast<int>(state);
        EXPECT_TRUE(LetKeysGo(true, state)) << static_cast<int>(state);
    }
    for (const auto state : {NotificationState::Busy, NotificationState::RunningD3dFullScreen, NotificationState::PresentationMode})
        EXPECT_TRUE(LetKeysGo(false, state)) << static_cast<int>(state);
}

} // namespace
