// The one-shot command against real windows: opalune.exe is started with an
// exact command line, and the test reads back the target's extended style
// and layered attributes and every message box shown.
#include "tests/common/harness.h"
#include "target_window.h"

#include "app/command_line.h"
#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Drives one run of the program per command line and compares the windows and the result it leaves
// behind. Most tests follow one path: create a target window, record its extended style if that
// must survive, run the command to its end, then read the window again. Nothing is shared between
// tests except helpers, so each uses its own title or class, which keeps a lookup from landing on
// another window. Parameter tables cover number conversion, error boxes, usage and hostile text;
// the later tests cover windows that stall and a real Notepad.
const std::string kError = "opalune"; // the application title of opalune.exe

OneShotResult RunArgs(const std::string& argumentText) { return RunOneShot(OpaluneCommandLine(argumentText)); }

// The usual success check: ended, exit code 0, no box. The text of the first box is read only when
// the last expectation fails, and then there is a box, so front() is not called on an empty list.
void ExpectEndedSilently(const OneShotResult& result)
{
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(result.boxes.empty()) << result.boxes.front().text;
}

struct AlphaCase {
    const char* alphaText;
    int opacity;
};

// gtest prints a parameter through this operator; without it a plain struct is shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const AlphaCase& c) { return out << '"' << c.alphaText << '"'; }

class OneShotAlpha : public testing::TestWithParam<AlphaCase> {};

TEST_P(OneShotAlpha, SetsTheLowEightBitsAsOpacityByTitleAndByClass)
{
    TargetWindow byTitle("Opalune Target Title", "OpaluneTitleClass");
    // With an empty title, this window can be matched by its class name alone, so the second run
    // has to get past the title lookup.
    TargetWindow byClass("", "OpaluneTargetClass");
    ExpectEndedSilently(RunArgs(std::string(GetParam().alphaText) + " Opalune Target Title"));
    ExpectEndedSilently(RunArgs(std::string(GetParam().alphaText) + " OpaluneTargetClass"));
    for (const TargetWindow* target : {&byTitle, &byClass}) {
        EXPECT_TRUE(target->Layered());
        EXPECT_EQ(target->Opacity(), GetParam().opacity);
    }
}

// Values outside 0 to 255 wrap: 300 is 256 + 44 and gives 44, -1 has all low bits set and gives
// 255, 512 gives 0. The forms 0256 and +256 also give opacity 0 on a layered window, while the
// plain text 256 restores a window in the tests below, so restoring depends on how the number is
// written and not on its value. Both $ and 0x mark hexadecimal, and spaces before the number are
// skipped.
INSTANTIATE_TEST_SUITE_P(Table, OneShotAlpha, testing::Values(
    AlphaCase{"128", 128}, AlphaCase{"0", 0}, AlphaCase{"255", 255}, AlphaCase{"300", 44},
    AlphaCase{"-1", 255}, AlphaCase{"512", 0}, AlphaCase{"0256", 0}, AlphaCase{"+256", 0},
    AlphaCase{"$80", 128}, AlphaCase{"0x10", 16}, AlphaCase{"  77", 77}, AlphaCase{"-2147483648", 0}),
    CaseName());

TEST(OneShot, RestoreClearsOnlyTheLayeredFlag)
{
    // The tool window bit stands for the other extended styles: it must still be set after the
    // layered bit is cleared.
    TargetWindow target({"Opalune Restore", "OpaluneTestTarget", WS_EX_TOOLWINDOW});
    target.SetOwnOpacity(200);
    // Read after the opacity is set, so that the expected style differs from this one by the
    // layered bit alone.
    const DWORD before = target.ExStyle();
    ExpectEndedSilently(RunArgs("256 Opalune Restore"));
    EXPECT_EQ(target.ExStyle(), before & ~static_cast<DWORD>(WS_EX_LAYERED));
    EXPECT_EQ(target.ExStyle() & WS_EX_TOOLWINDOW, static_cast<DWORD>(WS_EX_TOOLWINDOW));
}

TEST(OneShot, RestoringAWindowThatWasNeverLayeredChangesNothing)
{
    TargetWindow target({"Opalune Plain", "OpaluneTestTarget", WS_EX_TOOLWINDOW});
    const DWORD before = target.ExStyle();
    ExpectEndedSilently(RunArgs("256 Opalune Plain"));
    EXPECT_EQ(target.ExStyle(), before);
}

