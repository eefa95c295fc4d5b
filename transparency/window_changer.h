// WindowChanger: makes the changes to other applications' windows without
// ever waiting on them. Changing a window's style sends the window messages
// and waits for its thread to answer, for as long as that thread takes; so
// the GUI thread hands each change to a small pool of worker threads and
// goes on. Changes to one window are made one after the other, in the order
// asked; changes asked for while one is under way are combined into a single
// pending change, so a window that stopped answering holds one worker and
// one pending change, never a queue. Other windows are changed meanwhile by
// the other workers. A window that does not answer a null message within a
// short time is left as it is; a thread that answered one a moment ago is
// not asked again (looks/answer_memo.h), so that changes to many windows of
// one application cost it one round trip each.
//
// A request may carry `done`, told on a worker how it went: made whole (the
// window answered, every call succeeded and the style reads back as asked),
// not answered, or refused (the window kept its style, or the system denied
// the change: a program running as administrator).
//
// With a fade time (SetFade), a change of opacity is drawn in steps over
// that time, at least 60 a second, by a thread of the changer's own that
// only sets the layered attributes, which sends the window nothing: from
// the opacity the window shows, so that a newer change takes over from
// the step it has reached; a change that takes the layered flag away fades
// to full opacity first. `done` is told when the last step is drawn. A
// request may ask for no fade (Fading::None), as one-shot and the [Windows]
// names do. Finishing draws every fade's last step at once.
//
// What it keeps of the changes, their order and their fades is the
// portable ChangeSchedule's, and of the threads that answered the
// AnswerMemo's; this class runs the workers and the fader, and
// makes the calls to the window manager, never with its lock held.
//
// Destroying the changer finishes the work in hand (Finish), then abandons
// what is still stuck: the workers own what they use, and end with the
// process.
#pragma once

#include "looks/change_schedule.h"
#include "looks/window_change.h"

#include <windows.h>

#include <functional>
#include <memory>

class WindowChanger {
public:
    WindowChanger();
    WindowChanger(const WindowChanger&) = delete;
    WindowChanger& operator=(const WindowChanger&) = delete;
    ~WindowChanger();

    using Done = ChangeDone;
    enum class Fading { AsSet, None };
    // With `startWithinMs`, a change that no worker has started on by then
    // (an earlier change of the window is still stuck) is dropped as not
    // answered, rather than made later, when nobody expects it.
    void Request(HWND window, const WindowChange& change, Done done = {}, Fading fading = Fading::AsSet,
                 DWORD startWithinMs = 0);

    // Milliseconds a change of opacity takes from now on; 0: none.
    void SetFade(DWORD fadeMs);

    // Waits until every change asked for is made, however many, but for
    // those of windows that stall: a change under way for longer than
    // kFinishTimeoutMs is left to itself, so a stalled window costs its own
    // time and never the others'.
    void Finish();
    // From now on, what is asked is the last the program does to the
    // windows (a monitor giving back what it changed): a busy window gets up
    // to kPatientAnswerMs to answer, and is asked again while that fails,
    // until FinishPatiently is called, and then until kPatientFinishMs after
    // the last change made (from that call at first); a change may take the
    // time a busy application takes over its calls. Called before those
    // changes are asked, so that a worker that takes the first of them while
    // the rest are still being asked waits for a busy window as patiently
    // as the finish does.
    void StartPatientFinish();
    // Once the last changes are asked: waits until every change asked for is
    // made, for as long as windows keep getting their looks back, however
    // many there are, and ends kPatientFinishMs after the last, however many
    // windows stall or hang.
    void FinishPatiently();

    static constexpr DWORD kFinishTimeoutMs = 500;
    static constexpr DWORD kPatientAnswerMs = 800;
    static constexpr DWORD kPatientFinishMs = 2500;
    // A thread that answered this recently is not asked again before a change.
    static constexpr std::uint64_t kAnsweredLatelyMs = 50;

private:
    void FinishWithin(DWORD changeBoundMs, DWORD totalBoundMs);

    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// What a window looks like now: its extended style and layered attributes.
// Both are read without sending the window anything.
WindowLook LookOf(HWND window);
