/*
 * Keeps a list of new windows, each with its creation time and the index of its next offset. Add
 * enters a window at step 0, TakeNext moves it forward and drops it after the last offset, and
 * NextDue tells when to call again. TakeAtOnce and MayAsk move a window past step 0 early, so its
 * first look is not counted twice.
 */
#include "follow_ups.h"

#include <algorithm>

void FollowUps::Add(Key window, std::uint64_t now)
{
    // One entry per window: adding a window again restarts its schedule.
    std::erase_if(pending_, [&](const Pending& p) { return p.window == window; });
    pending_.push_back({window, now, 0});
}

std::optional<FollowUps::Key> FollowUps::TakeNext(std::uint64_t now)
{
    Pending* next = nullptr;
    // The strict comparison of steps keeps the earliest added among equals, since Add appends.
    for (Pending& p : pending_)
        if (p.created + kOffsets[p.step] <= now && (!next || p.step < next->step)) next = &p;
    if (!next) return std::nullopt;
    // Copied now, as the erase below may remove the entry. A window created at 1000 and first
    // taken at 1150 moves to step 4, next due at 1200.
    const Key window = next->window;
    // A late check stands for every step it is late for.
    while (next->step < kOffsets.size() && next->created + kOffsets[next->step] <= now) ++next->step;
    if (next->step >= kOffsets.size()) pending_.erase(pending_.begin() + (next - pending_.data()));
    return window;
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

bool FollowUps::TakeAtOnce(Key window, std::uint64_t now)
{
    if (looksAtOnce_ >= kLooksAtOnce) return false;
    Pending* added = nullptr;
    for (Pending& p : pending_) {
        if (p.window == window) added = &p;
        else if (p.step == 0 && p.created <= now) return false;
    }
    if (!added || !(added->step == 0 || added->asked)) return false;
    // The maximum keeps a window that TakeNext has already moved further from falling back to step
    // 1.
    added->step = std::max<std::size_t>(added->step, 1);
    added->asked = false;
    ++looksAtOnce_;
    return true;
}

bool FollowUps::MayAsk(Key window, std::uint64_t now)
{
    std::erase_if(asked_, [&](const Ask& a) { return a.at + kOffsets.back() <= now; });
    if (asked_.size() >= kAsks) return false;
    asked_.push_back({window, now});
    for (Pending& p : pending_)
        if (p.window == window && p.step == 0) {
            // Without an answer the window comes due 30 ms after its creation.
            p.step = 1;
            p.asked = true;
        }
    return true;
}

void FollowUps::Answered(Key window)
{
    std::erase_if(asked_, [&](const Ask& a) { return a.window == window; });
}
