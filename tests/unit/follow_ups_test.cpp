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

} // namespace
