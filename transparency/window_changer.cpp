#include "window_changer.h"

#include "looks/answer_memo.h"
#include "looks/change_schedule.h"
#include "runtime/lock_scope.h"
#include "runtime/thread.h"

#include <algorithm>
#include <vector>

// The portable rules name the window manager's bits by number.
static_assert(kLayeredFlag == WS_EX_LAYERED && kTransparentFlag == WS_EX_TRANSPARENT && kTopmostFlag == WS_EX_TOPMOST);
static_assert(kAlphaAttribute == LWA_ALPHA && kColorKeyAttribute == LWA_COLORKEY);

namespace {

// A window that cannot answer a null message within this time is not changed.
constexpr UINT kAnswerTimeoutMs = 250;
// Between two questions to a window the system deems hung, in a patient finish.
constexpr DWORD kHungPauseMs = 50;
// Enough workers that a few stuck windows leave others to be changed.
constexpr int kMaxWorkers = 8;
// A change needs little stack; a small reservation keeps each worker light.
constexpr SIZE_T kWorkerStack = 64 * 1024;
// A fade's steps: some 100 a second, above the 60 a screen shows.
constexpr DWORD kFadeStepMs = 10;

bool Answers(HWND window, UINT timeoutMs)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, timeoutMs, &result) != 0;
}

ChangeOutcome FailureOf(DWORD error)
{
    return error == ERROR_ACCESS_DENIED ? ChangeOutcome::Denied : ChangeOutcome::Refused;
}

// The change, each call's result checked. The style is read back, since a
// window's own application may keep it from changing while the call
// succeeds; only the bits the change names count. Attributes are set only
// on a window that is layered after the style change (a give-back that
// clears the flag leaves them to go with it), and read back too. When a
// later call fails, the style is put back as it was, so that a refusing
// window is never left layered without attributes (which draws nothing).
ChangeOutcome Make(HWND window, const WindowChange& change)
{
    const auto before = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_EXSTYLE));
    std::uint32_t style = before;
    if (change.setBits || change.clearBits) {
        const std::uint32_t named = change.setBits | change.clearBits;
        // Twice at most: an application that sets its own style just after
        // ours would otherwise count as one that keeps it.
        for (int attempt = 0; ChangedStyle(style, change) != style; ++attempt) {
            const std::uint32_t wanted = ChangedStyle(style, change);
            SetLastError(ERROR_SUCCESS);
            const bool called = SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(wanted)) != 0 || GetLastError() == 0;
            const DWORD error = called ? ERROR_SUCCESS : GetLastError();
            style = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_EXSTYLE));
            if (called && (style & named) == (wanted & named)) break;
            if (!called || attempt == 1) return FailureOf(error);
        }
    }
    const auto undo = [&](DWORD error) {
        if (style != before) SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(before));
        return FailureOf(error);
    };
    if (change.attributes && (style & kLayeredFlag)) {
        const LayeredAttributes& asked = *change.attributes;
        if (!SetLayeredWindowAttributes(window, asked.colorKey, asked.alpha, asked.flags)) return undo(GetLastError());
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        if (GetLayeredWindowAttributes(window, &key, &alpha, &flags) && (flags & LWA_ALPHA) && (asked.flags & LWA_ALPHA) &&
            alpha != asked.alpha)
            return undo(ERROR_SUCCESS);
    }
    if (change.topmost && !SetWindowPos(window, *change.topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER))
        return undo(GetLastError());
    return ChangeOutcome::Made;
}

// The change made as its first step, from the opacity the window shows,
// and the fade that draws the rest planned; a change that does not alter
// the opacity is made at once.
ChangeOutcome MakeFaded(HWND window, const WindowChange& change, DWORD fadeMs, std::optional<FadePlan>& plan)
{
    const WindowLook now = LookOf(window);
    const bool shows = now.Layered() && now.attributes && (now.attributes->flags & kAlphaAttribute);
    const std::uint8_t from = shows ? now.attributes->alpha : 255;
    const std::uint64_t start = GetTickCount64();
    if ((change.clearBits & kLayeredFlag) && now.Layered()) {
        if (!shows || from == 255) return Make(window, change);
        plan = FadePlan{{from, 255, start, fadeMs}, *now.attributes, change};
        return ChangeOutcome::Made;
    }
    if (!change.attributes || !(change.attributes->flags & kAlphaAttribute) || change.attributes->alpha == from)
        return Make(window, change);
    WindowChange first = change;
    first.attributes->alpha = from;
    const ChangeOutcome made = Make(window, first);
    if (made == ChangeOutcome::Made) plan = FadePlan{{from, change.attributes->alpha, start, fadeMs}, *change.attributes, {}};
    return made;
}

