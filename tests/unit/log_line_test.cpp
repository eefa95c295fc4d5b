#include "monitor/log_line.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct LogCase {
    const char* what;
    const char* event;
    const char* line;
};

std::ostream& operator<<(std::ostream& out, const LogCase& c) { return out << c.what; }

class LogLines : public testing::TestWithParam<LogCase> {};

TEST_P(LogLines, AreOneLineWithTheTimeFirst)
{
    EXPECT_EQ(LogLine({2026, 1, 2, 3, 4, 5, 6}, GetParam().event), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Events, LogLines,
    testing::Values(LogCase{"a word", "started", "2026-01-02 03:04:05.006 started\r\n"},
                    LogCase{"nothing", "", "2026-01-02 03:04:05.006 \r\n"},
                    // A problems box's text: its lines, however they break, on one line.
                    LogCase{"a box of lines", "Problems in monitor.ini\r\n\r\n[Rule A] Alpha: x\n[Rule B] Title:\r\n",
                            "2026-01-02 03:04:05.006 Problems in monitor.ini / [Rule A] Alpha: x / [Rule B] Title:\r\n"},
                    LogCase{"any script", "caf\xC3\xA9 \xE6\x97\xA5", "2026-01-02 03:04:05.006 caf\xC3\xA9 \xE6\x97\xA5\r\n"}),
    CaseName());

TEST(LogLine, EveryFieldHasItsWidth)
{
    // Year 987 gains a leading zero, so the stamp keeps its 23 characters and lines in a log stay
    // aligned.
    EXPECT_EQ(LogLine({987, 12, 31, 23, 59, 59, 999}, "x"), "0987-12-31 23:59:59.999 x\r\n");
}

} // namespace
