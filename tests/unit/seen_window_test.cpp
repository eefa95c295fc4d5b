/*
 * Table tests of SeenWindow, which takes a stack of windows from the top down and must pick the
 * one seen under the pointer, giving its index and whether the pick is exact.
 */
#include "desktop/seen_window.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace {

constexpr StackedWindow kPlain{.shown = true, .underPoint = true};
constexpr StackedWindow kThrough{.shown = true, .underPoint = true, .letsClicksThrough = true};
// Reachable is the one difference from kThrough, and it decides the outcome: above kPlain this
// window is picked at index 0 as exact, while kThrough is passed over for index 1.
constexpr StackedWindow kOurThrough{.shown = true, .underPoint = true, .letsClicksThrough = true, .reachable = true};
constexpr StackedWindow kCloaked{.shown = true, .underPoint = true, .cloaked = true};
constexpr StackedWindow kCloakedOurs{.shown = true, .underPoint = true, .letsClicksThrough = true, .reachable = true, .cloaked = true};
constexpr StackedWindow kElsewhere{.shown = true};
constexpr StackedWindow kHidden{.underPoint = true};

struct SeenCase {
    const char* what;
    std::vector<StackedWindow> stack;
    // Counts from the top of the stack, starting at 0. Empty when no window qualifies; the exact
    // field is then not compared, as the test returns first.
    std::optional<std::size_t> index;
    bool exact;
};

std::ostream& operator<<(std::ostream& out, const SeenCase& c) { return out << c.what; }

class SeenWindows : public testing::TestWithParam<SeenCase> {};

TEST_P(SeenWindows, TheWindowSeenUnderThePointer)
{
    const auto seen = SeenWindow(GetParam().stack);
    ASSERT_EQ(seen.has_value(), GetParam().index.has_value());
    if (!seen) return;
    EXPECT_EQ(seen->index, *GetParam().index);
    EXPECT_EQ(seen->exact, GetParam().exact);
}

INSTANTIATE_TEST_SUITE_P(Table, SeenWindows, testing::Values(
    SeenCase{"the top window under it", {kElsewhere, kHidden, kPlain, kPlain}, 2, false},
    SeenCase{"one the program made click-through", {kOurThrough, kPlain}, 0, true},
    SeenCase{"through another's click-through window", {kThrough, kPlain}, 1, false},
    SeenCase{"a cloaked window is passed over", {kCloaked, kPlain}, 1, false},
    SeenCase{"so is a cloaked one the program holds", {kCloakedOurs, kOurThrough}, 1, true},
    SeenCase{"only cloaked windows", {kCloaked, kCloakedOurs}, std::nullopt, false},
    SeenCase{"nothing there", {kElsewhere}, std::nullopt, false}),
    CaseName());

} // namespace