TEST(OneShot, ApplyingTwiceLeavesTheStateOfTheFirstTime)
{
    TargetWindow target({"Opalune Twice", "OpaluneTestTarget", WS_EX_TOOLWINDOW});
    ExpectEndedSilently(RunArgs("90 Opalune Twice"));
    const DWORD once = target.ExStyle();
    ExpectEndedSilently(RunArgs("90 Opalune Twice"));
    EXPECT_EQ(target.ExStyle(), once);
    EXPECT_EQ(target.Opacity(), 90);
    ExpectEndedSilently(RunArgs("256 Opalune Twice"));
    EXPECT_FALSE(target.Layered());
}

TEST(OneShot, ATitleIsFoundBeforeAClassOfTheSameName)
{
    TargetWindow classNamed("", "OpaluneTwin");
    TargetWindow titled("OpaluneTwin", "OpaluneOtherClass");
    // Both windows answer to this name, one by class and one by title; the title has to win
    // although the class window was created first.
    ExpectEndedSilently(RunArgs("100 OpaluneTwin"));
    EXPECT_EQ(titled.Opacity(), 100);
    EXPECT_FALSE(classNamed.Layered());
}

TEST(OneShot, TheTitleMustMatchAsAWholeAndSpacesAfterTheFirstBelongToIt)
{
    TargetWindow plain("Opalune Spaced");
    TargetWindow spaced(" Opalune Spaced");
    // The first space ends the number and the second is part of the name, so the title looked for
    // is " Opalune Spaced" with its leading space.
    ExpectEndedSilently(RunArgs("60  Opalune Spaced"));
    EXPECT_EQ(spaced.Opacity(), 60);
    EXPECT_FALSE(plain.Layered());
    // "Opalune" is only the beginning of the title, so nothing may match and the plain window
    // stays unlayered.
    ExpectEndedSilently(RunArgs("60 Opalune"));
    EXPECT_FALSE(plain.Layered());
}

TEST(OneShot, ChildWindowsAreNeverFound)
{
    TargetWindow parent("Opalune Parent");
    // The child carries exactly the title asked for, so only its being a child keeps it from being
    // found: the lookup covers top-level windows.
    const HWND child = CreateWindowExA(0, "STATIC", "Opalune Child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20,
                                       parent.Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    const LONG before = GetWindowLongA(child, GWL_EXSTYLE);
    ExpectEndedSilently(RunArgs("10 Opalune Child"));
    EXPECT_EQ(GetWindowLongA(child, GWL_EXSTYLE), before);
    // This thread owns the child: it goes before its parent's thread ends.
    DestroyWindow(child);
}

TEST(OneShot, NoSuchWindowEndsSilently)
{
    ExpectEndedSilently(RunArgs("128 NoSuchWindow"));
    ExpectEndedSilently(RunArgs("256 NoSuchWindow"));
}

struct ErrorCase {
    const char* argumentText;
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << '"' << c.argumentText << '"'; }

class OneShotError : public testing::TestWithParam<ErrorCase> {};

// The number is the text before the first space, and the message quotes just that word. The exit
// code is 0 here too, so a caller can tell a bad number from success only by the box.
TEST_P(OneShotError, ShowsTheConversionErrorWithTheApplicationTitle)
{
    const OneShotResult result = RunArgs(GetParam().argumentText);
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0u);
    // This has to be an ASSERT: the lines after it index the first box, which does not exist if
    // the list is empty.
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].caption, kError);
    EXPECT_EQ(result.boxes[0].text, GetParam().message);
    EXPECT_TRUE(result.boxes[0].errorIcon);
}

// 2147483648 is one above the largest signed 32-bit integer, and $123456789 has nine hexadecimal
// digits where 32 bits hold eight. The words find and monitor followed by more text are treated as
// numbers and fail like any other word.
INSTANTIATE_TEST_SUITE_P(Table, OneShotError, testing::Values(
    ErrorCase{"abc NoSuchWindow", "'abc' is not a valid integer value."},
    ErrorCase{"find me", "'find' is not a valid integer value."},
    ErrorCase{"128.5 NoSuchWindow", "'128.5' is not a valid integer value."},
    ErrorCase{"2147483648 x", "'2147483648' is not a valid integer value."},
    ErrorCase{"$123456789 x", "'$123456789' is not a valid integer value."},
    ErrorCase{"monitor now", "'monitor' is not a valid integer value."}),
    CaseName());

