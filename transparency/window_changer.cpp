#include "window_changer.h"

#include "looks/fade_course.h"
#include "runtime/lock_scope.h"
#include "runtime/thread.h"

#include <algorithm>
#include <map>
#include <vector>

// The portable rules name the window manager's bits by number.
static_assert(kLayeredFlag == WS_EX_LAYERED && kTransparentFlag == WS_EX_TRANSPARENT && kTopmostFlag == WS_EX_TOPMOST);
static_assert(kAlphaAttribute == LWA_ALPHA && kColorKeyAttribute == LWA_COLORKEY);

namespace {

// A window that cannot answer a null message within this time is not changed.
constexpr UINT kAnswerTimeoutMs = 250;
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

// How a change of opacity is to be drawn: the steps, the attributes each
// step sets (its opacity the step's), and what is made once the last is
// drawn (a change that takes the layered flag away, after a fade to full
// opacity).
struct FadePlan {
    FadeCourse course;
    LayeredAttributes attributes;
    std::optional<WindowChange> then;
};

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

void Tell(std::vector<WindowChanger::Done>& done, ChangeOutcome outcome)
{
    for (const WindowChanger::Done& each : done) each(outcome);
}

} // namespace

struct WindowChanger::Shared : std::enable_shared_from_this<Shared> {
    struct Slot {
        std::optional<WindowChange> pending;
        std::vector<Done> pendingDone;
        bool pendingFades = true; // the newest request's wish
        ULONGLONG pendingBy = 0;  // when the pending change is dropped unstarted; 0: never
        bool running = false;
        bool queued = false;
        bool answered = false; // the change under way is past the window's answer
        ULONGLONG started = 0; // when the change under way, or its answer, began
    };

    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE work = CONDITION_VARIABLE_INIT;
    CONDITION_VARIABLE idle = CONDITION_VARIABLE_INIT;
    std::map<HWND, Slot> slots; // windows with a change pending or under way
    std::vector<HWND> ready;    // windows whose pending change a worker may take, oldest first
    int workers = 0;
    int waiting = 0; // workers free to take work
    bool closing = false;
    bool finishing = false; // FinishPatiently has been called: busy windows get longer to answer

