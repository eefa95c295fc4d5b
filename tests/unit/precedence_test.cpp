#include "monitor/name_pass.h"
#include "rules/precedence.h"
#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>

namespace {

struct StandingCase {
    std::string what;
    WindowStanding standing;
    Decider decider;
};

std::ostream& operator<<(std::ostream& out, const StandingCase& c) { return out << c.what; }

class PrecedenceTest : public testing::TestWithParam<StandingCase> {};

TEST_P(PrecedenceTest, DecidesInOrder) { EXPECT_EQ(WhoDecides(GetParam().standing), GetParam().decider); }

// A claim left out of the braces takes its default, which the first row shows to be no claim.
INSTANTIATE_TEST_SUITE_P(Table, PrecedenceTest, testing::Values(
    StandingCase{"nothing claims it", {}, Decider::Nobody},
    StandingCase{"a rule", {.ruleMatches = true}, Decider::Rule},
    StandingCase{"a name over a rule", {.foundByName = true, .ruleMatches = true}, Decider::Name},
    StandingCase{"keys over a name and a rule", {.heldByKeys = true, .foundByName = true, .ruleMatches = true}, Decider::Keys},
    StandingCase{"keys alone", {.heldByKeys = true}, Decider::Keys}),
    CaseName());

struct PassCase {
    std::string what;
    std::vector<std::string> names;
    // Windows a key holds, by the same numbers that find returns.
    std::set<std::uintptr_t> held;
    std::vector<NameChange> changes;
    // One entry for each name that led to a change, so a window found by two names is in it twice.
    std::vector<std::uintptr_t> named;
};

std::ostream& operator<<(std::ostream& out, const PassCase& c) { return out << c.what; }

class NamePassTest : public testing::TestWithParam<PassCase> {};

// Windows: "Notepad" (title) is 1, and its class "Notepad Class" finds it
// too; "Calc" is 2. Values: Notepad 160, Notepad Class 200, Calc 256.
TEST_P(NamePassTest, AsksForTheNamesChangesInOrder)
{
    const std::map<std::string, std::uintptr_t> windows{{"Notepad", 1}, {"Notepad Class", 1}, {"Calc", 2}};
    const std::map<std::string, std::int32_t> values{{"Notepad", 160}, {"Notepad Class", 200}, {"Calc", 256}};
    // The callbacks refer to the maps above, which live until the test ends. "Paint" is in neither
    // map, and values.at would throw for it, so the pass must drop a name without a window before
    // it asks for its value.
    const NamePass pass = PlanNamePass(GetParam().names, {
        .find = [&](const std::string& name) -> std::optional<std::uintptr_t> {
            const auto found = windows.find(name);
            return found == windows.end() ? std::nullopt : std::optional(found->second);
        },
        .heldByKeys = [&](std::uintptr_t window) { return GetParam().held.count(window) != 0; },
        .alphaOf = [&](const std::string& name) { return values.at(name); },
    });
    // Two names of window 1 give {1, 160} and then {1, 200}. They are not merged: the order
    // carries the result, as the last change made is the one that stays.
    EXPECT_EQ(pass.changes, GetParam().changes);
    EXPECT_EQ(pass.named, GetParam().named);
}

// A thousand lines of one name look for its window once.
TEST(NamePass, ANameRepeatedAThousandTimesIsLookedForOnce)
{
    int finds = 0;
    const NamePass pass = PlanNamePass(std::vector<std::string>(1000, "Tgt"), {
        .find = [&](const std::string&) -> std::optional<std::uintptr_t> { return ++finds, 7; },
        .heldByKeys = [](std::uintptr_t) { return false; },
        .alphaOf = [](const std::string&) { return 100; },
    });
    EXPECT_EQ(finds, 1);
    EXPECT_EQ(pass.changes, (std::vector<NameChange>{{7, 100}}));
}

INSTANTIATE_TEST_SUITE_P(Table, NamePassTest, testing::Values(
    PassCase{"each name its window", {"Notepad", "Calc"}, {}, {{1, 160}, {2, 256}}, {1, 2}},
    PassCase{"the later of two names decides, in one change", {"Notepad", "Calc", "Notepad Class"}, {}, {{1, 200}, {2, 256}}, {1, 2}},
    PassCase{"a repeated name counts once", {"Notepad", "Calc", "Notepad", "Calc", "Notepad"}, {}, {{1, 160}, {2, 256}}, {1, 2}},
    PassCase{"a name of no window", {"Paint", "Calc"}, {}, {{2, 256}}, {2}},
    PassCase{"a window a key holds is left alone", {"Notepad", "Calc"}, {1}, {{2, 256}}, {2}},
    PassCase{"no names", {}, {}, {}, {}}),
    CaseName());

} // namespace