// A layered window with no opacity is not drawn at all on Windows: a typo
// in the alpha leaves the window exactly as it was.
TEST(OneShot, ABadAlphaLeavesTheWindowAsItWas)
{
    TargetWindow target("Opalune Bad Alpha");
    const DWORD before = target.ExStyle();
    const OneShotResult result = RunArgs("abc Opalune Bad Alpha");
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].text, "'abc' is not a valid integer value.");
    // The number is converted before the window is touched, so neither the style nor the opacity
    // may change; -1 is the reading for a window with no opacity set.
    EXPECT_EQ(target.ExStyle(), before);
    EXPECT_FALSE(target.Layered());
    EXPECT_EQ(target.Opacity(), -1);
}

class OneShotUsage : public testing::TestWithParam<std::string> {};

TEST_P(OneShotUsage, ShowsTheUsageBoxWithoutIcon)
{
    // The parameter is a whole command line, program name included, so it goes to RunOneShot
    // directly and not through RunArgs.
    const OneShotResult result = RunOneShot(GetParam());
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0u);
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].caption, "Opalune  v " OPALUNE_VERSION);
    EXPECT_EQ(result.boxes[0].text, UsageText());
    EXPECT_FALSE(result.boxes[0].anyIcon);
}

// The usage box appears when no name follows the number or word: nothing at all, a lone word, or a
// word with only a space after it. In "128\tNotepad" the tab does not separate number from name,
// so this counts as a lone word too. The last four entries vary the program name and the blanks
// around it.
INSTANTIATE_TEST_SUITE_P(Table, OneShotUsage, testing::Values(
    OpaluneCommandLine(""), OpaluneCommandLine("monitor "), OpaluneCommandLine("128 "),
    OpaluneCommandLine("128"), OpaluneCommandLine("finder"), OpaluneCommandLine("128\tNotepad"),
    "\"" + OpalunePath() + "\"", "  \"" + OpalunePath() + "\"  \t ", "\"" + OpalunePath() + "\"\t128 ",
    "opalune.exe"),
    CaseName());

TEST(OneShot, TheProgramNameRuleFindsTheArgumentText)
{
    TargetWindow target("Opalune Name Rule");
    // Blanks before the quoted program name and a tab and space after it are skipped. The second
    // run uses an unquoted name that ends at the first space. The opacities differ, 70 and 71, so
    // the second check cannot pass on what the first run left.
    ExpectEndedSilently(RunOneShot(" \t\"" + OpalunePath() + "\"\t 70 Opalune Name Rule"));
    EXPECT_EQ(target.Opacity(), 70);
    ExpectEndedSilently(RunOneShot("opalune 71 Opalune Name Rule"));
    EXPECT_EQ(target.Opacity(), 71);
}

// Whatever the argument text, the program ends with 0 after a window change,
// the usage box or the error box.
class OneShotBadInput : public testing::TestWithParam<std::string> {};

// Which outcome each input leads to is left open; only the ending, the exit code and the limit of
// one box are fixed.
TEST_P(OneShotBadInput, EndsWithZeroAndAtMostOneBox)
{
    const OneShotResult result = RunArgs(GetParam());
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_LE(result.boxes.size(), 1u);
}

// The leading "1 " is a valid number, so the bytes 1 to 255 that follow reach the name lookup.
// Zero is left out because it would end the command line early. The counter is an int, since a
// byte could not reach 256 and the loop would not end.
std::string EveryByte()
{
    std::string text = "1 ";
    for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
    return text;
}

// The longest entries stay below the 32767 characters that Windows allows for a command line, so
// the process can still be started.
INSTANTIATE_TEST_SUITE_P(Table, OneShotBadInput, testing::Values(
    std::string(32700, 'x'), std::string(1, '\x01'), "128 " + std::string(32000, 'y'), std::string(16000, ' ') + "1 z",
    "\x01\x02\x03 \x7f\x1b", "\xff\xfe \xe9t\xe9", "\"128 \"unclosed", "1 \"", EveryByte(),
    "$ffffffff Opalune Nothing", "-0 \t"),
    CaseName());

TEST(OneShot, AWindowThatStopsAnsweringIsLeftAsItIsAndTheRunEnds)
{
    TargetWindow target("Hung Window");
    const DWORD before = target.ExStyle();
    target.StopAnswering();
    const OneShotResult result = RunArgs("100 Hung Window");
    EXPECT_TRUE(result.ended);
    EXPECT_TRUE(result.boxes.empty());
    EXPECT_EQ(target.ExStyle(), before);
    // For restoring, only the ending is checked, not the style.
    const OneShotResult restore = RunArgs("256 Hung Window");
    EXPECT_TRUE(restore.ended);
}

