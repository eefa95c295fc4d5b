// NoticeBoxes: warning boxes that do not stop the program, one at a time.
// Each is shown on a thread of its own, so the program goes on while it is
// open. A notice that comes while a box is open waits for it; a newer
// notice of the same topic takes the place of one still waiting, and one
// that says what the open box says is dropped, so repeated reports never
// stack boxes. The open box always says what is so now: a newer notice of
// its topic closes it and is shown in its place, and a topic withdrawn
// (what it named was mended) closes its box. A thread that cannot be
// started shows its box where it was asked for instead.
#pragma once

#include "text/callback.h"

#include <memory>
#include <string>

class NoticeBoxes {
public:
    NoticeBoxes();

    void Show(const std::string& text, const std::string& caption, const std::string& topic);
    void Withdraw(const std::string& topic);
    // Told, from a box's thread, what keeps a box from working as it should.
    void OnProblem(Callback<void(const std::string&)> problem);

    // How often an open box looks whether it is out of date.
    static constexpr unsigned kStaleLookMs = 100;

private:
    struct State;
    std::shared_ptr<State> state_;
};
