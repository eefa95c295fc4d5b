// The monitor's profile reader over real files, read by the platform's own
// GetPrivateProfileStringA.
#include "tests/common/desktop.h"

#include "settings/ini_file.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Each test writes a monitor.ini into a scratch directory of its own and reads it back through
// TIniFile, whose Read() is handed to the free functions ReadInteger and ReadSection. The table
// cases check how one line becomes a number; the others check the limits on a value's length and
// on the key list, what is absent, and that a later read sees a rewritten file.
struct ValueCase {
    const char* line;
    std::int32_t expected;
};

// googletest prints a failing parameter through this operator; without it the report would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const ValueCase& c) { return out << '"' << c.line << '"'; }

class ReadInteger : public testing::TestWithParam<ValueCase> {};

TEST_P(ReadInteger, ReadsTheValueByTheNumberRule)
{
    ScratchDirectory scratch;
    WriteBytes(scratch.File("monitor.ini"), std::string("[Windows]\n") + GetParam().line + "\n");
    const TIniFile ini(scratch.File("monitor.ini"));
    // The leading :: is needed, since inside this test the plain name means the fixture class. 256
    // is the default, so a row that expects 256 is one whose line gives no number: "Key=1=2"
    // yields "1=2", which is refused whole, not read as 1.
    EXPECT_EQ(::ReadInteger(ini.Read(), "Windows", "Key", 256), GetParam().expected);
}

// What the file adds to the number rule (tested natively): the key found in
// any case and with blanks around it, the value after the first "=", one
// pair of quotes taken off, a missing or empty value.
INSTANTIATE_TEST_SUITE_P(Table, ReadInteger, testing::Values(
    ValueCase{"Key=160", 160}, ValueCase{"Key=", 256}, ValueCase{"Key = 42 ", 42}, ValueCase{"key=7", 7},
    ValueCase{"Other=5", 256}, ValueCase{"Key=1=2", 256}, ValueCase{"Key=\"0x10\"", 16}),
    CaseName());

TEST(TIniFile, AValueCountsUpToItsFirst2047Characters)
{
    ScratchDirectory scratch;
    const TIniFile ini(scratch.File("monitor.ini"));
    // Fits is 2046 zeros and a 9, 2047 characters, so its last digit still counts; Long has one
    // zero more, which pushes the 9 to place 2048.
    WriteBytes(ini.FileName(), "[W]\nFits=" + std::string(2046, '0') + "9\nLong=" + std::string(2047, '0') + "9\n");
    EXPECT_EQ(::ReadInteger(ini.Read(), "W", "Fits", 256), 9);
    EXPECT_EQ(::ReadInteger(ini.Read(), "W", "Long", 256), 0); // the 9 is past the buffer
}

TEST(TIniFile, MissingFileSectionOrKeyGiveTheDefault)
{
    ScratchDirectory scratch;
    const TIniFile ini(scratch.File("monitor.ini"));
    EXPECT_EQ(::ReadInteger(ini.Read(), "Properties", "UpdateTime", 10000), 10000);
    TStringList names;
    // A name already in the list shows that ReadSection empties it even when there is no file to
    // read.
    names.Add("stale");
    ::ReadSection(ini.Read(), "Windows", names);
    EXPECT_EQ(names.Count(), 0);
    WriteBytes(ini.FileName(), "[Properties]\nUpdateTime=5\n");
    ::ReadSection(ini.Read(), "Windows", names);
    EXPECT_EQ(names.Count(), 0);
    // UpdateTime exists by now, but under [Properties]; a key in another section must not answer
    // for this one.
    EXPECT_EQ(::ReadInteger(ini.Read(), "Windows", "UpdateTime", 256), 256);
}

TEST(TIniFile, TheKeyListKeepsFileOrderAndEveryReadGoesToTheFile)
{
    ScratchDirectory scratch;
    const TIniFile ini(scratch.File("monitor.ini"));
    WriteBytes(ini.FileName(), "[Windows]\nUntitled - Notepad=160\nNotepad=200\nCalculator=256\n");
    TStringList names;
    ::ReadSection(ini.Read(), "Windows", names);
    ASSERT_EQ(names.Count(), 3);
    EXPECT_EQ(names.Items()[0], "Untitled - Notepad");
    EXPECT_EQ(names.Items()[1], "Notepad");
    EXPECT_EQ(names.Items()[2], "Calculator");
    // The same TIniFile object is used after the rewrite, so a value kept from the first read
    // would show as 160.
    WriteBytes(ini.FileName(), "[Windows]\nUntitled - Notepad=100\n");
    EXPECT_EQ(::ReadInteger(ini.Read(), "Windows", "Untitled - Notepad", 256), 100);
}

TEST(TIniFile, NamesBeyondTheKeyListBufferAreLeftOutWhole)
{
    ScratchDirectory scratch;
    const TIniFile ini(scratch.File("monitor.ini"));
    std::string text = "[Windows]\n";
    std::size_t bytes = 0;
    int count = 0;
    // Runs well past the 16384 bytes the list may take, so some names have to be left out.
    for (; bytes < 20000; ++count) {
        const std::string name = "Window name number " + std::to_string(count);
        text += name + "=1\n";
        bytes += name.size() + 1;
    }
    WriteBytes(ini.FileName(), text);
    TStringList names;
    ::ReadSection(ini.Read(), "Windows", names);
    ASSERT_GT(names.Count(), 0);
    EXPECT_LT(names.Count(), count);
    // Starts at 1 for the zero byte that ends the whole list; each name then adds its length and
    // its own zero.
    std::size_t used = 1;
    for (int i = 0; i < names.Count(); ++i) {
        // A name cut short at the buffer's end would differ from the one written under that
        // number.
        EXPECT_EQ(names.Items()[static_cast<std::size_t>(i)], "Window name number " + std::to_string(i));
        used += names.Items()[static_cast<std::size_t>(i)].size() + 1;
    }
    EXPECT_LE(used, 16384u);
}

// 163 names of 99 characters and one of 82, each with its zero byte, and the
// final zero byte: 16384 bytes exactly, so every name is monitored.
TEST(TIniFile, NamesThatFillTheKeyListExactlyAreAllKept)
{
    ScratchDirectory scratch;
    const TIniFile ini(scratch.File("monitor.ini"));
    std::string text = "[Windows]\n";
    // The length must be no less than the numbered prefix, or the unsigned subtraction wraps
    // round.
    auto name = [](int i, std::size_t length) {
        std::string n = "Name " + std::to_string(i) + " ";
        return n + std::string(length - n.size(), 'x');
    };
    for (int i = 0; i < 163; ++i) text += name(i, 99) + "=1\n";
    WriteBytes(ini.FileName(), text + name(163, 82) + "=1\n");
    TStringList names;
    ::ReadSection(ini.Read(), "Windows", names);
    ASSERT_EQ(names.Count(), 164);
    EXPECT_EQ(names.Items()[163], name(163, 82));
    // One character more makes 16385 bytes, and the last name is dropped while the 163 before it
    // stay.
    WriteBytes(ini.FileName(), text + name(163, 83) + "=1\n");
    ::ReadSection(ini.Read(), "Windows", names);
    EXPECT_EQ(names.Count(), 163);
}

} // namespace
