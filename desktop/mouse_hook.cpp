#include "mouse_hook.h"

#include "runtime/lock_scope.h"

#include <algorithm>
#include <vector>

struct MouseHooks::Shared {
    SRWLOCK lock = SRWLOCK_INIT;
    std::vector<std::shared_ptr<Event>> watches;
    std::unique_ptr<MessageThread> thread; // while there are watches
    bool installed = false;
    Callback<void()> reinstalled;
    // The hook's thread's own, below: its hook, the last event it saw, the
    // pointer where the last check found it.
    HHOOK hook = nullptr;
    DWORD lastEvent = 0;
    POINT lastPoint{};
};

namespace {

// The hook's procedure and the check's timer have no context of their own:
// the thread's one hub.
thread_local MouseHooks::Shared* tlsHooks = nullptr;

LRESULT CALLBACK Procedure(int code, WPARAM message, LPARAM event) noexcept
{
    bool swallowed = false;
    if (code == HC_ACTION && tlsHooks) {
        tlsHooks->lastEvent = GetTickCount();
        const auto& data = *reinterpret_cast<const MSLLHOOKSTRUCT*>(event);
        const LockScope hold(tlsHooks->lock);
        for (const auto& watch : tlsHooks->watches) swallowed = (*watch)(message, data) || swallowed;
    }
    return swallowed ? 1 : CallNextHookEx(nullptr, code, message, event);
}

HHOOK Install() { return SetWindowsHookExW(WH_MOUSE_LL, Procedure, GetModuleHandleW(nullptr), 0); }

// The pointer moved since the last check and the hook saw no event at all
// meanwhile: the system dropped it. It is installed again.
void CALLBACK Check(HWND, UINT, UINT_PTR, DWORD) noexcept
{
    MouseHooks::Shared* self = tlsHooks;
    if (!self) return;
    POINT now{};
    if (!GetCursorPos(&now)) return;
    const bool moved = now.x != self->lastPoint.x || now.y != self->lastPoint.y;
    self->lastPoint = now;
    if (!moved || GetTickCount() - self->lastEvent < MouseHooks::kCheckMs) return;
    if (self->hook) UnhookWindowsHookEx(self->hook);
    self->hook = Install();
    self->lastEvent = GetTickCount(); // one try a check
    Callback<void()> told;
    {
        const LockScope hold(self->lock);
        told = self->reinstalled;
    }
    if (told) told();
}

// The hook and its check, given up on the thread that set them.
struct Hooked {
    explicit Hooked(MouseHooks::Shared& shared) : shared(shared)
    {
        tlsHooks = &shared;
        GetCursorPos(&shared.lastPoint);
        shared.lastEvent = GetTickCount();
        timer = SetTimer(nullptr, 0, MouseHooks::kCheckMs, Check);
    }
    Hooked(const Hooked&) = delete;
    Hooked& operator=(const Hooked&) = delete;
    ~Hooked()
    {
        if (timer) KillTimer(nullptr, timer);
        if (shared.hook) UnhookWindowsHookEx(shared.hook);
        shared.hook = nullptr;
        tlsHooks = nullptr;
    }
    MouseHooks::Shared& shared;
    UINT_PTR timer = 0;
};

} // namespace

MouseHooks::MouseHooks() : shared_(std::make_shared<Shared>()) {}

// The watches hold the hub's state too; the thread goes with the last.
MouseHooks::~MouseHooks() = default;

// The first watch starts the thread, which installs the hook before the
// constructor of the thread returns.
MouseHook::MouseHook(MouseHooks& hooks, MouseHooks::Event event)
    : shared_(hooks.shared_), event_(std::make_shared<MouseHooks::Event>(std::move(event)))
{
    MouseHooks::Shared& shared = *shared_;
    {
        const LockScope hold(shared.lock);
        shared.reinstalled = hooks.OnReinstalled;
        shared.watches.push_back(event_);
        if (shared.thread) return;
    }
    auto thread = std::make_unique<MessageThread>([&shared]() -> MessageThread::Owned {
        shared.hook = Install();
        shared.installed = shared.hook != nullptr;
        if (!shared.installed) return nullptr;
        return std::make_shared<Hooked>(shared);
    });
    const LockScope hold(shared.lock);
    shared.thread = std::move(thread);
}

MouseHook::~MouseHook()
{
    std::unique_ptr<MessageThread> last;
    {
        const LockScope hold(shared_->lock);
        std::erase(shared_->watches, event_);
        if (shared_->watches.empty()) last = std::move(shared_->thread);
    }
    last.reset(); // the thread ends, with the hook, outside the lock its procedure takes
    if (!shared_->thread) shared_->installed = false;
}

bool MouseHook::Installed() const { return shared_->installed; }
