/*
 * Checks that a length designed at 96 DPI scales by dpi / 96 and rounds to the nearest pixel,
 * halves going away from zero: 18 at 120 is 22.5, so 23.
 */
#include "vcl/dpi.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaledForDpi, KeepsTheDesignAt96AndRoundsToTheNearestPixel)
{
    for (const int value : {0, 1, 11, 97, 179, 300, 371, -11, -16})
        EXPECT_EQ(ScaledForDpi(value, 96), value) << value;
    EXPECT_EQ(ScaledForDpi(371, 192), 742);
    EXPECT_EQ(ScaledForDpi(97, 144), 146);  // 145.5 rounds up
    EXPECT_EQ(ScaledForDpi(-11, 144), -17); // and a negative height as its size
    EXPECT_EQ(ScaledForDpi(18, 120), 23);   // 22.5
    EXPECT_EQ(ScaledForDpi(179, 120), 224); // 223.75
    EXPECT_EQ(ScaledForDpi(1, 144), 2);
}

} // namespace
