// Hotkeys: the keys of the [Hotkeys] section for the window in front: less
// or more opaque, normal again, click-through, on top, and Remember, which
// `remember` answers (it writes the window's look as a rule, and says
// whether it wrote the file; the rules then hold the window in the keys'
// place). With Wheel, the mouse wheel under those modifiers steps the
// opacity of the top-level window under the pointer as the keys do. The keys are taken
// on a thread of their own (KeyListener), which notes the window in front
// the moment a key is pressed; this tool window, on the GUI thread, then
// changes that window's top-level window through the changer, never waiting
// on it, and shows a note with the new state. A window a key changed is
// held: the monitor's passes and rules leave it alone until Normal is
// pressed on it or it closes; when Normal ends the hold, `released` is told,
// so the rules look at the window at once. The look a window is given back
// is the one its record gives (FoundLooks). When the object goes, every
// held window that no other holder keeps is given back as it was found.
// Forget removes the remembered rule of the window in front, through
// `forget`. Peek and Pause act on the whole monitor: while Peek is held
// (its release is watched by polling the key's state, only then), every
// window the keys changed shows as found (one too busy to answer is asked
// again until it does), and `peek` tells the rest of the monitor; Pause
// asks `pause`, which gives everything back (GiveBackAll) and stops the
// other keys (SetPaused) until it is pressed again. A window's panel
// (panel/window_panel.h) changes its window through the same holds (Act,
// SetOpacity), and shows the notes of its window (`tell`).
#pragma once

#include "desktop/cloaking.h"
#include "desktop/wheel_watch.h"
#include "hotkeys/feedback_note.h"
#include "hotkeys/hotkey_settings.h"
#include "hotkeys/key_hold.h"
#include "hotkeys/key_listener.h"
#include "hotkeys/wheel_notches.h"
#include "settings/remember_reply.h"
#include "looks/found_looks.h"
#include "transparency/give_backs.h"
#include "transparency/refusal_mail.h"
#include "transparency/window_changer.h"
#include "vcl/serial_worker.h"
#include "runtime/system_library.h"
#include "vcl/tool_window.h"
#include "text/callback.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

class Hotkeys : public ToolWindow {
public:
    struct Args {
        WindowChanger& changer;
        FoundLooks& looks;
        GiveBacks& giveBacks;
        MouseHooks& mouse;
        Callback<void(HWND)> released;
        // The window, the look it was found in and the look it has: whether
        // the file was written, and the note to show. It runs on a thread of
        // its own, one Remember after the other, so that a file another
        // program holds for a moment never holds the keys.
        Callback<RememberReply(HWND, const WindowLook& found, const WindowLook& present)> remember;
        // After `remember` or `forget` wrote the file, on this thread: the
        // rules are read again, and `then` runs once they have been (the
        // rules take the window from the keys only then).
        Callback<void(Callback<void()> then)> rulesWritten;
        // Removes the window's remembered rule, on the writer's thread too;
        // a Forget that failed leaves the window as it is.
        Callback<RememberReply(HWND)> forget;
        // Whether a [Windows] name decides the window: nothing is remembered of it.
        Callback<bool(HWND)> named;
        // A Remember or Forget went wrong: the note it showed, for the log.
        Callback<void(const std::string&)> failed;
        // Peek went down (true) or was let go (false).
        Callback<void(bool)> peek;
        // Pause was pressed: the note to show ("Paused" or "Resumed").
        Callback<std::string()> pause;
        // A note for the window: true when its panel shows it, in place of
        // the note over the window.
        Callback<bool(HWND, const std::string&)> tell;
    };

    // The look the keys asked of a window they hold, or the window's own.
    struct AskedLook {
        std::uint8_t alpha = 255;
        bool clickThrough = false;
        bool topmost = false;
    };

    // Registers the keys; `problems` gets the settings' own problems and
    // each key that another program holds already.
    Hotkeys(const HotkeySettings& settings, Args args, std::vector<HotkeyProblem>& problems);
    ~Hotkeys() override;

    // What a window's panel asks: the keys' changes on the window it names
    // (not Peek or Pause), and an opacity of its own.
    void Act(HWND window, HotkeyAction action);
    void SetOpacity(HWND window, std::uint8_t alpha);
    AskedLook AskedOf(HWND window);

    bool Holds(HWND window);
    std::vector<HWND> HeldWindows();

    // Every window the keys hold goes back as found, and is theirs no more.
    void GiveBackAll();
    // While paused, only Pause and Peek act.
    void SetPaused(bool paused) { paused_ = paused; }
    // A later word on the pause, where its note was shown.
    void TellPaused(const std::string& note);

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Pressed(HotkeyAction action, HWND window);
    bool Changeable(HWND window);
    KeyHold* Hold(HWND window);
    void Send(HWND window, const KeyStep& step);
    void Normal(HWND window, const KeyHold& hold);
    void WentNormal(HWND window, ChangeOutcome outcome);
    void Tell(HWND window, const std::string& note);
    void GiveBack(HWND window, const KeyHold& hold);
    void Changed(HWND window, ChangeOutcome outcome, std::uint32_t ticket);
    void Resync(HWND window);
    void Refused(HWND window, Refusal refusal);
    void Remember(HWND window);
    void Remembered(HWND window, const RememberReply& reply);
    // Runs `then` once the rules have read the file the keys wrote.
    void AfterRulesRead(Callback<void()> then);
    void Forget(HWND window);
    void Forgotten(HWND window, const RememberReply& reply);
    // A Remember or Forget that threw: the note says so, the window stays.
    SerialWorker::Failed WriteFailed(HWND window, const std::string& notDone);
    void StartPeek();
    void WatchPeek();
    void ShowForPeek(HWND window);
    void Wheeled(int delta, POINT at);
    // With InFullscreen=no: the keys and the wheel go while a program in
    // fullscreen is in front, and come back when it leaves.
    void WatchFullscreen();
    void Listen();
    void ForgetClosed();

    Args args_;
    std::uint8_t step_;
    std::uint32_t peekKey_ = 0; // the virtual key whose release ends a peek
    bool peeking_ = false;
    bool paused_ = false;
    HWND pauseNoteOn_ = nullptr; // the window the last Pause note was shown on
    std::vector<HotkeyAction> actions_; // by the listener's chord index
    std::vector<KeyChord> chords_;
    std::optional<std::uint32_t> wheelModifiers_;
    bool letGo_ = false; // the keys are let go for a program in fullscreen
    std::unique_ptr<SystemLibrary> shell32_; // for the system's fullscreen state, with InFullscreen=no
    std::map<HWND, KeyHold> holds_;
    // The newest press on each held window: its change's ticket and the note
    // that shows once it is made; the changes up to resyncUpTo started from
    // a state the keys went back on when a change was not made. And a Normal
    // whose window is not as found yet (no longer held), and whether a window
    // that does not answer it is asked again (by the give-back of the keys'
    // own record).
    struct Sent {
        std::uint32_t ticket = 0;
        std::string note;
        std::uint32_t resyncUpTo = 0;
        bool normal = false;
        bool askedAgain = false;
    };
    std::map<HWND, Sent> sent_;
    std::uint32_t tickets_ = 0;
    WheelNotches notches_;
    Cloaking cloaking_;
    FeedbackNote note_;
    RefusalMail mail_;
    std::unique_ptr<KeyListener> listener_; // goes first: no press comes after the rest is gone
    std::unique_ptr<WheelWatch> wheel_;
    // What the rules run once they have read the file again finds out
    // whether the keys are still there.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    SerialWorker writer_; // goes first of all: no Remember answers after the rest is gone
};
