// AnswerMemo: which threads of other applications answered the changer a
// moment ago. Changing a window's style sends the window's thread messages
// and waits for it, so the changer first asks the thread whether it answers
// at all; a thread that answered that question within the last `freshMs`
// is taken to answer still. Changes to many windows of one thread then
// cost the thread one round trip each, not two. A thread that did not
// answer is forgotten at once.
//
// Portable: threads are numbers and times come from the owner's clock.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class AnswerMemo {
public:
    explicit AnswerMemo(std::uint64_t freshMs) : freshMs_(freshMs) {}

    void Answered(std::uint32_t thread, std::uint64_t now);
    void DidNotAnswer(std::uint32_t thread);
    bool AnsweredLately(std::uint32_t thread, std::uint64_t now) const;

private:
    std::uint64_t freshMs_;
    // Few threads answer within a moment: a short list, its stale entries
    // dropped as new ones come.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> answered_;
};
