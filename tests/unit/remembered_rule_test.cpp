#include "rules/remembered_rule.h"
#include "rules/rule_set.h"
#include "settings/ini_text.h"
#include "settings/text_encoding.h"
#include "tests/common/case_name.h"
#include "tests/common/latin1.h"
#include "text/text_case.h"
#include "text/unicode.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The mark as files on disk have it: a change of its words is a change of the format.
const std::string kMark = "; Written by the Remember key, which changes or removes it";


// The file a user wrote: comments, blank lines, case of their own, a rule
// of theirs that a remembered rule must not shadow or touch.
const std::vector<std::string> kUserLines{
    "; my settings",  "[Properties]", "UpdateTime=500", "",
    "[windows]",      "Some Title=200", "; the rules below are mine",
    "[Rule Mine]",    "Title=*",       "Alpha=220",
    "",               "[Hotkeys]",     "LessOpaque=Ctrl+Alt+Down",
    "Remember=Ctrl+Alt+S"};

// Gives the bytes the text would have on disk, with the byte order mark where the encoding calls
// for one.
std::string Encoded(const std::string& utf8, TextEncoding encoding)
{
    std::string bytes;
    // Works on UTF-16 units and not on characters. U+1F600 in the last file row is the two units
    // D83D DE00, which big-endian order writes as D8 3D DE 00.
    auto units = [&](bool bigEndian) {
        for (const char16_t unit : Utf16FromUtf8(utf8)) {
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
    };
    switch (encoding) {
    // The result is dereferenced untested, so text for this encoding must fit Latin-1. The rows
    // that use it hold ASCII and é.
    case TextEncoding::Ansi: return *Latin1FromUtf8(utf8);
    case TextEncoding::Utf8: return utf8;
    case TextEncoding::Utf8WithMark: return "\xEF\xBB\xBF" + utf8;
    case TextEncoding::Utf16Le: bytes = "\xFF\xFE"; units(false); return bytes;
    case TextEncoding::Utf16Be: bytes = "\xFE\xFF"; units(true); return bytes;
    }
    return bytes;
}

// With Latin-1 fixed as the code page, the results do not depend on the one the machine is set to.
SettingsText Text(std::string bytes) { return SettingsText(std::move(bytes), Latin1CodePage()); }

// The text of a settings file, decoded.
std::string Decoded(const std::string& bytes) { return DecodeSettingsBytes(bytes, Latin1ToUtf8).text; }

// The bytes of a file outside the section with this header: everything
// before its header, and everything after its last line of keys.
std::string Outside(const std::string& bytes, const std::string& header)
{
    const SettingsText text = Text(bytes);
    const auto& lines = text.Lines();
    std::size_t first = 0;
    while (first < lines.size() && lines[first].text != header) ++first;
    // Without such a section the whole file is outside it.
    if (first == lines.size()) return bytes;
    // The mark is a comment without an equals sign and would end the loop below at once, so the
    // scan for keys starts after it.
    std::size_t last = first + 2; // past the mark
    while (last < lines.size() && !lines[last].section && lines[last].text.find('=') != std::string::npos) ++last;
    // and the blank line that parts a new rule from the section after it
    if (last + 1 < lines.size() && lines[last].text.empty() && lines[last + 1].section) ++last;
    // Both offsets count bytes of the file, and the end of a line lies past its line end. The cut
    // therefore takes whole lines, in UTF-16 too.
    return bytes.substr(0, lines[first].begin) + bytes.substr(lines[last - 1].end);
}

const Rule* RuleFor(const std::string& bytes, const std::string& exe, const std::string& windowClass)
{
    // Static, so that the rule returned outlives the call. The next call puts other rules in its
    // place, so a result must be read before RuleFor is called again.
    static RuleSet rules;
    rules = RuleSet(RuleSectionsOf(IniDocument(Decoded(bytes))));
    // Any edited file looked up here must also read without a single problem.
    EXPECT_TRUE(rules.Problems().empty());
    return rules.FirstMatch({FoldCase(exe), FoldCase(windowClass), FoldCase("any title")});
}

struct FileCase {
    const char* name;
    TextEncoding encoding;
    std::string lineEnd;
    bool finalLineEnd;
    std::string extra = ""; // a line of text outside ASCII, in the user's own section
};

std::ostream& operator<<(std::ostream& out, const FileCase& c) { return out << c.name; }

std::string UserFile(const FileCase& c)
{
    std::vector<std::string> lines = kUserLines;
    // Index 6 is the place right after "Some Title=200", so the extra line becomes one more key of
    // [windows].
    if (!c.extra.empty()) lines.insert(lines.begin() + 6, c.extra);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += lines[i] + (i + 1 < lines.size() || c.finalLineEnd ? c.lineEnd : "");
    return Encoded(text, c.encoding);
}

class RememberInFile : public testing::TestWithParam<FileCase> {};

// One file goes through a new rule, a changed one, the same look again and forgetting. Each call
// works on the latest bytes, and the last must give back the first file byte for byte, which fails
// if any edit leaves something behind.
TEST_P(RememberInFile, WritesOnlyItsSectionAndForgettingGivesTheFileBack)
{
    const std::string original = UserFile(GetParam());
    // The fields are alpha, click-through and always on top. An empty one writes no key, and the
    // rule read back has no value for it either.
    const RuleLook look{120, true, std::nullopt};
    const RememberEdit remembered = RememberWindow(Text(original), "notepad.exe", "Notepad", look);
    ASSERT_EQ(remembered.outcome, RememberOutcome::Remembered);
    ASSERT_TRUE(remembered.edited);
    EXPECT_FALSE(remembered.edited->nowUtf8);
    const std::string& once = remembered.edited->bytes;
    // With the new section and the blank line after it cut out, the rest must equal the user's
    // file down to its line ends.
    EXPECT_EQ(Outside(once, "[Rule notepad.exe]"), original);
    EXPECT_NE(Decoded(once).find(std::string("Alpha=120") + GetParam().lineEnd + "ClickThrough=yes" + GetParam().lineEnd +
                        GetParam().lineEnd + "["),
              std::string::npos)
        << "no blank line before the section after the new rule";
    // Detected afresh from the bytes, so a lost mark or text added in another encoding would show
    // here.
    EXPECT_EQ(DecodeSettingsBytes(once, Latin1CodePage().toUtf8).encoding,
              DecodeSettingsBytes(original, Latin1CodePage().toUtf8).encoding);
    const Rule* rule = RuleFor(once, "notepad.exe", "Notepad");
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->section, "Rule notepad.exe"); // before the user's rule that matches every window
    EXPECT_EQ(rule->alpha, 120);
    EXPECT_EQ(rule->clickThrough, std::optional(true));
    EXPECT_EQ(rule->alwaysOnTop, std::nullopt);
    // The new rule is bound to its exe and class, so another program's window still falls to the
    // user's rule for all titles.
    EXPECT_EQ(RuleFor(once, "other.exe", "Other")->section, "Rule Mine");

    // Again, with another look: in place.
    const RememberEdit again = RememberWindow(Text(once), "notepad.exe", "Notepad", RuleLook{60, false, true});
    ASSERT_TRUE(again.edited);
    EXPECT_EQ(Outside(again.edited->bytes, "[Rule notepad.exe]"), original);
    EXPECT_EQ(RuleFor(again.edited->bytes, "notepad.exe", "Notepad")->alpha, 60);
    EXPECT_EQ(RuleFor(again.edited->bytes, "notepad.exe", "Notepad")->alwaysOnTop, std::optional(true));

    // The same look once more: nothing to write.
    const RememberEdit same = RememberWindow(Text(again.edited->bytes), "notepad.exe", "Notepad", RuleLook{60, false, true});
    EXPECT_EQ(same.outcome, RememberOutcome::Remembered);
    // The outcome alone does not say whether the file changes: a caller must look for the edit
    // before it writes.
    EXPECT_FALSE(same.edited);

    // Starts from the second edit, since the third call gave no bytes.
    const RememberEdit forgotten = RememberWindow(Text(again.edited->bytes), "notepad.exe", "Notepad", std::nullopt);
    ASSERT_EQ(forgotten.outcome, RememberOutcome::Forgotten);
    ASSERT_TRUE(forgotten.edited);
    EXPECT_EQ(forgotten.edited->bytes, original);
}

