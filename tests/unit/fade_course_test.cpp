#include "looks/fade_course.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A 150 ms fade from 255 to 100 sampled every millisecond: it starts where
// the window was, moves one way only, shows many steps and ends exactly.
TEST(FadeCourse, MovesOneWayFromTheStartToTheEnd)
{
    const FadeCourse down{255, 100, 1000, 150};
    std::set<int> seen;
    int last = 255;
    for (std::uint64_t now = 1000; now <= 1160; ++now) {
        const int alpha = down.AlphaAt(now);
        EXPECT_LE(alpha, last) << now;
        last = alpha;
        seen.insert(alpha);
    }
    EXPECT_EQ(down.AlphaAt(1000), 255);
    EXPECT_EQ(down.AlphaAt(1075), 177); // half way: 77.5 steps, rounded on
    EXPECT_EQ(down.AlphaAt(1150), 100);
    EXPECT_TRUE(down.EndedAt(1150));
    EXPECT_FALSE(down.EndedAt(1149));
    EXPECT_GE(seen.size(), 9u);
    const FadeCourse up{100, 255, 0, 150};
    EXPECT_EQ(up.AlphaAt(75), 178);
    EXPECT_EQ(up.AlphaAt(500), 255);
}

TEST(FadeCourse, NoTimeIsAJumpAndATimeBeforeTheStartIsTheStart)
{
    EXPECT_EQ((FadeCourse{10, 200, 50, 0}).AlphaAt(50), 200);
    EXPECT_EQ((FadeCourse{10, 200, 50, 100}).AlphaAt(10), 10);
    EXPECT_EQ((FadeCourse{7, 7, 0, 100}).AlphaAt(40), 7);
}

} // namespace
