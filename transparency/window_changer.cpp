#include "window_changer.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace {

// A window that cannot answer a null message within this time is not changed.
constexpr UINT kAnswerTimeoutMs = 250;
// Enough workers that a few stuck windows leave others to be changed.
constexpr int kMaxWorkers = 8;

bool Answers(HWND window)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerTimeoutMs, &result) != 0;
}

void Apply(HWND window, const WindowChange& change)
{
    if (!Answers(window)) return;
    if (change.setBits || change.clearBits) {
        const auto style = static_cast<std::uint32_t>(GetWindowLongA(window, GWL_EXSTYLE));
        const std::uint32_t changed = ChangedStyle(style, change);
        if (changed != style) SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(changed));
    }
    if (change.attributes)
        SetLayeredWindowAttributes(window, change.attributes->colorKey, change.attributes->alpha,
                                   change.attributes->flags);
    if (change.topmost)
        SetWindowPos(window, *change.topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

} // namespace

struct WindowChanger::Shared {
    struct Slot {
        std::optional<WindowChange> pending;
        bool running = false;
        bool queued = false;
    };

    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable idle;
    std::map<HWND, Slot> slots; // windows with a change pending or under way
    std::deque<HWND> ready;     // windows whose pending change a worker may take
    int workers = 0;
    int waiting = 0; // workers free to take work
    bool closing = false;

    static void Work(std::shared_ptr<Shared> self)
    {
        std::unique_lock lock(self->mutex);
        for (;;) {
            self->work.wait(lock, [&] { return self->closing || !self->ready.empty(); });
            --self->waiting;
            if (self->ready.empty()) return;
            const HWND window = self->ready.front();
            self->ready.pop_front();
            Slot& slot = self->slots[window];
            const WindowChange change = *slot.pending;
            slot.pending.reset();
            slot.queued = false;
            slot.running = true;
            lock.unlock();
            Apply(window, change);
            lock.lock();
            Slot& done = self->slots[window];
            done.running = false;
            if (done.pending) {
                done.queued = true;
                self->ready.push_back(window);
            } else {
                self->slots.erase(window);
                if (self->slots.empty()) self->idle.notify_all();
            }
            ++self->waiting;
        }
    }
};

WindowChanger::WindowChanger() : shared_(std::make_shared<Shared>()) {}

WindowChanger::~WindowChanger()
{
    WaitIdle(kFinishTimeoutMs);
    std::lock_guard lock(shared_->mutex);
    shared_->closing = true;
    shared_->ready.clear();
    shared_->work.notify_all();
}

void WindowChanger::Request(HWND window, const WindowChange& change)
{
    if (!window) return;
    std::lock_guard lock(shared_->mutex);
    Shared::Slot& slot = shared_->slots[window];
    slot.pending = slot.pending ? Combine(*slot.pending, change) : change;
    if (!slot.running && !slot.queued) {
        slot.queued = true;
        shared_->ready.push_back(window);
    }
    // One free worker for each window that is ready, while there is room.
    if (shared_->ready.size() > static_cast<std::size_t>(shared_->waiting) && shared_->workers < kMaxWorkers) {
        ++shared_->workers;
        ++shared_->waiting; // free from its start, so that it is not started twice
        std::thread(Shared::Work, shared_).detach();
    }
    shared_->work.notify_one();
}

bool WindowChanger::WaitIdle(DWORD timeoutMs)
{
    std::unique_lock lock(shared_->mutex);
    return shared_->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return shared_->slots.empty(); });
}

WindowLook LookOf(HWND window)
{
    WindowLook look;
    look.exStyle = static_cast<std::uint32_t>(GetWindowLongA(window, GWL_EXSTYLE));
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    if ((look.exStyle & kLayeredFlag) && GetLayeredWindowAttributes(window, &key, &alpha, &flags) && flags)
        look.attributes = LayeredAttributes{key, alpha, flags};
    return look;
}
