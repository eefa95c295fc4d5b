#include "tests/common/case_name.h"
#include "looks/found_record.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct LookCase {
    std::string what;
    WindowLook look;
};

std::ostream& operator<<(std::ostream& out, const LookCase& c) { return out << c.what; }

class FoundLookTest : public testing::TestWithParam<LookCase> {};

TEST_P(FoundLookTest, PacksAndUnpacksWhole)
{
    const auto back = UnpackedLook(PackedLook(GetParam().look));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->exStyle, GetParam().look.exStyle);
    EXPECT_EQ(back->attributes, GetParam().look.attributes);
}

// Any one bit changed, the record is not trusted.
TEST_P(FoundLookTest, ADamagedRecordIsNotRead)
{
    const std::uint64_t packed = PackedLook(GetParam().look);
    for (int bit = 0; bit < 64; ++bit) EXPECT_FALSE(UnpackedLook(packed ^ 1ull << bit)) << "bit " << bit;
}

INSTANTIATE_TEST_SUITE_P(Table, FoundLookTest, testing::Values(
    LookCase{"plain", {0, std::nullopt}},
    LookCase{"own opacity", {kLayeredFlag, LayeredAttributes{0, 200, kAlphaAttribute}}},
    LookCase{"everything", {kLayeredFlag | kTransparentFlag | kTopmostFlag, LayeredAttributes{0xABCDEF, 0, 3}}},
    LookCase{"on top", {kTopmostFlag, std::nullopt}},
    LookCase{"layered without attributes", {kLayeredFlag, std::nullopt}}),
    CaseName());

TEST(FoundLook, ValuesOfOtherLayoutsAreNotRead)
{
    EXPECT_FALSE(UnpackedLook(0));
    EXPECT_FALSE(UnpackedLook(1));
    EXPECT_FALSE(UnpackedLook(~0ull));
    EXPECT_FALSE(UnpackedLook(PackedLook({}) | 1ull << 60));
}

// The holder slots have fixed names, so that the names the program gives
// window properties stay the same however often it is started; the holder
// is in the value.
TEST(FoundLook, AHolderIsNamedByItsProcessAndStartTimeInTheValue)
{
    EXPECT_EQ(HolderSlotName(0), "Opalune.Holder.0");
    EXPECT_EQ(HolderSlotName(7), "Opalune.Holder.7");
    const MonitorIdentity monitor{0x1234, 0xDEADBEEF};
    EXPECT_EQ(HolderValue(monitor), 0x00001234DEADBEEFull);
    EXPECT_EQ(HolderOfValue(HolderValue(monitor)), monitor);
    EXPECT_EQ(HolderOfValue(HolderValue({7, 0})), (MonitorIdentity{7, 0}));
    EXPECT_FALSE(HolderOfValue(0));          // no value
    EXPECT_FALSE(HolderOfValue(0xDEADBEEF)); // no process has id 0
}

} // namespace