// The rows vary the encoding, the line end and whether the last line has one. The extra lines
// cover é as a single code page byte, Cyrillic in UTF-8, and characters of one and of two UTF-16
// units.
INSTANTIATE_TEST_SUITE_P(Table, RememberInFile, testing::Values(
    FileCase{"ASCII, CRLF", TextEncoding::Ansi, "\r\n", true},
    FileCase{"ASCII, LF, no final line end", TextEncoding::Ansi, "\n", false},
    FileCase{"ASCII, CR", TextEncoding::Ansi, "\r", true},
    FileCase{"code page, CRLF", TextEncoding::Ansi, "\r\n", true, "Caf\xC3\xA9=100"},
    FileCase{"UTF-8, LF", TextEncoding::Utf8, "\n", true, "\xD0\x9E\xD0\xBA\xD0\xBD\xD0\xBE=100"},
    FileCase{"UTF-8 with a mark, CRLF, no final line end", TextEncoding::Utf8WithMark, "\r\n", false},
    FileCase{"UTF-16LE, CRLF", TextEncoding::Utf16Le, "\r\n", true, "\xE7\xAA\x93=100"},
    FileCase{"UTF-16BE, LF, no final line end", TextEncoding::Utf16Be, "\n", false, "\xF0\x9F\x98\x80=1"}),
    CaseName());

