#include "desktop/follow_ups.h"

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<FollowUps::Key>;

// The schedule a new window is looked at on, in milliseconds after it
// appeared: often at first, when most windows get their titles, then less.
TEST(FollowUps, ANewWindowIsCheckedAtEachOffsetThenNoMore)
{
    FollowUps followUps;
    followUps.Add(7, 1000);
    for (const std::uint64_t offset : {0, 30, 60, 100, 200, 400, 700, 1200, 2000}) {
        EXPECT_EQ(followUps.NextDue(), std::optional<std::uint64_t>(1000 + offset));
        if (offset > 0) {
            EXPECT_TRUE(followUps.TakeDue(1000 + offset - 1).empty()) << offset;
        }
        EXPECT_EQ(followUps.TakeDue(1000 + offset), Keys{7}) << offset;
    }
    EXPECT_FALSE(followUps.NextDue());
}

TEST(FollowUps, ALateCheckStandsForEveryStepItIsLateFor)
{
    FollowUps followUps;
    followUps.Add(1, 0);
    followUps.Add(2, 150);
    EXPECT_EQ(followUps.TakeDue(150), (Keys{1, 2}));
    EXPECT_EQ(followUps.NextDue(), std::optional<std::uint64_t>(180)); // window 2's 30 ms
    EXPECT_EQ(followUps.TakeDue(5000), (Keys{1, 2}));
    EXPECT_FALSE(followUps.NextDue());
}

TEST(FollowUps, AddingAWindowAgainStartsItsScheduleAgain)
{
    FollowUps followUps;
    followUps.Add(3, 0);
    EXPECT_EQ(followUps.TakeDue(1500), Keys{3});
    followUps.Add(3, 1500);
    EXPECT_EQ(followUps.NextDue(), std::optional<std::uint64_t>(1500));
    EXPECT_EQ(followUps.TakeDue(1500), Keys{3});
    EXPECT_EQ(followUps.TakeDue(3499), Keys{3}); // all steps up to 1999 ms after
    EXPECT_EQ(followUps.TakeDue(3500), Keys{3});
    EXPECT_FALSE(followUps.NextDue());
}

} // namespace
