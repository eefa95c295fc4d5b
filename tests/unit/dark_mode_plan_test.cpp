#include "vcl/dark_mode_plan.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

struct DarkCase {
    const char* what;
    DarkModeSystem system;
    DarkModeMade before;
    std::optional<int> appMode;
    std::optional<bool> titleBar;
};

std::ostream& operator<<(std::ostream& out, const DarkCase& c) { return out << c.what; }

class DarkModePlans : public testing::TestWithParam<DarkCase> {};

TEST_P(DarkModePlans, CallWhatTheSessionAndTheSystemAskFor)
{
    const DarkModeCalls calls = PlanDarkMode(GetParam().system, GetParam().before);
    EXPECT_EQ(calls.appMode, GetParam().appMode);
    EXPECT_EQ(calls.titleBar, GetParam().titleBar);
}

constexpr DarkModeSystem kWindows11Dark{.build = 22631, .menuCalls = true, .appsUseDark = true};
constexpr DarkModeSystem kWindows11Light{.build = 22631, .menuCalls = true};

INSTANTIATE_TEST_SUITE_P(Table, DarkModePlans, testing::Values(
    DarkCase{"dark on Windows 11", kWindows11Dark, {}, kAppModeForceDark, true},
    DarkCase{"light on Windows 11", kWindows11Light, {}, std::nullopt, std::nullopt},
    DarkCase{"back to light", kWindows11Light, {true, true}, kAppModeDefault, false},
    DarkCase{"dark again: nothing new", kWindows11Dark, {true, true}, std::nullopt, std::nullopt},
    DarkCase{"dark without the ordinals", {.build = 22631, .appsUseDark = true}, {}, std::nullopt, true},
    DarkCase{"dark on 1903: menus, no title bar", {.build = 18362, .menuCalls = true, .appsUseDark = true}, {}, kAppModeForceDark, std::nullopt},
    DarkCase{"dark before 1903", {.build = 17763, .menuCalls = true, .appsUseDark = true}, {}, std::nullopt, std::nullopt},
    DarkCase{"Windows 7", {.build = 7601}, {}, std::nullopt, std::nullopt},
    DarkCase{"high contrast in a dark session", {.build = 22631, .menuCalls = true, .appsUseDark = true, .highContrast = true}, {},
             std::nullopt, std::nullopt},
    DarkCase{"high contrast after dark", {.build = 22631, .menuCalls = true, .appsUseDark = true, .highContrast = true}, {true, true},
             kAppModeDefault, false}),
    CaseName());

// The note: dark in a dark session; the system's colours in a light one,
// under high contrast, and where dark is not known.
TEST(SurfaceColours, DarkOnlyInADarkSessionWithoutHighContrast)
{
    const SurfaceColours dark = PlanSurfaceColours(kWindows11Dark);
    EXPECT_FALSE(dark.system);
    EXPECT_EQ(dark.background, kDarkSurface);
    EXPECT_EQ(dark.text, kDarkSurfaceText);
    for (const DarkModeSystem& system : {kWindows11Light, DarkModeSystem{.build = 7601},
                                         DarkModeSystem{.build = 22631, .appsUseDark = true, .highContrast = true},
                                         DarkModeSystem{.build = 17763, .appsUseDark = true}})
        EXPECT_TRUE(PlanSurfaceColours(system).system) << system.build;
}

} // namespace
