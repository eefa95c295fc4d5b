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

    // Whether a window just added may have its first look now, rather than
    // at the next tick (or, one asked (MayAsk), at its answer): while the
    // first looks keep up (no other window is due for its first) and fewer
    // than kLooksAtOnce were looked at so since the last tick. If so, that
    // look counts as its first. Windows the desktop tells of all at once
    // wait for the ticks, a slice at a time; other windows' later looks
    // come after a new window's first, as the ticks take them.
    static constexpr int kLooksAtOnce = 8;
    bool TakeAtOnce(Key window, std::uint64_t now);
    // A tick came: the program's messages are keeping up.
    void Ticked() { looksAtOnce_ = 0; }

    // Whether a new window's thread may be asked to say when it is back at
    // its messages (and the window shown): while fewer than kAsks are
    // unanswered, so that a program making thousands of windows before it
    // answers any brings no burst of answers at the end. An ask unanswered
    // over a window's follow-ups is given up. A window asked has its first
    // look at the answer, or at its next offset: till then it is not due,
    // so that a hidden window made with it (a thread's input method
    // windows come with its first) keeps no other from its look at once.
    static constexpr std::size_t kAsks = 8;
    bool MayAsk(Key window, std::uint64_t now);
    void Answered(Key window);

private:
    struct Pending {
        Key window;
        std::uint64_t created;
        std::size_t step; // index of the next offset
        bool asked = false; // its first look waits for the answer
    };
    struct Ask {
        Key window;
        std::uint64_t at;
    };
    std::vector<Pending> pending_;
    int looksAtOnce_ = 0;
    std::vector<Ask> asked_;
};