void Tell(std::vector<ChangeDone>& done, ChangeOutcome outcome)
{
    for (const ChangeDone& each : done) each(outcome);
}

ChangeSchedule::Key KeyOf(HWND window) { return reinterpret_cast<ChangeSchedule::Key>(window); }
HWND WindowOf(ChangeSchedule::Key key) { return reinterpret_cast<HWND>(key); }

} // namespace

// The schedule (looks/change_schedule.h) under the lock, the workers and
// the fader that take from it, and the calls to the window manager, made
// with the lock let go.
struct WindowChanger::Shared : std::enable_shared_from_this<Shared> {
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE work = CONDITION_VARIABLE_INIT;
    CONDITION_VARIABLE idle = CONDITION_VARIABLE_INIT;
    ChangeSchedule schedule;
    AnswerMemo answers{kAnsweredLatelyMs};
    int workers = 0;
    int waiting = 0; // workers free to take work
    bool closing = false;
    bool finishing = false; // the patient finish has started: busy windows get longer to answer
    ULONGLONG patientUntil = 0; // and are asked again until then, which each change made moves on

    DWORD fadeMs = 0;
    bool fading = false; // the fader thread runs
    CONDITION_VARIABLE fadeWake = CONDITION_VARIABLE_INIT;
    // Steps are drawn outside the lock, which the GUI thread takes to ask
    // for changes; meanwhile no one else draws or takes over a fade.
    bool drawing = false;
    CONDITION_VARIABLE drawn = CONDITION_VARIABLE_INIT;

    // With the lock held: until no steps are being drawn.
    void WaitWhileDrawing()
    {
        while (drawing) SleepConditionVariableSRW(&drawn, &lock, INFINITE, 0);
    }

    // Each worker holds the state with its own reference, so that a worker
    // stuck in a change outlives the changer safely.
    static void Work(const std::shared_ptr<Shared>& self)
    {
        LockScope hold(self->lock);
        for (;;) {
            while (!self->closing && !self->schedule.ReadyCount())
                SleepConditionVariableSRW(&self->work, &self->lock, INFINITE, 0);
            if (!self->schedule.ReadyCount()) {
                --self->waiting;
                return;
            }
            self->WaitWhileDrawing(); // a step drawn after this change would undo it
            // The wait let the lock go: another worker may have taken the
            // last ready change meanwhile.
            if (!self->schedule.ReadyCount()) continue;
            --self->waiting;
            auto taken = self->schedule.Take(GetTickCount64(), self->fadeMs > 0 && !self->finishing);
            const HWND window = WindowOf(taken->window);
            if (taken->late) {
                UnlockScope unlocked(self->lock);
                Tell(taken->done, ChangeOutcome::NotAnswered);
            } else if (!taken->joined) {
                std::optional<FadePlan> plan;
                const ChangeOutcome outcome = self->Apply(window, taken->change, taken->fades ? &plan : nullptr);
                if (outcome == ChangeOutcome::Made && self->finishing)
                    self->patientUntil = std::max(self->patientUntil, GetTickCount64() + kPatientFinishMs);
                if (outcome == ChangeOutcome::Made && plan) {
                    self->StartFade(window, std::move(*plan), taken->change, std::move(taken->done));
                } else {
                    UnlockScope unlocked(self->lock);
                    Tell(taken->done, outcome);
                }
            }
            self->schedule.Finished(taken->window);
            ++self->waiting;
            WakeAllConditionVariable(&self->idle);
        }
    }

