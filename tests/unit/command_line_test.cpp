#include "app/command_line.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>

namespace {

struct ArgumentCase {
    const char* commandLine;
    const char* argumentText;
};

// GoogleTest prints a parameter through this operator, so a failure shows the command line in
// quotes and its outer blanks stay visible.
std::ostream& operator<<(std::ostream& out, const ArgumentCase& c) { return out << '"' << c.commandLine << '"'; }

class ArgumentTextTest : public testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentTextTest, SkipsTheProgramNameAndTheBlanksAfterIt)
{
    EXPECT_EQ(ArgumentText(GetParam().commandLine), GetParam().argumentText);
}

// A closing quote ends the program name even without a blank after it, while an unclosed quote
// takes the whole line and leaves no argument. A tab ends the name even inside quotes, so the rest
// of that name becomes argument text. Blanks at the end of the argument are kept.
INSTANTIATE_TEST_SUITE_P(Table, ArgumentTextTest, testing::Values(
    ArgumentCase{"opalune.exe 128 Untitled - Notepad", "128 Untitled - Notepad"},
    ArgumentCase{"\"C:\\Program Files\\opalune.exe\" 128 x", "128 x"},
    ArgumentCase{"\"C:\\Program Files\\opalune.exe\"128 x", "128 x"},
    ArgumentCase{"  \t opalune.exe monitor", "monitor"},
    ArgumentCase{"opalune.exe \t  find", "find"},
    ArgumentCase{"opalune.exe\tfind", "find"},
    ArgumentCase{"opalune.exe 128  ", "128  "},
    ArgumentCase{"opalune.exe", ""},
    ArgumentCase{"opalune.exe   ", ""},
    ArgumentCase{"", ""},
    ArgumentCase{"\"unclosed name 128 x", ""},
    ArgumentCase{"\"a\tb.exe\" 1 x", "b.exe\" 1 x"},
    ArgumentCase{"opalune.exe \"128\" x", "\"128\" x"}),
    CaseName());

std::string AsciiLower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// For actions other than ChangeWindow the table expects both alpha and target to be empty.
struct CommandCase {
    const char* argumentText;
    Action action;
    const char* alpha;
    const char* target;
};

std::ostream& operator<<(std::ostream& out, const CommandCase& c) { return out << '"' << c.argumentText << '"'; }

class ParseCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(ParseCommandTest, ChoosesOneAction)
{
    const CommandCase& c = GetParam();
    const Command command = ParseCommand(c.argumentText, AsciiLower(c.argumentText));
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.alphaText, c.alpha);
    EXPECT_EQ(command.targetText, c.target);
}

// The first space splits the text, if anything follows it: "128  Notepad" gives "128" and "
// Notepad", and " x" gives an empty alpha. The keywords count only as the whole text, so "find me"
// is a window change with alpha "find", and "monitor " is usage.
INSTANTIATE_TEST_SUITE_P(Table, ParseCommandTest, testing::Values(
    CommandCase{"", Action::Usage, "", ""},
    CommandCase{"monitor", Action::Monitor, "", ""},
    CommandCase{"MONITOR", Action::Monitor, "", ""},
    CommandCase{"Find", Action::Find, "", ""},
    CommandCase{"monitor ", Action::Usage, "", ""},
    CommandCase{"128 ", Action::Usage, "", ""},
    CommandCase{"128", Action::Usage, "", ""},
    CommandCase{"a", Action::Usage, "", ""},
    CommandCase{" ", Action::Usage, "", ""},
    CommandCase{"128\tNotepad", Action::Usage, "", ""},
    CommandCase{"128 Untitled - Notepad", Action::ChangeWindow, "128", "Untitled - Notepad"},
    CommandCase{"128  Notepad", Action::ChangeWindow, "128", " Notepad"},
    CommandCase{" x", Action::ChangeWindow, "", "x"},
    CommandCase{"find me", Action::ChangeWindow, "find", "me"},
    CommandCase{"monitor now", Action::ChangeWindow, "monitor", "now"},
    CommandCase{"256 Notepad ", Action::ChangeWindow, "256", "Notepad "},
    CommandCase{"1  ", Action::ChangeWindow, "1", " "}),
    CaseName());

TEST(IsRestoreText, ComparesTextNotNumber)
{
    EXPECT_TRUE(IsRestoreText("256"));
    // As a number this is 256 too, but only the exact three characters ask for a restore.
    EXPECT_FALSE(IsRestoreText("0256"));
    EXPECT_FALSE(IsRestoreText("+256"));
    EXPECT_FALSE(IsRestoreText(" 256"));
}

TEST(UsageText, HasTheFourteenLinesOfTheUsageBox)
{
    const std::string text = UsageText();
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "Opalune - Makes any window transparent (Win 2000/XP)");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Usage:");
    EXPECT_EQ(lines[3], "opalune.exe <alpha> <window name>");
    EXPECT_EQ(lines[4], "opalune.exe <alpha> <window class>");
    EXPECT_EQ(lines[5], "   <alpha>: 0-255 or 256 (normal window)");
    EXPECT_EQ(lines[6], "opalune.exe find - shows window finder");
    EXPECT_EQ(lines[7], "opalune.exe monitor - enters window monitor mode");
    EXPECT_EQ(lines[8] + lines[9] + lines[10], "");
    EXPECT_EQ(lines[11], "Opalune version " OPALUNE_VERSION);
    EXPECT_EQ(lines[12], "Written by the Opalune developers");
    EXPECT_EQ(lines[13], "Free software under the MIT licence");
    EXPECT_STREQ(kUsageCaption, "Opalune  v " OPALUNE_VERSION);
}

TEST(UnquotedTarget, GivesTheTextInsideQuotesAroundTheWholeTarget)
{
    EXPECT_EQ(UnquotedTarget("\"Untitled - Notepad\""), std::optional<std::string>("Untitled - Notepad"));
    EXPECT_EQ(UnquotedTarget("\"x\""), std::optional<std::string>("x"));
    EXPECT_EQ(UnquotedTarget("\"\"\"\""), std::optional<std::string>("\"\""));
    // Two quotes with nothing between them give no value rather than an empty string.
    EXPECT_FALSE(UnquotedTarget("\"\""));  // nothing inside: the callers never look up an empty name
    // A single quote cannot serve as both the opening and the closing one.
    EXPECT_FALSE(UnquotedTarget("\""));
    EXPECT_FALSE(UnquotedTarget("Notepad"));
    EXPECT_FALSE(UnquotedTarget("\"Untitled\" - Notepad"));
    EXPECT_FALSE(UnquotedTarget("\"Untitled - Notepad"));
    EXPECT_FALSE(UnquotedTarget(" \"Notepad\""));
}

} // namespace
