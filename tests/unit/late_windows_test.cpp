#include "looks/late_windows.h"

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<LateWindows::Key>;

// Each is due its retry time after it was late, the longest late first;
// being late again while it waits moves nothing.
TEST(LateWindows, EachIsDueItsRetryTimeAfterItWasLate)
{
    LateWindows late(250);
    EXPECT_FALSE(late.NextDue());
    late.Add(7, 0);
    late.Add(3, 100);
    late.Add(7, 200);
    EXPECT_EQ(late.NextDue(), std::optional<std::uint64_t>(250));
    EXPECT_TRUE(late.TakeDue(249, 10).empty());
    EXPECT_EQ(late.TakeDue(250, 10), Keys{7});
    EXPECT_EQ(late.NextDue(), std::optional<std::uint64_t>(350));
    late.Add(7, 300); // late again once tried: a new wait
    EXPECT_EQ(late.TakeDue(1000, 10), (Keys{3, 7}));
    EXPECT_TRUE(late.Empty());
}

TEST(LateWindows, TakesNoMoreThanAskedTheRestStayInOrder)
{
    LateWindows late(10);
    for (LateWindows::Key key = 1; key <= 5; ++key) late.Add(key, key);
    EXPECT_EQ(late.TakeDue(100, 2), (Keys{1, 2}));
    EXPECT_EQ(late.TakeDue(100, 2), (Keys{3, 4}));
    EXPECT_EQ(late.TakeDue(100, 2), Keys{5});
    EXPECT_TRUE(late.TakeDue(100, 2).empty());
}

} // namespace