    // Fades under way, drawn by the fader thread while there are any.
    struct Fade {
        FadePlan plan;
        WindowChange whole; // the change the fade draws, for a newer one to combine with
        std::vector<Done> done;
        std::uint8_t shown;
    };
    std::map<HWND, Fade> fades;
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
            while (!self->closing && self->ready.empty())
                SleepConditionVariableSRW(&self->work, &self->lock, INFINITE, 0);
            --self->waiting;
            if (self->ready.empty()) return;
            const HWND window = self->ready.front();
            self->ready.erase(self->ready.begin()); // a few thousand at most: a short move
            Slot& slot = self->slots[window];
            WindowChange change = *slot.pending;
            std::vector<Done> told = std::move(slot.pendingDone);
            const bool fades = slot.pendingFades && self->fadeMs > 0 && !self->finishing;
            const bool late = slot.pendingBy && GetTickCount64() > slot.pendingBy;
            slot.pending.reset();
            slot.pendingDone.clear();
            slot.pendingBy = 0;
            slot.queued = false;
            slot.running = true;
            slot.answered = false;
            slot.started = GetTickCount64();
            // A fade under way goes on when this change asks nothing new of
            // the window; otherwise it ends here, this change starts from the
            // step the window shows, and the fade's `done` waits for this one.
            bool joined = false;
            self->WaitWhileDrawing(); // a step drawn after this change would undo it
            if (late) {
                UnlockScope unlocked(self->lock);
                Tell(told, ChangeOutcome::NotAnswered);
            } else if (const auto fade = self->fades.find(window); fade != self->fades.end()) {
                const WindowChange combined = Combine(fade->second.whole, change);
                joined = fades && combined == fade->second.whole;
                for (Done& each : told) fade->second.done.push_back(std::move(each));
                told.clear();
                if (!joined) {
                    change = combined;
                    told = std::move(fade->second.done);
                    self->fades.erase(fade);
                }
            }
            if (!joined && !late) {
                std::optional<FadePlan> plan;
                const ChangeOutcome outcome = self->Apply(window, change, fades ? &plan : nullptr);
                if (outcome == ChangeOutcome::Made && plan) {
                    self->StartFade(window, std::move(*plan), change, std::move(told));
                } else {
                    UnlockScope unlocked(self->lock);
                    Tell(told, outcome);
                }
            }
            Slot& done = self->slots[window];
            done.running = false;
            if (done.pending) {
                done.queued = true;
                self->ready.push_back(window);
            } else {
                self->slots.erase(window);
            }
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
        const auto style = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_EXSTYLE));
        if (!change.topmost && ChangedStyle(style, change) == style && (change.attributes || plan)) {
            UnlockScope unlocked(lock);
            return plan ? MakeFaded(window, change, fadeFor, *plan) : Make(window, change);
        }
        bool patient = finishing;
        for (;;) {
            bool answered = false;
            {
                UnlockScope unlocked(lock);
                answered = Answers(window, patient ? kPatientAnswerMs : kAnswerTimeoutMs);
            }
            if (answered) break;
            // The patient finish came while the window was busy: once more, patiently.
            if (patient || !finishing) return ChangeOutcome::NotAnswered;
            patient = true;
            slots[window].started = GetTickCount64();
        }
        Slot& slot = slots[window];
        slot.answered = true;
        slot.started = GetTickCount64();
        UnlockScope unlocked(lock);
        return plan ? MakeFaded(window, change, fadeFor, *plan) : Make(window, change);
    }

    // With the lock held: the fade joins the others, drawn from now on.
    void StartFade(HWND window, FadePlan plan, const WindowChange& whole, std::vector<Done> done)
    {
        const std::uint8_t first = plan.course.from;
        fades[window] = Fade{std::move(plan), whole, std::move(done), first};
        if (!fading && StartThread([self = shared_from_this()] { DrawFades(self); }, kWorkerStack)) fading = true;
        if (!fading) StepFades(GetTickCount64(), true); // no thread: the last step at once
        WakeConditionVariable(&fadeWake);
    }

    static void DrawFades(const std::shared_ptr<Shared>& self)
    {
        LockScope hold(self->lock);
        while (!self->fades.empty()) {
            self->StepFades(GetTickCount64(), false);
            if (!self->fades.empty()) SleepConditionVariableSRW(&self->fadeWake, &self->lock, kFadeStepMs, 0);
        }
        self->fading = false;
    }

    // With the lock held: each fade's step for `now`, every fade's last one
    // with `toEnd`. The steps are drawn with the lock let go, so that the
    // GUI thread never waits on the window manager for them (setting the
    // attributes sends the window nothing); no worker takes over a fade
    // meanwhile. An ended fade is told, or hands its change that takes the
    // layered flag to the workers; one whose last step did not land is told
    // that, so that its record stays.
    void StepFades(std::uint64_t now, bool toEnd)
    {
        WaitWhileDrawing();
        struct Step {
            HWND window;
            LayeredAttributes attributes;
            bool ended;
            bool draw;
            bool landed = true;
            bool exists = true;
            DWORD error = ERROR_SUCCESS;
        };
        std::vector<Step> steps;
        for (const auto& [window, fade] : fades) {
            const bool ended = toEnd || fade.plan.course.EndedAt(now);
            LayeredAttributes step = fade.plan.attributes;
            step.alpha = ended ? fade.plan.course.to : fade.plan.course.AlphaAt(now);
            steps.push_back({window, step, ended, step.alpha != fade.shown || ended});
        }
        if (steps.empty()) return;
        drawing = true;
        {
            UnlockScope unlocked(lock);
            for (Step& step : steps) {
                if (!step.draw) continue;
                step.landed = SetLayeredWindowAttributes(step.window, step.attributes.colorKey, step.attributes.alpha,
                                                         step.attributes.flags) != FALSE;
                if (!step.landed) {
                    step.error = GetLastError();
                    step.exists = IsWindow(step.window) != FALSE;
                }
            }
        }
        drawing = false;
        WakeAllConditionVariable(&drawn);
        std::vector<std::pair<std::vector<Done>, ChangeOutcome>> told;
        for (const Step& step : steps) {
            const auto fade = fades.find(step.window);
            if (fade == fades.end()) continue;
            Fade& drawnFade = fade->second;
            if (!step.landed && (!step.exists || step.ended)) {
                told.emplace_back(std::move(drawnFade.done), step.exists ? FailureOf(step.error) : ChangeOutcome::NotAnswered);
                fades.erase(fade);
                continue;
            }
            if (step.draw) drawnFade.shown = step.attributes.alpha;
            if (!step.ended) continue;
            if (drawnFade.plan.then)
                Enqueue(step.window, *drawnFade.plan.then, std::move(drawnFade.done), false);
            else
                told.emplace_back(std::move(drawnFade.done), ChangeOutcome::Made);
            fades.erase(fade);
        }
        if (told.empty()) return;
        UnlockScope unlocked(lock);
        for (auto& [done, outcome] : told) Tell(done, outcome);
    }

    // With the lock held: the change waits for a worker, combined with any
    // other still waiting. False when no worker runs or can be started.
    bool Enqueue(HWND window, const WindowChange& change, std::vector<Done> done, bool fades, ULONGLONG by = 0)
    {
        Slot& slot = slots[window];
        // Combined, the change is dropped only when every part of it may be.
        slot.pendingBy = !slot.pending ? by : slot.pendingBy && by ? std::max(slot.pendingBy, by) : 0;
        slot.pending = slot.pending ? Combine(*slot.pending, change) : change;
        slot.pendingFades = fades;
        for (Done& each : done) slot.pendingDone.push_back(std::move(each));
        if (!slot.running && !slot.queued) {
            slot.queued = true;
            ready.push_back(window);
        }
        // One free worker for each window that is ready, while there is room.
        if (ready.size() > static_cast<std::size_t>(waiting) && !StartWorker() && workers == 0) return false;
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
    shared_->ready.clear();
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
    Shared::Slot& slot = shared_->slots[window];
    const WindowChange now = *slot.pending;
    std::vector<Done> waiting = std::move(slot.pendingDone);
    std::erase(shared_->ready, window);
    shared_->slots.erase(window);
    UnlockScope unlocked(shared_->lock);
    Tell(waiting, Answers(window, kAnswerTimeoutMs) ? Make(window, now) : ChangeOutcome::NotAnswered);
}