TEST(RememberedRule, LinesEndAsTheFileEndsThemAndMixedEndsStay)
{
    const std::string original = "[Windows]\r\nA=1\nB=2\rC=3";
    const RememberEdit edit = RememberWindow(Text(original), "tool.exe", "ToolClass", RuleLook{100, {}, {}});
    ASSERT_TRUE(edit.edited);
    // The file holds one CRLF, one LF and one CR, and all three stay, while the added lines use
    // CRLF. "C=3" had no line end, so one is put in before the new header, and "Alpha=100" ends
    // the file without one as "C=3" did.
    EXPECT_EQ(edit.edited->bytes, original + "\r\n[Rule tool.exe]\r\n" + kMark +
                                      "\r\nExe=tool.exe\r\nClass=ToolClass\r\nAlpha=100");
    const RememberEdit forgotten = RememberWindow(Text(edit.edited->bytes), "tool.exe", "ToolClass", std::nullopt);
    ASSERT_TRUE(forgotten.edited);
    // The line end put in after "C=3" must go as well, or the file would come back two bytes
    // longer.
    EXPECT_EQ(forgotten.edited->bytes, original);
}

TEST(RememberedRule, AFileTheCodePageCannotHoldTheNameInBecomesUtf8WithAMark)
{
    // The byte E9 followed by an equals sign is not valid UTF-8, so this file can be read just by
    // its code page.
    const std::string original = "[Windows]\r\nCaf\xE9=100\r\n"; // Latin-1
    const std::string cyrillic = "\xD0\x9E\xD0\xBA\xD0\xBD\xD0\xBE"; // "Окно"
    const RememberEdit edit = RememberWindow(Text(original), "tool.exe", cyrillic, RuleLook{100, {}, {}});
    ASSERT_TRUE(edit.edited);
    EXPECT_TRUE(edit.edited->nowUtf8);
    EXPECT_EQ(edit.edited->bytes.substr(0, 3), "\xEF\xBB\xBF");
    // The user's é must be recoded along with the new rule, from E9 to C3 A9. Position 0 also
    // shows that the mark is not taken for text.
    EXPECT_EQ(Decoded(edit.edited->bytes).find("[Windows]\r\nCaf\xC3\xA9=100\r\n"), 0u);
    EXPECT_EQ(RuleFor(edit.edited->bytes, "tool.exe", cyrillic)->alpha, 100);
    // A ? is what conversions to a code page commonly put for a character it lacks, so one here
    // would mean a damaged name.
    EXPECT_EQ(edit.edited->bytes.find('?'), std::string::npos);
}

// "\xD0\xBA" is "Ðº" in the code page and "к" in UTF-8: written in the code
// page into a file of ASCII, it would read back as the other name.
TEST(RememberedRule, CodePageBytesThatReadAsUtf8MakeTheFileUtf8)
{
    const std::string name = "\xC3\x90\xC2\xBA"; // "Ðº"
    const RememberEdit edit = RememberWindow(Text("[Windows]\r\nA=1\r\n"), "tool.exe", name, RuleLook{100, {}, {}});
    ASSERT_TRUE(edit.edited);
    EXPECT_TRUE(edit.edited->nowUtf8);
    // Looked up by the name as it was given, which is found just if the two characters survive
    // writing and reading.
    EXPECT_EQ(RuleFor(edit.edited->bytes, "tool.exe", name)->alpha, 100);
}

