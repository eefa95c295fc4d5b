#include "looks/found_looks.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

// Window properties in memory: writes can be made to fail, and monitors to
// have ended, as the test says.
class Properties : public WindowProperties {
public:
    std::uint64_t Get(Window window, const std::string& name) override
    {
        const auto found = values.find({window, name});
        return found == values.end() ? 0 : found->second;
    }
    bool Set(Window window, const std::string& name, std::uint64_t value) override
    {
        if (failing.count(name)) return false;
        values[{window, name}] = value;
        return true;
    }
    void Remove(Window window, const std::string& name) override { values.erase({window, name}); }
    std::vector<std::pair<std::string, std::uint64_t>> Named(Window window, const std::string& prefix) override
    {
        std::vector<std::pair<std::string, std::uint64_t>> named;
        for (const auto& [key, value] : values)
            if (key.first == window && key.second.starts_with(prefix)) named.emplace_back(key.second, value);
        return named;
    }
    bool IsRunning(const MonitorIdentity& monitor) override { return running.count(monitor.processId) != 0; }

    int Holders(Window window)
    {
        int holders = 0;
        for (int slot = 0; slot < kHolderSlots; ++slot) holders += Get(window, HolderSlotName(slot)) != 0;
        return holders;
    }
    bool HasRecord(Window window) { return Get(window, kFoundLookProperty) != 0; }

    std::map<std::pair<Window, std::string>, std::uint64_t> values;
    std::set<std::string> failing;
    std::set<std::uint32_t> running;
};

constexpr FoundLooks::Window kWindow = 0x1234;
const WindowLook kFound{kLayeredFlag, LayeredAttributes{0, 200, kAlphaAttribute}};
const WindowLook kChanged{kLayeredFlag | kTopmostFlag, LayeredAttributes{0, 90, kAlphaAttribute}};
constexpr MonitorIdentity kFirst{10, 1};
constexpr MonitorIdentity kSecond{20, 2};

class FoundLooksTest : public testing::Test {
protected:
    FoundLooksTest()
    {
        properties->running = {kFirst.processId, kSecond.processId};
    }
    std::shared_ptr<Properties> properties = std::make_shared<Properties>();
    FoundLooks first{properties, kFirst};
    FoundLooks second{properties, kSecond};
};

// 256 by hand takes the record and every mark off a window a running
// monitor holds: the monitor's next claim puts both back, with the look it
// first found, so that the window it changes again can be given back.
TEST_F(FoundLooksTest, AClaimPutsBackTheMarkAndRecordThatWereTakenOff)
{
    ASSERT_TRUE(first.Claim(kWindow, Holder::Rules, kFound));
    RemoveRecord(*properties, kWindow);
    ASSERT_FALSE(properties->HasRecord(kWindow));
    const auto again = first.Claim(kWindow, Holder::Rules, kChanged);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->found.attributes, kFound.attributes);
    EXPECT_EQ(properties->Holders(kWindow), 1);
    ASSERT_TRUE(properties->HasRecord(kWindow));
    EXPECT_EQ(RecordedLook(*properties, kWindow)->attributes, kFound.attributes);
    // Where they cannot be put back, the window is not held.
    RemoveRecord(*properties, kWindow);
    properties->failing.insert(kFoundLookProperty);
    EXPECT_FALSE(first.Claim(kWindow, Holder::Rules, kChanged));
    EXPECT_FALSE(first.Holds(kWindow, Holder::Rules));
    EXPECT_EQ(properties->Holders(kWindow), 0);
}

// The rules and the keys of one monitor hold a window together; the window
// goes back once the last of them lets go, and its record goes only once it
// has its look back.
TEST_F(FoundLooksTest, TheLastHolderGivesBackAndTheRecordGoesWhenTheLookIsBack)
{
    ASSERT_TRUE(first.Claim(kWindow, Holder::Rules, kFound));
    const auto again = first.Claim(kWindow, Holder::Keys, kChanged);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->found.attributes, kFound.attributes); // the look first found, not the one now
    EXPECT_EQ(properties->Holders(kWindow), 1);
    EXPECT_FALSE(first.Release(kWindow, Holder::Keys));
    EXPECT_TRUE(first.Holds(kWindow, Holder::Rules));
    const auto back = first.Release(kWindow, Holder::Rules);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->shared);
    EXPECT_EQ(back->found.attributes, kFound.attributes);
    EXPECT_EQ(properties->Holders(kWindow), 0);
    EXPECT_TRUE(properties->HasRecord(kWindow)) << "the record went before the window had its look back";
    first.WhenGivenBack(kWindow)(false);
    EXPECT_TRUE(properties->HasRecord(kWindow)) << "a give-back that failed took the record";
    first.WhenGivenBack(kWindow)(true);
    EXPECT_FALSE(properties->HasRecord(kWindow));
}

// A record or a mark that cannot be written: the window is not held, and
// nothing of the attempt stays on it.
TEST_F(FoundLooksTest, AWindowWhoseRecordCannotBeWrittenIsNotHeld)
{
    for (const std::string& failing : {std::string(kFoundLookProperty), HolderSlotName(0)}) {
        properties->failing = {failing};
        EXPECT_FALSE(first.Claim(kWindow, Holder::Rules, kFound)) << failing;
        EXPECT_FALSE(first.Holds(kWindow, Holder::Rules));
        EXPECT_TRUE(first.HeldBy(Holder::Rules).empty());
        EXPECT_TRUE(properties->values.empty()) << failing;
    }
}