void WindowChanger::SetFade(DWORD fadeMs)
{
    LockScope hold(shared_->lock);
    shared_->fadeMs = fadeMs;
}

void WindowChanger::Finish() { FinishWithin(kFinishTimeoutMs, INFINITE); }

void WindowChanger::FinishPatiently()
{
    {
        LockScope hold(shared_->lock);
        shared_->finishing = true;
    }
    FinishWithin(kPatientFinishMs, kPatientFinishMs);
}

// A change under way for longer than `changeBoundMs` is left to itself; the
// wait ends after `totalBoundMs` in any case.
void WindowChanger::FinishWithin(DWORD changeBoundMs, DWORD totalBoundMs)
{
    LockScope hold(shared_->lock);
    const ULONGLONG deadline = totalBoundMs == INFINITE ? ~0ull : GetTickCount64() + totalBoundMs;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return;
        ULONGLONG next = std::min(now + 50, deadline);
        int stalled = 0;
        // A fade that a change in hand started meanwhile is drawn to its end.
        bool inHand = !shared_->fades.empty();
        if (inHand) shared_->StepFades(now, true);
        for (const auto& [window, slot] : shared_->slots) {
            if (!slot.running) continue;
            const ULONGLONG bound = slot.started + std::max<ULONGLONG>(changeBoundMs, slot.answered ? 0 : kPatientAnswerMs + 50);
            if (now >= bound) {
                ++stalled;
            } else {
                inHand = true;
                next = std::min(next, bound);
            }
        }
        // Changes that wait for a worker go on while one is free or will be;
        // when every worker is held by a stalled window, one more is started.
        if (!shared_->ready.empty()) {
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