// Forgetting takes the lines the section holds after its keys too, which
// would fall to the section before it; blank and comment lines stay.
TEST(RememberedRule, AForgottenRuleTakesItsOwnLinesButLeavesCommentsAfterIt)
{
    const std::string before = "[Rule Mine]\nTitle=*\n";
    const std::string after = "\n; about the next section\n[Windows]\nA=1\n";
    const std::string file = before + "[Rule tool.exe]\n" + kMark +
                             "\nExe=tool.exe\nClass=C\nAlpha=9\nstray line\n" + after;
    // The section has the mark and the right exe and class, which together let it be removed. The
    // alpha plays no part in finding it.
    const RememberEdit edit = RememberWindow(Text(file), "tool.exe", "C", std::nullopt);
    ASSERT_TRUE(edit.edited);
    EXPECT_EQ(edit.edited->bytes, before + after);
}

TEST(RememberedRule, ARuleTheUserWroteIsNeverChangedOrRemoved)
{
    const std::string original = "[Rule notepad.exe]\nExe=notepad.exe\nClass=Notepad\nAlpha=50\n";
    // The exe and class fit, but the section has no mark, so there is nothing to forget and it
    // stays.
    EXPECT_EQ(RememberWindow(Text(original), "notepad.exe", "Notepad", std::nullopt).outcome, RememberOutcome::AsFound);
    const RememberEdit edit = RememberWindow(Text(original), "notepad.exe", "Notepad", RuleLook{100, {}, {}});
    ASSERT_TRUE(edit.edited);
    // The user's section still ends the file unchanged, so the new rule stands before it and is
    // the first to match.
    EXPECT_EQ(edit.edited->bytes.substr(edit.edited->bytes.size() - original.size()), original);
    const Rule* rule = RuleFor(edit.edited->bytes, "notepad.exe", "Notepad");
    EXPECT_EQ(rule->section, "Rule notepad.exe (2)"); // the user's name is taken
    EXPECT_EQ(rule->alpha, 100);
}

TEST(RememberedRule, EachClassOfAProgramHasItsOwnAndAMarkedRuleWithATitleIsTheUsers)
{
    // The mark alone does not make a rule one to edit. With a Title key it covers just some
    // windows of the class, so it counts as the user's and a new section is written before it.
    std::string file = std::string("[Rule viewer.exe]\n") + kMark + "\nExe=viewer.exe\nClass=Main\nTitle=*x*\nAlpha=10\n";
    const RememberEdit first = RememberWindow(Text(file), "viewer.exe", "Main", RuleLook{100, {}, {}});
    ASSERT_TRUE(first.edited);
    EXPECT_TRUE(first.edited->bytes.ends_with(file));
    const RememberEdit second = RememberWindow(Text(first.edited->bytes), "viewer.exe", "Dialog", RuleLook{90, {}, {}});
    ASSERT_TRUE(second.edited);
    EXPECT_EQ(RuleFor(second.edited->bytes, "viewer.exe", "Main")->alpha, 100);
    EXPECT_EQ(RuleFor(second.edited->bytes, "viewer.exe", "Dialog")->alpha, 90);
    // The user's rule holds the plain name and the rule for Main the one with (2), so the next
    // free number is 3.
    EXPECT_EQ(RuleFor(second.edited->bytes, "viewer.exe", "Dialog")->section, "Rule viewer.exe (3)");
}

// A file Remember makes (there was none, or it was empty) says what it is.
TEST(RememberedRule, AnEmptyFileGetsTheCommentsThenTheRule)
{
    const RememberEdit edit = RememberWindow(Text(""), "a.exe", "B", RuleLook{kRestoreAlpha, true, true});
    ASSERT_TRUE(edit.edited);
    std::string comments;
    for (const char* line : kNewFileComments) comments += std::string(line) + "\r\n";
    EXPECT_EQ(edit.edited->bytes, comments + "[Rule a.exe]\r\n" + kMark +
                                      "\r\nExe=a.exe\r\nClass=B\r\nAlpha=256\r\nClickThrough=yes\r\nAlwaysOnTop=yes\r\n");
    // Read back, the comments are no setting, and forgetting leaves them.
    const RememberEdit forgotten = RememberWindow(Text(edit.edited->bytes), "a.exe", "B", std::nullopt);
    ASSERT_TRUE(forgotten.edited);
    EXPECT_EQ(forgotten.edited->bytes, comments);
    EXPECT_EQ(RememberWindow(Text(""), "a.exe", "B", std::nullopt).outcome, RememberOutcome::AsFound);
}