// A damaged record is not trusted: the look now counts, and is recorded.
TEST_F(FoundLooksTest, ADamagedRecordGivesWayToTheLookNow)
{
    properties->values[{kWindow, kFoundLookProperty}] = PackedLook(kChanged) ^ 1ull << 20;
    const auto claimed = first.Claim(kWindow, Holder::Rules, kFound);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->found.attributes, kFound.attributes);
    EXPECT_EQ(UnpackedLook(properties->Get(kWindow, kFoundLookProperty))->attributes, kFound.attributes);
}

// Two monitors: the second takes the look the first found from the record,
// leaves the window to the first, and neither gives it back while the
// other runs; the one that ends first gives back only what it alone set.
TEST_F(FoundLooksTest, TheFirstHolderDecidesAndNeitherGivesBackWhileTheOtherRuns)
{
    ASSERT_TRUE(first.Claim(kWindow, Holder::Rules, kFound)->decides);
    const auto claimed = second.Claim(kWindow, Holder::Rules, kChanged);
    ASSERT_TRUE(claimed);
    EXPECT_FALSE(claimed->decides);
    EXPECT_EQ(claimed->found.attributes, kFound.attributes);
    EXPECT_EQ(properties->Holders(kWindow), 2);
    const auto back = first.Release(kWindow, Holder::Rules);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->shared);
    first.WhenGivenBack(kWindow)(true);
    EXPECT_TRUE(properties->HasRecord(kWindow));
    EXPECT_TRUE(second.Claim(kWindow, Holder::Rules, kChanged)->decides) << "the second decides once the first let go";
    EXPECT_FALSE(second.Release(kWindow, Holder::Rules)->shared);
}

// A monitor that ended (killed) holds nothing: its marks are taken off, and
// the windows its records alone keep are orphans for the next one, but
// those it claims itself.
TEST_F(FoundLooksTest, WhatAnEndedMonitorLeftIsAnOrphanOfTheNext)
{
    ASSERT_TRUE(first.Claim(kWindow, Holder::Rules, kFound));
    ASSERT_TRUE(first.Claim(kWindow + 1, Holder::Keys, kFound));
    properties->running.erase(kFirst.processId);
    const auto orphans = second.TakeOrphans({kWindow, kWindow + 1, kWindow + 2},
                                            [](FoundLooks::Window window) { return window == kWindow + 1; });
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].first, kWindow);
    EXPECT_EQ(orphans[0].second.attributes, kFound.attributes);
    EXPECT_EQ(properties->Holders(kWindow), 0);
    EXPECT_TRUE(properties->HasRecord(kWindow));
    second.WhenGivenBack(kWindow)(true);
    EXPECT_FALSE(properties->HasRecord(kWindow));
    const auto claimed = second.Claim(kWindow + 1, Holder::Rules, kChanged);
    ASSERT_TRUE(claimed);
    EXPECT_TRUE(claimed->decides);
    EXPECT_EQ(claimed->found.attributes, kFound.attributes);
}

// A give-back finishes after the monitor held the window again: the record
// stays, since the new hold needs it.
TEST_F(FoundLooksTest, ARecordStaysForAHoldTakenWhileTheGiveBackWasOnItsWay)
{
    ASSERT_TRUE(first.Claim(kWindow, Holder::Rules, kFound));
    ASSERT_TRUE(first.Release(kWindow, Holder::Rules));
    const auto returned = first.WhenGivenBack(kWindow);
    ASSERT_TRUE(first.Claim(kWindow, Holder::Keys, kFound));
    returned(true);
    EXPECT_TRUE(properties->HasRecord(kWindow));
    EXPECT_EQ(properties->Holders(kWindow), 1);
}

TEST_F(FoundLooksTest, TheHoldPassesFromTheKeysToTheRulesWithItsRecord)
{
    ASSERT_TRUE(first.Claim(kWindow, Holder::Keys, kFound));
    first.HandOver(kWindow, Holder::Keys, Holder::Rules);
    EXPECT_FALSE(first.Holds(kWindow, Holder::Keys));
    EXPECT_TRUE(first.Holds(kWindow, Holder::Rules));
    EXPECT_FALSE(first.Release(kWindow, Holder::Keys));
    EXPECT_TRUE(first.Release(kWindow, Holder::Rules));
}

// The window has gone, or a name decides it now: nothing is given back, and
// the record goes at once, unless another monitor holds the window.
TEST_F(FoundLooksTest, ADroppedWindowLosesItsRecordUnlessAnotherMonitorHoldsIt)
{
    ASSERT_TRUE(first.Claim(kWindow, Holder::Rules, kFound));
    ASSERT_TRUE(second.Claim(kWindow, Holder::Rules, kFound));
    first.Drop(kWindow, Holder::Rules);
    EXPECT_TRUE(properties->HasRecord(kWindow));
    second.Drop(kWindow, Holder::Rules);
    EXPECT_FALSE(properties->HasRecord(kWindow));
    EXPECT_EQ(properties->Holders(kWindow), 0);
}

// As many monitors as there are slots hold the window: one more cannot.
TEST_F(FoundLooksTest, TheSlotsAreFixedInNumber)
{
    for (int slot = 0; slot < kHolderSlots; ++slot) {
        const MonitorIdentity other{static_cast<std::uint32_t>(100 + slot), 1};
        properties->running.insert(other.processId);
        FoundLooks looks(properties, other);
        ASSERT_TRUE(looks.Claim(kWindow, Holder::Rules, kFound));
    }
    EXPECT_FALSE(first.Claim(kWindow, Holder::Rules, kFound));
    std::set<std::string> names;
    for (const auto& [key, value] : properties->values) names.insert(key.second);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kHolderSlots + 1)) << "the names of properties grew";
}

} // namespace
