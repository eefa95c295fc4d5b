// KeyListener: the system-wide hot keys, on a thread of their own that
// nothing else runs on (MessageThread), so that a key is taken the moment
// it is pressed however busy the GUI thread is. The thread registers the
// chords for a hidden window of its own; each press reads the window in
// front at once and posts `message` to `target`, with the chord's index as
// wParam and that window's top-level window as lParam. The registrations
// end with the object, on the thread that made them.
#pragma once

#include "hotkeys/key_text.h"
#include "runtime/message_thread.h"

#include <windows.h>

#include <vector>

class KeyListener {
public:
    // `registered` has an entry for each chord, false, which becomes true
    // where the chord was taken; it stays false where another program holds
    // it, or where no thread could be started.
    KeyListener(HWND target, UINT message, const std::vector<KeyChord>& chords, std::vector<bool>& registered);

    // Whether the keys' thread could be started at all.
    bool Running() const { return thread_.Running(); }

private:
    MessageThread thread_;
};
