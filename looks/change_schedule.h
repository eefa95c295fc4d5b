// ChangeSchedule: what the changer (transparency/window_changer.h) keeps of
// the changes it makes, without its threads, its lock or the window
// manager. For each window there is at most one change under way and one
// pending change, which later requests combine into; the windows whose
// pending change a worker may take wait in the order they became ready; a
// pending change asked with a time by which it must start is dropped as not
// answered once that time has passed; fades under way are stepped from the
// time given, and a change taken for a window that is fading either joins
// the fade (it asks nothing new) or ends it and starts from the step shown.
//
// The owner holds its lock around every call and makes the calls to the
// window manager between them; times come from the owner's clock, so that
// every case is tested natively with a clock of the test's own.
#pragma once

#include "looks/fade_course.h"
#include "looks/window_change.h"
#include "text/callback.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// Told, on the thread that made the change, how it went.
using ChangeDone = Callback<void(ChangeOutcome)>;

// How a change of opacity is drawn: the steps, the attributes each step
// sets (its opacity the step's), and what is made once the last is drawn
// (a change that takes the layered flag away, after a fade to full opacity).
struct FadePlan {
    FadeCourse course;
    LayeredAttributes attributes;
    std::optional<WindowChange> then;
};

// One fade's step at a moment: what to draw, and once drawn, how it went.
struct FadeStep {
    std::uintptr_t window = 0;
    LayeredAttributes attributes;
    bool ended = false;
    bool draw = false; // the opacity differs from the one shown, or it is the last step
    // Filled by the owner once drawn: the failure of a step that did not land,
    // and whether the window still exists.
    std::optional<ChangeOutcome> failed;
    bool exists = true;
};

class ChangeSchedule {
public:
    using Key = std::uintptr_t;

    // A change asked for, combined with the window's pending one (its
    // `done` told with it); `by` is when it must have started (0: whenever),
    // and a combined change is dropped only when every part of it may be.
    // True when the window has become ready for a worker.
    bool Ask(Key window, const WindowChange& change, std::vector<ChangeDone> done, bool fades, std::uint64_t by = 0);

    // A pending change taken by a worker. `late`: its time to start has
    // passed, and it is to be told as not answered; `joined`: it joined the
    // fade under way, and nothing is to be made; otherwise `change` is to
    // be made (a fade's change combined with it, when it ended one), and
    // `done` told of how it went.
    struct Taken {
        Key window = 0;
        WindowChange change;
        std::vector<ChangeDone> done;
        bool fades = false;
        bool late = false;
        bool joined = false;
    };
    // The oldest ready window's pending change, now under way. `fading`:
    // whether a change asked to fade may fade now.
    std::optional<Taken> Take(std::uint64_t now, bool fading);

    // The window answered, and its change is being made from `now`; or a
    // busy window is waited for again, patiently, from `now`.
    void Answered(Key window, std::uint64_t now);
    void WaitedAgain(Key window, std::uint64_t now);
    // The change under way is over: a change asked meanwhile is ready.
    void Finished(Key window);
    // The window's pending change, taken back unstarted (no worker could
    // run it): what it was and whom to tell.
    std::pair<WindowChange, std::vector<ChangeDone>> TakeBack(Key window);

    std::size_t ReadyCount() const { return ready_.size(); }
    void DropReady() { ready_.clear(); }

    // The fade joins the others, stepped from now on.
    void StartFade(Key window, FadePlan plan, const WindowChange& whole, std::vector<ChangeDone> done);
    bool Fading() const { return !fades_.empty(); }
    // Each fade's step at `now`; with `toEnd`, every fade's last step.
    std::vector<FadeStep> Steps(std::uint64_t now, bool toEnd) const;
    // The steps drawn, their results filled: who to tell what. An ended
    // fade is told as made, or its change that takes the layered flag away
    // is asked next (`asked` says so); one whose window is gone, or whose
    // last step did not land, is told that, so that its record stays.
    struct AfterSteps {
        std::vector<std::pair<std::vector<ChangeDone>, ChangeOutcome>> told;
        bool asked = false;
    };
    AfterSteps Drawn(const std::vector<FadeStep>& steps);

    // How the changes under way stand for a finish at `now`: those under
    // way for longer than `changeBoundMs` (or, not answered yet, than
    // `answerBoundMs`) are stalled and left to themselves; the others are in
    // hand until their bound, the earliest of which is `next`.
    struct Standing {
        int stalled = 0;
        bool inHand = false;
        std::uint64_t next = ~std::uint64_t{0};
    };
    Standing StandingAt(std::uint64_t now, std::uint64_t changeBoundMs, std::uint64_t answerBoundMs) const;

private:
    struct Slot {
        std::optional<WindowChange> pending;
        std::vector<ChangeDone> pendingDone;
        bool pendingFades = true; // the newest request's wish
        std::uint64_t pendingBy = 0;
        bool running = false;
        bool queued = false;
        bool answered = false; // the change under way is past the window's answer
        std::uint64_t started = 0;
    };
    struct Fade {
        FadePlan plan;
        WindowChange whole; // the change the fade draws, for a newer one to combine with
        std::vector<ChangeDone> done;
        std::uint8_t shown;
    };

    std::map<Key, Slot> slots_;  // windows with a change pending or under way
    std::vector<Key> ready_;     // windows whose pending change a worker may take, oldest first
    std::map<Key, Fade> fades_;
};
