/*
 * Holds one entry per window: its creation time and the index of its next check. Finished entries
 * are erased before a call returns, so a kept index is always valid for the offsets.
 */
#include "follow_ups.h"

#include <algorithm>

void FollowUps::Add(Key window, std::uint64_t now)
{
    std::erase_if(pending_, [&](const Pending& p) { return p.window == window; });
    pending_.push_back({window, now, 0});
}

std::vector<FollowUps::Key> FollowUps::TakeDue(std::uint64_t now)
{
    std::vector<Key> due;
    for (Pending& p : pending_) {
        if (p.created + kOffsets[p.step] > now) continue;
        // Created at 1000 and taken at 1065, a window is listed once, passes offsets 0, 30 and 60,
        // and is next due at 1100.
        due.push_back(p.window);
        // A late check stands for every step it is late for.
        while (p.step < kOffsets.size() && p.created + kOffsets[p.step] <= now) ++p.step;
    }
    std::erase_if(pending_, [](const Pending& p) { return p.step >= kOffsets.size(); });
    return due;
}

std::optional<std::uint64_t> FollowUps::NextDue() const
{
    std::optional<std::uint64_t> next;
    for (const Pending& p : pending_) {
        const std::uint64_t due = p.created + kOffsets[p.step];
        if (!next || due < *next) next = due;
    }
    return next;
}