TEST(RememberedRule, NamesTheReaderCannotGiveBackAreNotWritten)
{
    // A line break would cut the value in two, and blanks at the ends or quotes around it are lost
    // when a value is read. The rule would then name another class than the window has.
    for (const char* name : {"", " lead", "trail ", "\"quoted\"", "two\nlines"})
        EXPECT_EQ(RememberWindow(Text(""), "a.exe", name, RuleLook{}).outcome, RememberOutcome::CannotName) << name;
}

// A name with * or ? would be read as a pattern and hold other windows too.
TEST(RememberedRule, NamesThatReadAsPatternsAreNotWritten)
{
    // The first pair is written with its type because the list takes its element type from it; the
    // braces after it have none of their own.
    for (const auto& [exe, windowClass] : {std::pair{"a.exe", "Star*Cls"}, {"a.exe", "Q?"}, {"what?.exe", "Cls"}}) {
        const RememberEdit edit = RememberWindow(Text(""), exe, windowClass, RuleLook{100, std::nullopt, std::nullopt});
        EXPECT_EQ(edit.outcome, RememberOutcome::PatternName) << exe << " " << windowClass;
        // A refused name must not leave a half-written rule, so there are no bytes at all.
        EXPECT_FALSE(edit.edited);
    }
}

} // namespace

namespace {

struct LookCase {
    const char* name;
    // The look before any change, against which the present look is compared.
    WindowLook found;
    WindowLook present;
    // Empty when nothing differs, so that there is no rule to write.
    std::optional<RuleLook> kept;
};

std::ostream& operator<<(std::ostream& out, const LookCase& c) { return out << c.name; }

class LookToRememberTest : public testing::TestWithParam<LookCase> {};

TEST_P(LookToRememberTest, KeepsWhatDiffersFromTheFoundLook)
{
    EXPECT_EQ(LookToRemember(GetParam().found, GetParam().present), GetParam().kept);
}

constexpr std::uint32_t kPlainStyle = 0x100;
const WindowLook kPlainLook{kPlainStyle, std::nullopt};
const WindowLook kOwnLook{kPlainStyle | kLayeredFlag, LayeredAttributes{0, 200, kAlphaAttribute}};

// A flag that did not change stays empty, while one taken away is kept as false, so that the rule
// takes it away again. The alpha is a plain number, so kRestoreAlpha stands for an opacity left as
// found. A window found at 200 and now without an alpha gets 255, since kRestoreAlpha would mean
// its 200 again.
INSTANTIATE_TEST_SUITE_P(Table, LookToRememberTest, testing::Values(
    LookCase{"as found", kPlainLook, kPlainLook, std::nullopt},
    LookCase{"its own opacity, as found", kOwnLook, kOwnLook, std::nullopt},
    LookCase{"fainter", kPlainLook, {kPlainStyle | kLayeredFlag, LayeredAttributes{0, 120, kAlphaAttribute}},
             RuleLook{120, std::nullopt, std::nullopt}},
    LookCase{"click-through at full opacity", kPlainLook,
             {kPlainStyle | kLayeredFlag | kTransparentFlag, LayeredAttributes{0, 255, kAlphaAttribute}},
             RuleLook{255, true, std::nullopt}},
    LookCase{"on top", kPlainLook, {kPlainStyle | kTopmostFlag, std::nullopt}, RuleLook{kRestoreAlpha, std::nullopt, true}},
    LookCase{"its own on top taken away", {kPlainStyle | kTopmostFlag, std::nullopt}, kPlainLook,
             RuleLook{kRestoreAlpha, std::nullopt, false}},
    LookCase{"its own opacity made normal", kOwnLook, kPlainLook, RuleLook{255, std::nullopt, std::nullopt}}),
    CaseName());

} // namespace
