#include "notice_boxes.h"
#include "text/callback.h"

#include "runtime/lock_scope.h"
#include "runtime/thread.h"
#include "runtime/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <vector>

namespace {

struct Notice {
    std::string text;
    std::string caption;
    std::string topic;
};

// The open box's word that it is out of date, for the timer of the
// thread that shows it (a timer procedure has no context of its own).
thread_local const std::atomic<bool>* tlsStale = nullptr;

void CALLBACK CloseIfStale(HWND, UINT, UINT_PTR, DWORD) noexcept
{
    if (!tlsStale || !tlsStale->load()) return;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) noexcept -> BOOL {
            wchar_t name[8] = {};
            GetClassNameW(window, name, 8);
            if (std::wcscmp(name, L"#32770") == 0) EndDialog(window, IDOK);
            return TRUE;
        },
        0);
}

// The box's own modal loop runs the thread's timer; without one the box
// cannot close itself when it goes out of date, which `problem` hears.
void ShowBox(const Notice& notice, const std::atomic<bool>& stale, const Callback<void(const std::string&)>& problem)
{
    tlsStale = &stale;
    const UINT_PTR timer = SetTimer(nullptr, 0, NoticeBoxes::kStaleLookMs, CloseIfStale);
    if (!timer && problem) problem("a notice box has no timer to close it when it is out of date; it stays until it is closed");
    MessageBoxW(nullptr, Widen(notice.text).c_str(), Widen(notice.caption).c_str(),
                MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    if (timer) KillTimer(nullptr, timer);
    tlsStale = nullptr;
}

} // namespace

struct NoticeBoxes::State {
    SRWLOCK lock = SRWLOCK_INIT;
    std::vector<Notice> waiting;
    bool showing = false;
    std::string shown;      // the open box's text
    std::string shownTopic; // and its topic
    std::atomic<bool> stale = false;
    Callback<void(const std::string&)> problem;

    // Shows the waiting notices one after the other, then ends.
    static void Run(const std::shared_ptr<State>& self)
    {
        const LockScope hold(self->lock);
        while (!self->waiting.empty()) {
            const Notice notice = std::move(self->waiting.front());
            self->waiting.erase(self->waiting.begin());
            self->shown = notice.text;
            self->shownTopic = notice.topic;
            self->stale = false;
            const UnlockScope showing(self->lock);
            ShowBox(notice, self->stale, self->problem);
        }
        self->showing = false;
    }
};

NoticeBoxes::NoticeBoxes() : state_(std::make_shared<State>()) {}

void NoticeBoxes::Show(const std::string& text, const std::string& caption, const std::string& topic)
{
    {
        const LockScope hold(state_->lock);
        auto& waiting = state_->waiting;
        std::erase_if(waiting, [&](const Notice& queued) { return queued.topic == topic; });
        const bool openOfTopic = state_->showing && state_->shownTopic == topic;
        if (!(state_->showing && state_->shown == text)) {
            waiting.push_back({text, caption, topic});
            if (openOfTopic) state_->stale = true;
        }
        if (state_->showing || waiting.empty()) return;
        state_->showing = true;
    }
    // No thread: the box is shown here, and the program waits for it.
    if (!StartThread([state = state_] { State::Run(state); })) State::Run(state_);
}

void NoticeBoxes::OnProblem(Callback<void(const std::string&)> problem)
{
    const LockScope hold(state_->lock);
    state_->problem = std::move(problem);
}

void NoticeBoxes::Withdraw(const std::string& topic)
{
    const LockScope hold(state_->lock);
    std::erase_if(state_->waiting, [&](const Notice& queued) { return queued.topic == topic; });
    if (state_->showing && state_->shownTopic == topic) state_->stale = true;
}
