// Text beyond the ANSI code page, against real windows of another process:
// titles and classes in Cyrillic, Greek, CJK and with an emoji, reached by
// the one-shot typed in any case, by [Windows] names in monitor.ini saved in
// every encoding it may have, and by rules; a program under a folder whose
// name is outside the code page; a problems box that names such a section.
// The tests' own text is UTF-8 (tests/common/utf8.manifest).
#include "tests/common/harness.h"
#include "monitor_fixture.h"
#include "target_window.h"

#include "tests/common/case_name.h"
#include "text/unicode.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct NameCase {
    std::string title;
    std::string className;
    std::string typed;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.typed; }

class OneShotName : public testing::TestWithParam<NameCase> {};

TEST_P(OneShotName, FindsTheWindowByItsTitleOrClassInAnyCase)
{
    TargetWindow target(GetParam().title, GetParam().className);
    const OneShotResult result = RunOneShot(OpaluneCommandLine("128 " + GetParam().typed));
    EXPECT_TRUE(result.ended);
    EXPECT_TRUE(result.boxes.empty());
    EXPECT_EQ(target.Opacity(), 128);
    EXPECT_TRUE(RunOneShot(OpaluneCommandLine("256 " + GetParam().typed)).boxes.empty());
    EXPECT_FALSE(target.Layered());
}

INSTANTIATE_TEST_SUITE_P(Table, OneShotName, testing::Values(
    NameCase{"Привет мир", "OpaluneTestTarget", "Привет мир"},
    NameCase{"Привет мир", "OpaluneTestTarget", "ПРИВЕТ МИР"},
    NameCase{"Ελληνικά", "OpaluneTestTarget", "ΕΛΛΗΝΙΚΆ"},
    NameCase{"中文窗口", "OpaluneTestTarget", "中文窗口"},
    NameCase{"Chat 😀 (3)", "OpaluneTestTarget", "CHAT 😀 (3)"},
    NameCase{"", "Класс_窓", "класс_窓"},
    NameCase{"Café au lait", "OpaluneTestTarget", "\"CAFÉ AU LAIT\""}),
    CaseName());

TEST(OneShotText, ABadAlphaOutsideTheCodePageIsShownWholeInTheBox)
{
    TargetWindow target("Привет мир");
    const OneShotResult result = RunOneShot(OpaluneCommandLine("жёлтый Привет мир"));
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].text, "'жёлтый' is not a valid integer value.");
    EXPECT_TRUE(result.boxes[0].errorIcon);
}

std::string Utf16(const std::string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : Utf16FromUtf8(text)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The file as each editor saves it; cp1252 holds only the Latin name.
struct EncodingCase {
    std::string encoding;
    std::string bytes;
    bool cyrillic;
};

std::ostream& operator<<(std::ostream& out, const EncodingCase& c) { return out << c.encoding; }

const std::string kNames = "[Properties]\r\nUpdateTime=200\r\n[Windows]\r\nCafé au lait=131\r\nКласс_窓=77\r\n";

class MonitorEncoding : public Monitor, public testing::WithParamInterface<EncodingCase> {};

TEST_P(MonitorEncoding, ReadsTheNamesOfTheFileInItsEncoding)
{
    TargetWindow latin("Café au lait");
    TargetWindow cyrillic("", "Класс_窓");
    Settings(GetParam().bytes);
    Start();
    EXPECT_TRUE(WaitUntil([&] { return latin.Opacity() == 131; }, 5000)) << latin.Opacity();
    if (GetParam().cyrillic) {
        EXPECT_TRUE(WaitUntil([&] { return cyrillic.Opacity() == 77; }, 5000));
    }
    CloseAndExpectExitZero();
}

INSTANTIATE_TEST_SUITE_P(Table, MonitorEncoding, testing::Values(
    EncodingCase{"UTF-8 without a mark", kNames, true},
    EncodingCase{"UTF-8 with a mark", "\xEF\xBB\xBF" + kNames, true},
    EncodingCase{"UTF-16LE", Utf16(kNames, false), true},
    EncodingCase{"UTF-16BE", Utf16(kNames, true), true},
    EncodingCase{"cp1252", "[Properties]\r\nUpdateTime=200\r\n[Windows]\r\nCaf\xE9 au lait=131\r\n", false}),
    CaseName());

// The mark of a UTF-16 file stands before the first section, which opens
// the file: the whole file, its first line too, is read.
TEST_F(Monitor, AUtf16FileIsReadFromItsFirstLine)
{
    TargetWindow target("Ελληνικά");
    Settings(Utf16("[Windows]\r\nΕλληνικά=90\r\n[Properties]\r\nUpdateTime=200\r\n", false));
    Start();
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 90; }, 5000));
    CloseAndExpectExitZero();
}

class UnicodeRules : public Monitor {
protected:
    void StartWith(const std::string& rules)
    {
        Settings("[Properties]\nUpdateTime=0\n" + rules);
        Start();
    }
};

TEST_F(UnicodeRules, PatternsMatchTitlesAndClassesOfAnyScriptInAnyCase)
{
    TargetWindow chat("Chat 😀 (3)");
    TargetWindow hello("Привет мир", "Класс_窓");
    TargetWindow two("Chat 😀😀 (3)");
    StartWith("[Rule Чат]\nTitle=chat ? (3)\nAlpha=150\n"
              "[Rule Привет]\nClass=КЛАСС_*\nTitle=привет*\nAlpha=60\n");
    EXPECT_TRUE(WaitUntil([&] { return chat.Opacity() == 150 && hello.Opacity() == 60; }, 3000));
    EXPECT_FALSE(two.Layered()); // "?" is one character: the pair of an emoji, not half of it
    CloseAndExpectExitZero();
}

// The program lies in a user folder outside the code page, under a file
// name outside it too.
TEST_F(UnicodeRules, ExeMatchesAProgramWhoseFolderAndNameAreOutsideTheCodePage)
{
    const std::string folder = scratch_.File("Дмитрий");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string program = folder + "\\тест.exe";
    ASSERT_TRUE(CopyFileA((BinDirectory() + "\\window.exe").c_str(), program.c_str(), TRUE));
    const OpaluneProcess run("\"" + program + "\" \"Test program window\"", "", program);
    ASSERT_TRUE(run.Started());
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (window = FindWindowA("OpaluneTestProgram", "Test program window")) != nullptr; }));
    StartWith("[Rule Тест]\nExe=ТЕСТ.exe\nAlpha=99\n");
    BYTE alpha = 0;
    DWORD flags = 0;
    EXPECT_TRUE(WaitUntil([&] { return GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && alpha == 99; }, 3000));
    CloseAndExpectExitZero();
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.WaitForExit(5000));
}

TEST_F(UnicodeRules, TheProblemsBoxNamesASectionOutsideTheCodePage)
{
    StartWith("[Rule Чат 😀]\nTitel=x\n");
    const auto box = process_->WaitForMessageBox(5000);
    ASSERT_TRUE(box);
    EXPECT_NE(box->text.find("[Rule Чат 😀] Titel: is not a key of a rule"), std::string::npos) << box->text;
    CloseAndExpectExitZero();
}

} // namespace