    // With the lock held, which it lets go while it waits on the window.
    // With `plan`, a change of opacity is drawn as a fade, planned there.
    ChangeOutcome Apply(HWND window, const WindowChange& change, std::optional<FadePlan>* plan)
    {
        const DWORD fadeFor = fadeMs;
        // Setting the layered attributes alone sends the window nothing, so
        // it needs no answer first: a peek over many windows costs no round
        // trip to each.
        std::uint32_t style = 0;
        {
            UnlockScope unlocked(lock);
            style = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_EXSTYLE));
        }
        if (!change.topmost && ChangedStyle(style, change) == style && (change.attributes || plan)) {
            UnlockScope unlocked(lock);
            return plan ? MakeFaded(window, change, fadeFor, *plan) : Make(window, change);
        }
        DWORD thread = 0;
        {
            UnlockScope unlocked(lock);
            thread = GetWindowThreadProcessId(window, nullptr);
        }
        // A style change waits for the window's thread, so the thread is
        // asked first, unless it answered a moment ago (changes to many
        // windows of one application ask it once). In the patient finish
        // (and once it comes while the window is busy) a busy window is
        // asked again until the finish's bound: these are the last changes
        // the program makes to it.
        while (!answers.AnsweredLately(thread, GetTickCount64())) {
            const bool patient = finishing;
            const ULONGLONG until = patientUntil;
            bool answered = false;
            bool gone = false;
            {
                UnlockScope unlocked(lock);
                const ULONGLONG asked = GetTickCount64();
                const UINT wait = patient ? static_cast<UINT>(std::min<ULONGLONG>(kPatientAnswerMs, until > asked ? until - asked : 0))
                                          : kAnswerTimeoutMs;
                answered = wait && Answers(window, wait);
                if (!answered) gone = !IsWindow(window);
                // The system refuses a window it deems hung at once: a pause before asking again.
                if (!answered && patient && wait && GetTickCount64() - asked < kHungPauseMs) Sleep(kHungPauseMs);
            }
            if (answered) {
                answers.Answered(thread, GetTickCount64());
                break;
            }
            answers.DidNotAnswer(thread);
            if (!finishing || gone || GetTickCount64() >= patientUntil) return ChangeOutcome::NotAnswered;
            schedule.WaitedAgain(KeyOf(window), GetTickCount64());
        }
        schedule.Answered(KeyOf(window), GetTickCount64());
        UnlockScope unlocked(lock);
        return plan ? MakeFaded(window, change, fadeFor, *plan) : Make(window, change);
    }

    // With the lock held: the fade joins the others, drawn from now on.
    void StartFade(HWND window, FadePlan plan, const WindowChange& whole, std::vector<Done> done)
    {
        schedule.StartFade(KeyOf(window), std::move(plan), whole, std::move(done));
        if (!fading && StartThread([self = shared_from_this()] { DrawFades(self); }, kWorkerStack)) fading = true;
        if (!fading) StepFades(GetTickCount64(), true); // no thread: the last step at once
        WakeConditionVariable(&fadeWake);
    }

    static void DrawFades(const std::shared_ptr<Shared>& self)
    {
        LockScope hold(self->lock);
        while (self->schedule.Fading()) {
            self->StepFades(GetTickCount64(), false);
            if (self->schedule.Fading()) SleepConditionVariableSRW(&self->fadeWake, &self->lock, kFadeStepMs, 0);
        }
        self->fading = false;
    }

    // With the lock held: each fade's step for `now`, every fade's last one
    // with `toEnd`. The steps are drawn with the lock let go, so that the
    // GUI thread never waits on the window manager for them (setting the
    // attributes sends the window nothing); no worker takes over a fade
    // meanwhile.
    void StepFades(std::uint64_t now, bool toEnd)
    {
        WaitWhileDrawing();
        std::vector<FadeStep> steps = schedule.Steps(now, toEnd);
        if (steps.empty()) return;
        drawing = true;
        {
            UnlockScope unlocked(lock);
            for (FadeStep& step : steps) {
                if (!step.draw) continue;
                const HWND window = WindowOf(step.window);
                if (SetLayeredWindowAttributes(window, step.attributes.colorKey, step.attributes.alpha, step.attributes.flags))
                    continue;
                step.failed = FailureOf(GetLastError());
                step.exists = IsWindow(window) != FALSE;
            }
        }
        drawing = false;
        WakeAllConditionVariable(&drawn);
        ChangeSchedule::AfterSteps after = schedule.Drawn(steps);
        if (after.asked) WakeWorkers();
        if (after.told.empty()) return;
        UnlockScope unlocked(lock);
        for (auto& [done, outcome] : after.told) Tell(done, outcome);
    }

    // With the lock held: the change waits for a worker, combined with any
    // other still waiting. False when no worker runs or can be started.
    bool Enqueue(HWND window, const WindowChange& change, std::vector<Done> done, bool fades, ULONGLONG by = 0)
    {
        schedule.Ask(KeyOf(window), change, std::move(done), fades, by);
        return WakeWorkers();
    }

    // One free worker for each window that is ready, while there is room;
    // with the lock held. False when no worker runs or can be started.
    bool WakeWorkers()
    {
        if (schedule.ReadyCount() > static_cast<std::size_t>(waiting) && !StartWorker() && workers == 0) return false;
        WakeConditionVariable(&work);
        return true;
    }

    // One more worker while there is room; with the lock held. False when
    // none could be started.
    bool StartWorker()
    {
        if (workers >= kMaxWorkers) return true;
        if (!StartThread([self = shared_from_this()] { Work(self); }, kWorkerStack)) return false;
        ++workers;
        ++waiting; // free from its start, so that it is not started twice
        return true;
    }
};

