// FollowUps: when to look at a new window again. Applications often show a
// window, and set its title, a little after they create it, and not every
// desktop says when; so a new window is checked again at growing intervals
// over its first two seconds. Windows are named by any key; times are in
// milliseconds of any steady clock. Pure, so the schedule is tested without
// a window manager.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class FollowUps {
public:
    using Key = std::uintptr_t;

    // After creation, in milliseconds; the last one ends the follow-ups.
    static constexpr std::array<std::uint64_t, 9> kOffsets{0, 30, 60, 100, 200, 400, 700, 1200, 2000};

    // Starts, or starts again, the follow-ups of a window created at `now`.
    void Add(Key window, std::uint64_t now);
    // One window due by `now`, its next check scheduled: of those due, the
    // one looked at least so far, the oldest among equals, so that a burst
    // of new windows gets its first looks before older ones their later
    // ones. A window is due once, however late: nothing builds up.
    std::optional<Key> TakeNext(std::uint64_t now);
    std::optional<std::uint64_t> NextDue() const;

private:
    struct Pending {
        Key window;
        std::uint64_t created;
        std::size_t step; // index of the next offset
    };
    std::vector<Pending> pending_;
};
