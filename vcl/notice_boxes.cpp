#include "notice_boxes.h"

#include "vcl/thread.h"
#include "vcl/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <deque>

namespace {

struct Notice {
    std::string text;
    std::string caption;
    std::string topic;
};

void ShowBox(const Notice& notice)
{
    MessageBoxW(nullptr, Widen(notice.text).c_str(), Widen(notice.caption).c_str(),
                MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
}

} // namespace

struct NoticeBoxes::State {
    SRWLOCK lock = SRWLOCK_INIT;
    std::deque<Notice> waiting;
    bool showing = false;
    std::string shown; // the open box's text

    // Shows the waiting notices one after the other, then ends.
    static void Run(const std::shared_ptr<State>& self)
    {
        for (;;) {
            AcquireSRWLockExclusive(&self->lock);
            if (self->waiting.empty()) {
                self->showing = false;
                ReleaseSRWLockExclusive(&self->lock);
                return;
            }
            const Notice notice = std::move(self->waiting.front());
            self->waiting.pop_front();
            self->shown = notice.text;
            ReleaseSRWLockExclusive(&self->lock);
            ShowBox(notice);
        }
    }
};

NoticeBoxes::NoticeBoxes() : state_(std::make_shared<State>()) {}

void NoticeBoxes::Show(const std::string& text, const std::string& caption, const std::string& topic)
{
    AcquireSRWLockExclusive(&state_->lock);
    auto& waiting = state_->waiting;
    std::erase_if(waiting, [&](const Notice& queued) { return queued.topic == topic; });
    if (!(state_->showing && state_->shown == text)) waiting.push_back({text, caption, topic});
    const bool start = !state_->showing && !waiting.empty();
    if (start) state_->showing = true;
    ReleaseSRWLockExclusive(&state_->lock);
    if (!start) return;
    // No thread: the box is shown here, and the program waits for it.
    if (!StartThread([state = state_] { State::Run(state); })) State::Run(state_);
}
