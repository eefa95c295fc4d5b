/*
 * Checks Pattern, in which * stands for any run of characters, even an empty one, and ? for
 * exactly one character. A table row builds a Pattern and asks Matches for a verdict on the whole
 * text, so a match of just a part counts as false. The rows lead from plain names through the
 * edges of both wildcards and text outside ASCII to inputs long enough to stall a matcher that
 * keeps retrying.
 */
#include "rules/pattern.h"
#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct PatternCase {
    std::string pattern;
    std::string text;
    bool matches;
};

std::ostream& operator<<(std::ostream& out, const PatternCase& c)
{
    // Some rows hold 100000 characters, which would flood the messages of a failed test. A string
    // over 24 bytes is cut to its first 12, an x and its length, so kLongTitle ends in x5000.
    auto shown = [](const std::string& s) { return s.size() <= 24 ? s : s.substr(0, 12) + "x" + std::to_string(s.size()); };
    return out << shown(c.pattern) << " on " << shown(c.text);
}

class PatternTest : public testing::TestWithParam<PatternCase> {};

TEST_P(PatternTest, MatchesTheWholeText)
{
    EXPECT_EQ(Pattern(GetParam().pattern).Matches(GetParam().text), GetParam().matches);
}

std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Patterns built to make a backtracking matcher take exponential time: here
// each is decided in one sweep (the suite runs under a time limit).
const std::string kManyStars = Repeat("*a", 12) + "*b";
// It holds no b, so kManyStars cannot match it; with one b added at the end it does.
const std::string kLongTitle(5000, 'a');

// A character is used once: "a*a" needs two of them, and "*?b" needs one before the b. A ? takes a
// whole character and not a byte, so the four bytes of U+1F600 fit one ? but not two. In the last
// rows each "?*" needs at least one character: 2500 of them fit into 5000, while 50000 do not.
INSTANTIATE_TEST_SUITE_P(Table, PatternTest, testing::Values(
    PatternCase{"notepad.exe", "notepad.exe", true},
    PatternCase{"notepad.exe", "notepad.exe2", false},
    PatternCase{"notepad.exe", "notepad.ex", false},
    PatternCase{"*term*.exe", "xterm.exe", true},
    PatternCase{"*term*.exe", "windowsterminal.exe", true},
    PatternCase{"*term*.exe", "term.exe", true},
    PatternCase{"*term*.exe", "xterm.exe.bak", false},
    PatternCase{"* - reference manual*", "intro - reference manual (page 3)", true},
    PatternCase{"* - reference manual*", " - reference manual", true},
    PatternCase{"* - reference manual*", "- reference manual", false},
    PatternCase{"?", "a", true},
    PatternCase{"?", "", false},
    PatternCase{"?", "ab", false},
    PatternCase{"a?c", "abc", true},
    PatternCase{"a?c", "ac", false},
    PatternCase{"*", "", true},
    PatternCase{"*", "anything at all", true},
    PatternCase{"**", "x", true},
    PatternCase{"a*", "a", true},
    PatternCase{"*a", "a", true},
    PatternCase{"a*a", "a", false},
    PatternCase{"a*a", "aa", true},
    PatternCase{"*ab*ab*", "abab", true},
    PatternCase{"*ab*ab*", "aba", false},
    PatternCase{"*?b", "b", false},
    PatternCase{"*?b", "ab", true},
    PatternCase{"x*y*z", "xyz", true},
    PatternCase{"x*y*z", "xzy", false},
    PatternCase{"*aab", "aaab", true},
    PatternCase{"", "", true},
    PatternCase{"", "a", false},
    PatternCase{"[a]", "[a]", true},
    PatternCase{"été*", "été 2", true},
    PatternCase{"привет ?ир", "привет мир", true},
    PatternCase{"привет ?ир", "привет  мир", false},
    PatternCase{"chat ? (3)", "chat \U0001F600 (3)", true},
    PatternCase{"chat ?? (3)", "chat \U0001F600 (3)", false},
    PatternCase{"*?", "\U0001F600", true},
    PatternCase{"класс_*", "класс_窓", true},
    PatternCase{"класс_?", "класс_窓", true},
    PatternCase{kManyStars, kLongTitle, false},
    PatternCase{kManyStars, kLongTitle + "b", true},
    PatternCase{"*" + std::string(2500, 'a') + "b*", kLongTitle, false},
    PatternCase{std::string(100000, 'a'), kLongTitle, false},
    PatternCase{Repeat("*", 100000), kLongTitle, true},
    PatternCase{Repeat("?*", 50000), kLongTitle, false},
    PatternCase{Repeat("?*", 2500), kLongTitle, true}),
    CaseName());

} // namespace
