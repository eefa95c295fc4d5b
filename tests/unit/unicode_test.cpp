#include "tests/common/case_name.h"
#include "text/text_case.h"
#include "text/unicode.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(Unicode, Utf8AndUtf16RoundTrip)
{
    for (const std::string text : {"", "Notepad", "Привет мир", "Ελληνικά", "Класс_窓", "Chat \U0001F600 (3)"})
        EXPECT_EQ(Utf8FromUtf16(Utf16FromUtf8(text)), text);
    EXPECT_EQ(Utf16FromUtf8("\U0001F600"), std::u16string(u"\xD83D\xDE00"));
    EXPECT_EQ(Utf16FromUtf8("Привет").size(), 6u);
}

// What cannot be decoded becomes U+FFFD, one for each bad byte or lone
// surrogate, and the rest stays.
TEST(Unicode, BadSequencesBecomeReplacementCharacters)
{
    EXPECT_EQ(Utf8FromUtf16(Utf16FromUtf8("a\xFF" "b")), "a\uFFFDb");
    EXPECT_EQ(Utf8FromUtf16(Utf16FromUtf8("\xC3")), "\uFFFD");          // cut short
    EXPECT_EQ(Utf8FromUtf16(Utf16FromUtf8("\xC0\xAF")), "\uFFFD\uFFFD"); // overlong
    EXPECT_EQ(Utf8FromUtf16(Utf16FromUtf8("\xED\xA0\x80")), "\uFFFD\uFFFD\uFFFD"); // a surrogate in UTF-8
    EXPECT_EQ(Utf8FromUtf16(u"a\xD83D"), "a\uFFFD");
    EXPECT_EQ(Utf8FromUtf16(u"\xDE00z"), "\uFFFDz");
    EXPECT_TRUE(IsValidUtf8("Café \uFFFD"));
    EXPECT_FALSE(IsValidUtf8("Caf\xE9"));
}

// A cut counts UTF-16 units and never splits a surrogate pair.
TEST(Unicode, CutsCountUtf16UnitsAndKeepPairsWhole)
{
    EXPECT_EQ(Utf16Length("Chat \U0001F600"), 7u);
    EXPECT_EQ(CutToUtf16Units("Chat \U0001F600", 7), "Chat \U0001F600");
    EXPECT_EQ(CutToUtf16Units("Chat \U0001F600", 6), "Chat ");
    EXPECT_EQ(CutToUtf16Units("Привет", 3), "При");
    EXPECT_EQ(CutToUtf16Units("abc", 10), "abc");
}

struct TextPair {
    std::string a, b;
    bool same;
};

std::ostream& operator<<(std::ostream& out, const TextPair& c) { return out << c.a << " and " << c.b; }

class SameTextTest : public testing::TestWithParam<TextPair> {};

TEST_P(SameTextTest, FoldsEachUnitAsTheWindowManagerFindsNames)
{
    EXPECT_EQ(SameText(GetParam().a, GetParam().b), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(Table, SameTextTest, testing::Values(
    TextPair{"untitled - notepad", "Untitled - Notepad", true},
    TextPair{"ПРИВЕТ МИР", "Привет мир", true},
    TextPair{"ελληνικά", "ΕΛΛΗΝΙΚΆ", true},
    TextPair{"КЛАСС_窓", "класс_窓", true},
    TextPair{"café", "CAFÉ", true},
    TextPair{"STRASSE", "straße", false},
    TextPair{"ΟΔΟΣ", "οδοσ", true},
    TextPair{"ΟΔΟΣ", "οδος", false}, // the final sigma is not folded
    TextPair{"\U00010400", "\U00010428", false}, // supplementary letters are not folded
    TextPair{"chat \U0001F600", "CHAT \U0001F600", true}),
    CaseName());

} // namespace