// As typed in cmd: quotes around a name with spaces.
TEST(OneShot, AQuotedNameFindsTheWindowOfTheTextInsideTheQuotes)
{
    TargetWindow target("Quoted Title");
    // No window has the quotes in its title, so the match has to come from the text inside them;
    // the class lookup below works the same way.
    ExpectEndedSilently(RunArgs("128 \"Quoted Title\""));
    EXPECT_EQ(target.Opacity(), 128);
    TargetWindow byClass("", "QuotedClass");
    ExpectEndedSilently(RunArgs("77 \"QuotedClass\""));
    EXPECT_EQ(byClass.Opacity(), 77);
}

TEST(OneShot, AWindowWhoseTitleHasTheQuotesIsFoundFirst)
{
    TargetWindow plain("Both Titles");
    TargetWindow quoted("\"Both Titles\"");
    // Both windows could match; the name as written, quotes included, is tried before the text
    // inside them.
    ExpectEndedSilently(RunArgs("99 \"Both Titles\""));
    EXPECT_EQ(quoted.Opacity(), 99);
    EXPECT_FALSE(plain.Layered());
}

// A window that answers the null message and then stops in the middle of
// the change: the run still ends within a second, and changes nothing else.
struct StallCase {
    const char* name;
    UINT message;
    const char* alpha;
    // The defaults describe a window that is not layered and has no opacity of its own; a
    // restoring case has to set both, or there would be no layered bit to clear.
    DWORD exStyle = 0;
    int ownAlpha = -1;
};

std::ostream& operator<<(std::ostream& out, const StallCase& c) { return out << c.name; }

class OneShotStall : public testing::TestWithParam<StallCase> {};

TEST_P(OneShotStall, EndsWithinASecondWhileTheWindowStalls)
{
    // The stall of 2500 ms is well over the 1000 ms limit checked below, so a run that waited for
    // the window to answer would fail.
    TargetWindow target(
        {.title = "Stalling Window", .exStyle = GetParam().exStyle, .ownAlpha = GetParam().ownAlpha, .stallOn = GetParam().message,
         .stallMs = 2500});
    const OneShotResult result = RunArgs(std::string(GetParam().alpha) + " Stalling Window");
    // Shows that the stall was really met; without this a run that never reached the message would
    // pass as a quick one.
    EXPECT_TRUE(target.Stalling());
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(result.boxes.empty());
    EXPECT_LT(result.elapsedMs, 1000u);
}

// Windows sends the first message before a style changes and the second after it, so the two cases
// stop the run on either side of the change.
INSTANTIATE_TEST_SUITE_P(Table, OneShotStall, testing::Values(
    StallCase{"in the style-changing message", WM_STYLECHANGING, "100"},
    StallCase{"in the style-changed message", WM_STYLECHANGED, "100"},
    StallCase{"restoring, in the style-changing message", WM_STYLECHANGING, "256", WS_EX_LAYERED, 200}),
    CaseName());

// Wine's own Notepad, a program nobody here wrote.
class NotepadTest : public testing::Test {
protected:
    void SetUp() override
    {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        // CreateProcessA takes a non-const command line, so this is an array and not a string
        // literal.
        char line[] = "notepad.exe";
        ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &notepad_));
        // CreateProcessA returns before the new program has a window, so the lookup is repeated
        // until it succeeds, and the condition itself stores the handle.
        ASSERT_TRUE(WaitUntil([&] { return (window_ = FindWindowA("Notepad", nullptr)) != nullptr; }));
    }
    // gtest calls this even when SetUp fails, so Notepad is also ended if its window never
    // appeared. Termination is asynchronous: the wait, up to 5 seconds, lets the process go before
    // the next test looks for a window, and it needs the handle still open.
    void TearDown() override
    {
        TerminateProcess(notepad_.hProcess, 0);
        WaitForSingleObject(notepad_.hProcess, 5000);
        CloseHandle(notepad_.hProcess);
        CloseHandle(notepad_.hThread);
    }

    int Opacity() const { return OpacityOf(window_); }
    bool Layered() const { return (GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

    PROCESS_INFORMATION notepad_{};
    HWND window_ = nullptr;
};

TEST_F(NotepadTest, TitleThenClassThenRestore)
{
    ExpectEndedSilently(RunArgs("128 Untitled - Notepad"));
    EXPECT_TRUE(Layered());
    EXPECT_EQ(Opacity(), 128);
    // "Notepad" is not the whole title, so this run finds the window by its class; 300 wraps to
    // 44.
    ExpectEndedSilently(RunArgs("300 Notepad"));
    EXPECT_EQ(Opacity(), 44);
    ExpectEndedSilently(RunArgs("256 Notepad"));
    EXPECT_FALSE(Layered());
}

} // namespace
