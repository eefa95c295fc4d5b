/*
 * Keeps one entry per thread, the time of its latest answer, and compares it with the caller's
 * clock.
 */
#include "answer_memo.h"

#include <algorithm>

void AnswerMemo::Answered(std::uint32_t thread, std::uint64_t now)
{
    for (auto& [each, at] : answered_)
        if (each == thread) {
            // A time that arrives late, older than the stored one, must not shorten the freshness.
            at = std::max(at, now);
            return;
        }
    std::erase_if(answered_, [&](const auto& entry) { return now > entry.second + freshMs_; });
    answered_.emplace_back(thread, now);
}

void AnswerMemo::DidNotAnswer(std::uint32_t thread)
{
    std::erase_if(answered_, [&](const auto& entry) { return entry.first == thread; });
}

bool AnswerMemo::AnsweredLately(std::uint32_t thread, std::uint64_t now) const
{
    return std::any_of(answered_.begin(), answered_.end(), [&](const auto& entry) {
        // The limit is inclusive: with freshMs_ at 500, an answer at 1000 counts through 1500.
        return entry.first == thread && now <= entry.second + freshMs_;
    });
}
