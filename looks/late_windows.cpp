/*
 * Keeps a queue and a set of the same windows, entered and left together, so that a window waits
 * in one place only.
 */
#include "late_windows.h"

void LateWindows::Add(Key window, std::uint64_t now)
{
    if (waiting_.insert(window).second) queue_.emplace_back(window, now + retryMs_);
}

std::vector<LateWindows::Key> LateWindows::TakeDue(std::uint64_t now, std::size_t most)
{
    std::vector<Key> due;
    // With one retry time and a clock that never runs back, the front is due first.
    while (!queue_.empty() && due.size() < most && queue_.front().second <= now) {
        due.push_back(queue_.front().first);
        waiting_.erase(queue_.front().first);
        queue_.pop_front();
    }
    return due;
}

std::optional<std::uint64_t> LateWindows::NextDue() const
{
    if (queue_.empty()) return std::nullopt;
    return queue_.front().second;
}
