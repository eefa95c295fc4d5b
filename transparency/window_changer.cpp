#include "window_changer.h"

#include "vcl/thread.h"

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

namespace {

// A window that cannot answer a null message within this time is not changed.
constexpr UINT kAnswerTimeoutMs = 250;
// Enough workers that a few stuck windows leave others to be changed.
constexpr int kMaxWorkers = 8;
// A change needs little stack; a small reservation keeps each worker light.
constexpr SIZE_T kWorkerStack = 64 * 1024;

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
        const std::uint32_t wanted = ChangedStyle(style, change);
        if (wanted != style) {
            SetLastError(ERROR_SUCCESS);
            const bool called = SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(wanted)) != 0 || GetLastError() == 0;
            const DWORD error = called ? ERROR_SUCCESS : GetLastError();
            style = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_EXSTYLE));
            const std::uint32_t named = change.setBits | change.clearBits;
            if (!called || (style & named) != (wanted & named)) return FailureOf(error);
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

void Tell(std::vector<WindowChanger::Done>& done, ChangeOutcome outcome)
{
    for (const WindowChanger::Done& each : done) each(outcome);
}

// An exclusive hold of a slim reader/writer lock for one scope.
class LockScope {
public:
    explicit LockScope(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;
    ~LockScope() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};

// The lock let go for one scope inside a LockScope, and held again after it.
class UnlockScope {
public:
    explicit UnlockScope(SRWLOCK& lock) : lock_(lock) { ReleaseSRWLockExclusive(&lock_); }
    UnlockScope(const UnlockScope&) = delete;
    UnlockScope& operator=(const UnlockScope&) = delete;
    ~UnlockScope() { AcquireSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};

} // namespace

struct WindowChanger::Shared : std::enable_shared_from_this<Shared> {
    struct Slot {
        std::optional<WindowChange> pending;
        std::vector<Done> pendingDone;
        bool running = false;
        bool queued = false;
        bool answered = false; // the change under way is past the window's answer
        ULONGLONG started = 0; // when the change under way, or its answer, began
    };

    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE work = CONDITION_VARIABLE_INIT;
    CONDITION_VARIABLE idle = CONDITION_VARIABLE_INIT;
    std::map<HWND, Slot> slots; // windows with a change pending or under way
    std::deque<HWND> ready;     // windows whose pending change a worker may take
    int workers = 0;
    int waiting = 0; // workers free to take work
    bool closing = false;
    bool finishing = false; // FinishPatiently has been called: busy windows get longer to answer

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
            self->ready.pop_front();
            Slot& slot = self->slots[window];
            const WindowChange change = *slot.pending;
            std::vector<Done> told = std::move(slot.pendingDone);
            slot.pending.reset();
            slot.pendingDone.clear();
            slot.queued = false;
            slot.running = true;
            slot.answered = false;
            slot.started = GetTickCount64();
            const ChangeOutcome outcome = self->Apply(window, change);
            {
                UnlockScope unlocked(self->lock);
                Tell(told, outcome);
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
    ChangeOutcome Apply(HWND window, const WindowChange& change)
    {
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
        return Make(window, change);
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

void WindowChanger::Request(HWND window, const WindowChange& change, Done done)
{
    if (!window) return;
    LockScope hold(shared_->lock);
    Shared::Slot& slot = shared_->slots[window];
    slot.pending = slot.pending ? Combine(*slot.pending, change) : change;
    if (done) slot.pendingDone.push_back(std::move(done));
    if (!slot.running && !slot.queued) {
        slot.queued = true;
        shared_->ready.push_back(window);
    }
    // One free worker for each window that is ready, while there is room.
    if (shared_->ready.size() > static_cast<std::size_t>(shared_->waiting) && !shared_->StartWorker() &&
        shared_->workers == 0) {
        // No thread at all: the change is made here, as the program did
        // before it had workers, rather than never.
        const WindowChange now = *slot.pending;
        std::vector<Done> told = std::move(slot.pendingDone);
        std::erase(shared_->ready, window);
        shared_->slots.erase(window);
        UnlockScope unlocked(shared_->lock);
        Tell(told, Answers(window, kAnswerTimeoutMs) ? Make(window, now) : ChangeOutcome::NotAnswered);
        return;
    }
    WakeConditionVariable(&shared_->work);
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
        bool inHand = false;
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
