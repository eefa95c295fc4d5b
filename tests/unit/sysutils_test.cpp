/*
 * Pins down the text helpers: number parsing, the title taken from a program's path, and the
 * wording of a shown error. A table drives TryStrToInt through accepted and rejected text, and two
 * tests then cover StrToInt, which throws on bad text, and StrToIntDef, which returns a fallback
 * instead. The rest compare exact strings.
 */
#include "text/exception.h"
#include "text/sysutils.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

struct IntCase {
    const char* text;
    std::optional<std::int32_t> value;
};

std::ostream& operator<<(std::ostream& out, const IntCase& c) { return out << '"' << c.text << '"'; }

class StrToIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTest, ConvertsOrRejects)
{
    const IntCase& c = GetParam();
    EXPECT_EQ(TryStrToInt(c.text), c.value) << '"' << c.text << '"';
}

// Leading spaces are skipped, but a tab or a trailing space is rejected. Leading zeros do not mean
// octal, so 0256 is 256. Hexadecimal text fills 32 bits and is then read as signed, so $FFFFFFFF
// is -1; nine digits are too many, so $000000001 fails although its value is 1, and no sign may
// stand before the prefix.
INSTANTIATE_TEST_SUITE_P(Table, StrToIntTest, testing::Values(
    IntCase{"0", 0}, IntCase{"128", 128}, IntCase{"0256", 256}, IntCase{"+256", 256},
    IntCase{"-1", -1}, IntCase{"-0", 0}, IntCase{"   42", 42}, IntCase{"000000000000000007", 7},
    IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", INT32_MIN},
    IntCase{"2147483648", std::nullopt}, IntCase{"-2147483649", std::nullopt},
    IntCase{"99999999999999999999", std::nullopt},
    IntCase{"$FF", 255}, IntCase{"xff", 255}, IntCase{"X10", 16}, IntCase{"0x1388", 5000},
    IntCase{"0X1388", 5000}, IntCase{"$FFFFFFFF", -1}, IntCase{"$80000000", INT32_MIN},
    IntCase{"$12345678", 0x12345678}, IntCase{"$123456789", std::nullopt},
    IntCase{"$000000001", std::nullopt}, IntCase{"  $7f", 127},
    IntCase{"", std::nullopt}, IntCase{"   ", std::nullopt}, IntCase{"+", std::nullopt},
    IntCase{"-", std::nullopt}, IntCase{"$", std::nullopt}, IntCase{"0x", std::nullopt},
    IntCase{"-$10", std::nullopt}, IntCase{"+0x10", std::nullopt}, IntCase{"$G", std::nullopt},
    IntCase{"128 ", std::nullopt}, IntCase{"\t128", std::nullopt}, IntCase{"12a", std::nullopt},
    IntCase{"abc", std::nullopt}, IntCase{"1 2", std::nullopt}, IntCase{"--1", std::nullopt},
    IntCase{"0xx1", std::nullopt}, IntCase{"\xB9", std::nullopt}),
    CaseName());

TEST(StrToInt, FailureCarriesTheTextInItsMessage)
{
    try {
        StrToInt("abc");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        // The message itself has no closing period; ExceptionDisplayText adds that for display.
        EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
    }
    EXPECT_EQ(StrToInt(" -17"), -17);
}

TEST(StrToIntDef, GivesTheFallbackOnlyForFailures)
{
    EXPECT_EQ(StrToIntDef("half", 256), 256);
    EXPECT_EQ(StrToIntDef("", 10000), 10000);
    // Zero is a valid result and must not be mistaken for a failure.
    EXPECT_EQ(StrToIntDef("0", 256), 0);
}

TEST(ApplicationTitle, FileNameCutAtFirstDotWithTheRestLowered)
{
    EXPECT_EQ(ApplicationTitle("C:\\Program Files\\Opalune\\opalune.exe"), "opalune");
    EXPECT_EQ(ApplicationTitle("C:\\TOOLS\\OPALUNE.EXE"), "Opalune");
    EXPECT_EQ(ApplicationTitle("Z:/build/My.Tool.exe"), "My");
    // A drive's colon ends the path part just as a slash does.
    EXPECT_EQ(ApplicationTitle("D:noext"), "noext");
    // The dot in the folder's name must not cut the title, so the search for a dot covers the file
    // name only.
    EXPECT_EQ(ApplicationTitle("C:\\dir.d\\plain"), "plain");
    EXPECT_EQ(ApplicationTitle(""), "");
}

TEST(ExceptionDisplayText, AddsAPeriodAfterCharactersAboveThePeriod)
{
    EXPECT_EQ(ExceptionDisplayText("'abc' is not a valid integer value"),
              "'abc' is not a valid integer value.");
    EXPECT_EQ(ExceptionDisplayText("done."), "done.");
    EXPECT_EQ(ExceptionDisplayText("what?"), "what?.");
    EXPECT_EQ(ExceptionDisplayText("value '"), "value '");   // 0x27 < '.'
    EXPECT_EQ(ExceptionDisplayText("a-"), "a-");             // 0x2D < '.'
    EXPECT_EQ(ExceptionDisplayText("a/"), "a/.");            // 0x2F > '.'
    EXPECT_EQ(ExceptionDisplayText("caf\xE9"), "caf\xE9.");  // above 127 counts as greater
    EXPECT_EQ(ExceptionDisplayText(""), "");
}

} // namespace