WindowChanger::WindowChanger() : shared_(std::make_shared<Shared>()) {}

WindowChanger::~WindowChanger()
{
    Finish();
    LockScope hold(shared_->lock);
    shared_->closing = true;
    shared_->schedule.DropReady();
    WakeAllConditionVariable(&shared_->work);
}

void WindowChanger::Request(HWND window, const WindowChange& change, Done done, Fading fading, DWORD startWithinMs)
{
    if (!window) return;
    LockScope hold(shared_->lock);
    std::vector<Done> told;
    if (done) told.push_back(std::move(done));
    const ULONGLONG by = startWithinMs ? GetTickCount64() + startWithinMs : 0;
    if (shared_->Enqueue(window, change, std::move(told), fading == Fading::AsSet, by)) return;
    // No thread at all: the change is made here, as the program did before
    // it had workers, rather than never.
    auto [now, waiting] = shared_->schedule.TakeBack(KeyOf(window));
    UnlockScope unlocked(shared_->lock);
    Tell(waiting, Answers(window, kAnswerTimeoutMs) ? Make(window, now) : ChangeOutcome::NotAnswered);
}

void WindowChanger::SetFade(DWORD fadeMs)
{
    LockScope hold(shared_->lock);
    shared_->fadeMs = fadeMs;
}

void WindowChanger::Finish() { FinishWithin(kFinishTimeoutMs, INFINITE); }

// While the last changes are still being asked, a busy window is asked
// again without a bound: the bound starts once they all are.
void WindowChanger::StartPatientFinish()
{
    LockScope hold(shared_->lock);
    shared_->finishing = true;
    shared_->patientUntil = ~0ull;
}

void WindowChanger::FinishPatiently()
{
    {
        LockScope hold(shared_->lock);
        shared_->finishing = true;
        shared_->patientUntil = GetTickCount64() + kPatientFinishMs;
    }
    FinishWithin(kPatientFinishMs, kPatientFinishMs);
}

// A change under way for longer than `changeBoundMs` is left to itself; the
// wait ends after `totalBoundMs` in any case, or in the patient finish, at
// its bound, which moves on while changes are made.
void WindowChanger::FinishWithin(DWORD changeBoundMs, DWORD totalBoundMs)
{
    LockScope hold(shared_->lock);
    const ULONGLONG bound = totalBoundMs == INFINITE ? ~0ull : GetTickCount64() + totalBoundMs;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const ULONGLONG deadline = shared_->finishing ? std::max(bound, shared_->patientUntil) : bound;
        if (now >= deadline) return;
        ULONGLONG next = std::min(now + 50, deadline);
        // A fade that a change in hand started meanwhile is drawn to its end.
        bool inHand = shared_->schedule.Fading();
        if (inHand) shared_->StepFades(now, true);
        const ChangeSchedule::Standing standing = shared_->schedule.StandingAt(now, changeBoundMs, kPatientAnswerMs + 50);
        const int stalled = standing.stalled;
        inHand = inHand || standing.inHand;
        next = std::min(next, standing.next);
        // Changes that wait for a worker go on while one is free or will be;
        // when every worker is held by a stalled window, one more is started.
        if (shared_->schedule.ReadyCount()) {
            if (shared_->waiting == 0 && stalled == shared_->workers) shared_->StartWorker();
            inHand = inHand || shared_->waiting > 0 || stalled < shared_->workers;
            WakeConditionVariable(&shared_->work);
        }
        if (!inHand) return;
        SleepConditionVariableSRW(&shared_->idle, &shared_->lock, static_cast<DWORD>(next - now), 0);
    }
}

WindowLook LookOf(HWND window)
{
    WindowLook look;
    look.exStyle = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_EXSTYLE));
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    if ((look.exStyle & kLayeredFlag) && GetLayeredWindowAttributes(window, &key, &alpha, &flags) && flags)
        look.attributes = LayeredAttributes{key, alpha, flags};
    return look;
}
