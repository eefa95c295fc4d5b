// LateWindows: the windows whose change was not answered in time, each due
// to be tried again a retry time after it was late, the longest late first.
// A window late again while it waits keeps its place. Portable: windows are
// numbers and times come from the owner's clock.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class LateWindows {
public:
    using Key = std::uintptr_t;

    explicit LateWindows(std::uint64_t retryMs) : retryMs_(retryMs) {}

    void Add(Key window, std::uint64_t now);
    // Up to `most` of the windows due by `now`, the longest late first; they
    // are no longer late.
    std::vector<Key> TakeDue(std::uint64_t now, std::size_t most);
    std::optional<std::uint64_t> NextDue() const;
    bool Empty() const { return queue_.empty(); }

private:
    std::uint64_t retryMs_;
    std::deque<std::pair<Key, std::uint64_t>> queue_; // in the order they were late
    std::set<Key> waiting_;
};
