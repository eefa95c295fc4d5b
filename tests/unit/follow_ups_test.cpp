#include "desktop/follow_ups.h"

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<FollowUps::Key>;

// Every window due by `now`, in the order they are taken.
Keys TakeDue(FollowUps& followUps, std::uint64_t now)
{
    Keys due;
    while (const auto key = followUps.TakeNext(now)) due.push_back(*key);
    return due;
}

// The schedule a new window is looked at on, in milliseconds after it
// appeared: often at first, when most windows get their titles, then less.
TEST(FollowUps, ANewWindowIsCheckedAtEachOffsetThenNoMore)
{
    FollowUps followUps;
    followUps.Add(7, 1000);
    for (const std::uint64_t offset : {0, 30, 60, 100, 200, 400, 700, 1200, 2000}) {
        EXPECT_EQ(followUps.NextDue(), std::optional<std::uint64_t>(1000 + offset));
        if (offset > 0) {
            EXPECT_TRUE(TakeDue(followUps, 1000 + offset - 1).empty()) << offset;
        }
        EXPECT_EQ(TakeDue(followUps, 1000 + offset), Keys{7}) << offset;
    }
    EXPECT_FALSE(followUps.NextDue());
}

TEST(FollowUps, ALateCheckStandsForEveryStepItIsLateFor)
{
    FollowUps followUps;
    followUps.Add(1, 0);
    followUps.Add(2, 150);
    EXPECT_EQ(TakeDue(followUps, 150), (Keys{1, 2}));
    EXPECT_EQ(followUps.NextDue(), std::optional<std::uint64_t>(180)); // window 2's 30 ms
    EXPECT_EQ(TakeDue(followUps, 5000), (Keys{2, 1})); // window 2 was looked at less
    EXPECT_FALSE(followUps.NextDue());
}

TEST(FollowUps, AddingAWindowAgainStartsItsScheduleAgain)
{
    FollowUps followUps;
    followUps.Add(3, 0);
    EXPECT_EQ(TakeDue(followUps, 1500), Keys{3});
    followUps.Add(3, 1500);
    EXPECT_EQ(followUps.NextDue(), std::optional<std::uint64_t>(1500));
    EXPECT_EQ(TakeDue(followUps, 1500), Keys{3});
    EXPECT_EQ(TakeDue(followUps, 3499), Keys{3}); // all steps up to 1999 ms after
    EXPECT_EQ(TakeDue(followUps, 3500), Keys{3});
    EXPECT_FALSE(followUps.NextDue());
}

// A burst of new windows while older ones are due again: the new ones'
// first looks come first, and a window long overdue is still taken once.
TEST(FollowUps, FirstLooksComeBeforeLaterOnesAndNothingBuildsUp)
{
    FollowUps followUps;
    followUps.Add(1, 0);
    followUps.Add(2, 0);
    EXPECT_EQ(TakeDue(followUps, 0), (Keys{1, 2}));
    followUps.Add(3, 500);
    followUps.Add(4, 510);
    EXPECT_EQ(TakeDue(followUps, 510), (Keys{3, 4, 1, 2}));
    followUps.Add(5, 1200);
    EXPECT_EQ(TakeDue(followUps, 1200), (Keys{5, 3, 4, 1, 2}));
    EXPECT_TRUE(TakeDue(followUps, 1200).empty());
}

// A new window may have its first look as it is made, while the first
// looks keep up; that look is its first, and its next is at 30 ms.
TEST(FollowUps, ANewWindowIsTakenAtOnceOnlyWhileNoOtherFirstLookIsDue)
{
    FollowUps followUps;
    followUps.Add(1, 0);
    EXPECT_TRUE(followUps.TakeAtOnce(1, 0));
    EXPECT_EQ(followUps.NextDue(), std::optional<std::uint64_t>(30));
    EXPECT_FALSE(followUps.TakeAtOnce(1, 0)); // its first look is had
    followUps.Add(2, 40);                     // window 1 is due again, for a later look
    EXPECT_TRUE(followUps.TakeAtOnce(2, 40));
    followUps.Add(3, 50);
    followUps.Add(4, 50);
    EXPECT_FALSE(followUps.TakeAtOnce(4, 50)); // window 3's first look comes first
    EXPECT_EQ(TakeDue(followUps, 50), (Keys{3, 4, 1}));
    EXPECT_FALSE(followUps.TakeAtOnce(9, 50)); // not one of them
}

// A thread's first window comes with hidden ones of its own (the input
// method's). Asked, none of them is due before its answer or its next
// offset, so the window that answers first has its look then.
TEST(FollowUps, AWindowAskedHasItsFirstLookAtItsAnswerOrItsNextOffset)
{
    FollowUps followUps;
    followUps.Add(1, 0); // hidden, and never answers
    ASSERT_TRUE(followUps.MayAsk(1, 0));
    followUps.Add(2, 0);
    ASSERT_TRUE(followUps.MayAsk(2, 0));
    EXPECT_EQ(followUps.NextDue(), std::optional<std::uint64_t>(30));
    EXPECT_TRUE(TakeDue(followUps, 29).empty());
    EXPECT_TRUE(followUps.TakeAtOnce(2, 5));
    EXPECT_FALSE(followUps.TakeAtOnce(2, 6)); // its first look is had
    EXPECT_EQ(TakeDue(followUps, 30), (Keys{1, 2}));
    // Not asked, a window is due at once and keeps the others' looks for the tick.
    followUps.Add(3, 40);
    followUps.Add(4, 40);
    ASSERT_TRUE(followUps.MayAsk(4, 40));
    EXPECT_FALSE(followUps.TakeAtOnce(4, 41));
    EXPECT_EQ(TakeDue(followUps, 41), Keys{3});
    EXPECT_TRUE(followUps.TakeAtOnce(4, 42));
}

// Windows told of all at once: a few are looked at as they come, the rest
// wait for the tick, which lets as many be looked at once again.
TEST(FollowUps, LooksAtOnceStopUntilTheNextTick)
{
    FollowUps followUps;
    FollowUps::Key key = 1;
    for (; key <= FollowUps::kLooksAtOnce; ++key) {
        followUps.Add(key, 0);
        EXPECT_TRUE(followUps.TakeAtOnce(key, 0)) << key;
    }
    followUps.Add(key, 0);
    EXPECT_FALSE(followUps.TakeAtOnce(key, 0));
    followUps.Ticked();
    EXPECT_TRUE(followUps.TakeAtOnce(key, 0));
}

// At most kAsks unanswered at a time; an answer frees its place at once,
// an ask unanswered over the follow-ups' two seconds in the end.
TEST(FollowUps, AsksWaitingForTheirAnswersAreFew)
{
    FollowUps followUps;
    for (FollowUps::Key key = 1; key <= FollowUps::kAsks; ++key) EXPECT_TRUE(followUps.MayAsk(key, 0)) << key;
    EXPECT_FALSE(followUps.MayAsk(100, 1999));
    followUps.Answered(3);
    EXPECT_TRUE(followUps.MayAsk(100, 1999));
    EXPECT_FALSE(followUps.MayAsk(101, 1999));
    EXPECT_TRUE(followUps.MayAsk(101, 2000)); // the first asks are given up
}

} // namespace
