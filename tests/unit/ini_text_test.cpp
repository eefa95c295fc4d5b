/*
 * Checks how a settings file is read, from its bytes to a single value. The bytes are first
 * decoded to UTF-8 by their mark or, without one, by what they contain. The document then answers
 * with section names, the keys or entries of a section, or one value cut to a given room. Its
 * rules are those of the Windows profile reader, so many cases pin down odd input: repeated names,
 * missing equals signs, stray brackets and NUL characters.
 */
#include "settings/ini_text.h"
#include "settings/text_encoding.h"
#include "tests/common/case_name.h"
#include "tests/common/section_lines.h"
#include "text/unicode.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// One file and what the reader answers for its section "s".
struct IniCase {
    // Names the case in the test output; the three lists below are the section names, then the key
    // names and the entries of "s".
    std::string what;
    std::string text;
    Texts sections;
    Texts keys;
    Texts lines;
};

std::ostream& operator<<(std::ostream& out, const IniCase& c) { return out << c.what; }

class IniDocumentTest : public testing::TestWithParam<IniCase> {};

// The same text is asked three ways because the answers differ: a line without an equals sign is
// an entry but no key name, and an entry with an empty key ends the key names but not the entries.
TEST_P(IniDocumentTest, AnswersAsTheProfileReader)
{
    const IniDocument document(GetParam().text);
    EXPECT_EQ(document.SectionNames(), GetParam().sections);
    EXPECT_EQ(document.KeyNames("s"), GetParam().keys);
    EXPECT_EQ(SectionLinesOf(document.Entries("s")), GetParam().lines);
}

// Blanks are trimmed around names and values, and a section runs to the last bracket of its line,
// so "[s]x]" is named "s]x". Only the first of two sections with the same name is read. Texts with
// a NUL inside are given with their length, since a plain literal would end at the NUL; of "a",
// NUL, "b=1" the key is "a" and its value still 1.
INSTANTIATE_TEST_SUITE_P(Table, IniDocumentTest, testing::Values(
    IniCase{"plain", "[s]\r\na=1\r\nb=2\r\n", {"s"}, {"a", "b"}, {"a=1", "b=2"}},
    IniCase{"LF CR and CRLF", "[s]\na=1\rb=2\r\nc=3", {"s"}, {"a", "b", "c"}, {"a=1", "b=2", "c=3"}},
    IniCase{"blanks trimmed", " [ s ] \n  a  =  1  \n\tb\t=\t2\t", {"s"}, {"a", "b"}, {"a=1", "b=2"}},
    IniCase{"comments", "[s]\n;a=1\n  ;b=2\nc;=3", {"s"}, {"c;"}, {"c;=3"}},
    IniCase{"no equals", "[s]\nword\na=1", {"s"}, {"a"}, {"word", "a=1"}},
    IniCase{"empty key ends the key list", "[s]\na=1\n=2\nb=3", {"s"}, {"a"}, {"a=1", "=2", "b=3"}},
    IniCase{"keys before any section", "a=1\n[s]\nb=2", {"s"}, {"b"}, {"b=2"}},
    IniCase{"the first of two sections", "[S]\na=1\n[s]\nb=2", {"S", "s"}, {"a"}, {"a=1"}},
    IniCase{"last bracket closes", "[s]x]\na=1\n[s]\nb=2", {"s]x", "s"}, {"b"}, {"b=2"}},
    IniCase{"open bracket is a key", "[s]\n[open\na=1", {"s"}, {"a"}, {"[open", "a=1"}},
    IniCase{"empty section name", "[]\na=1\n[s]\nb=2", {"s"}, {"b"}, {"b=2"}},
    IniCase{"quotes stay in the lines", "[s]\na=\"1\"", {"s"}, {"a"}, {"a=\"1\""}},
    IniCase{"NUL ends a name", std::string("[s]\na\0b=1\nc=2", 13), {"s"}, {"a", "c"}, {"a=1", "c=2"}},
    IniCase{"NUL ends a value", std::string("[s]\na=1\0" "2\n", 10), {"s"}, {"a"}, {"a=1"}},
    IniCase{"a run of nameless keys keeps its first", "[s]\n=1\n=2\na=3", {"s"}, {}, {"=1", "a=3"}},
    IniCase{"sections in any case of ASCII letters only", "[S]\na=1\n[Ж]\n[ж]\nb=2", {"S", "Ж", "ж"}, {"a"}, {"a=1"}},
    IniCase{"Unicode names", "[Правила]\n[s]\nПривет мир=120\nChat \U0001F600 (3)=90",
            {"Правила", "s"}, {"Привет мир", "Chat \U0001F600 (3)"}, {"Привет мир=120", "Chat \U0001F600 (3)=90"}},
    IniCase{"a no-break space is no blank", "[s]\n\u00A0a=\u00A01", {"s"}, {"\u00A0a"}, {"\u00A0a=\u00A01"}},
    IniCase{"empty file", "", {}, {}, {}}),
    CaseName());

// One lookup; no value means that the section, the key or its equals sign is missing, while an
// empty string means that the key is there with nothing after the sign.
struct ValueCase {
    std::string text;
    std::string section, key;
    std::optional<std::string> value;
};

std::ostream& operator<<(std::ostream& out, const ValueCase& c) { return out << c.key << " in " << c.text; }

class IniValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(IniValueTest, ReadsTheFirstValueOfTheKeyInAnyCase)
{
    EXPECT_EQ(IniDocument(GetParam().text).Value(GetParam().section, GetParam().key, 2048), GetParam().value);
}

// One pair of equal quotes is taken off, and blanks inside it stay; a lone or unmatched quote is
// part of the value. Only ASCII letters match in any case: "CAFé AU LAIT" finds "Café au lait",
// but "Привет МИР" does not find "Привет мир".
INSTANTIATE_TEST_SUITE_P(Table, IniValueTest, testing::Values(
    ValueCase{"[s]\na=1", "s", "a", "1"},
    ValueCase{"[s]\na=1", "S", " A ", "1"},
    ValueCase{"[s]\na=1\na=2", "s", "a", "1"},
    ValueCase{"[s]\na\na=2", "s", "a", std::nullopt}, // the first key has no value
    ValueCase{"[s]\na=", "s", "a", ""},
    ValueCase{"[s]\na=\"1 \"", "s", "a", "1 "},
    ValueCase{"[s]\na='1'", "s", "a", "1"},
    ValueCase{"[s]\na=\"1'", "s", "a", "\"1'"},
    ValueCase{"[s]\na=\"", "s", "a", "\""},
    ValueCase{"[s]\na=\"\"", "s", "a", ""},
    ValueCase{"[s]\na=1", "t", "a", std::nullopt},
    ValueCase{"[s]\na=1", "s", "", std::nullopt},
    ValueCase{"[Windows]\nПривет мир=120", "windows", "Привет МИР", std::nullopt},
    ValueCase{"[Windows]\nПривет мир=120", "windows", "Привет мир", "120"},
    ValueCase{"[Windows]\nCafé au lait=131", "Windows", "CAFé AU LAIT", "131"}),
    CaseName());

// A value is cut to the reader's room, in UTF-16 units.
TEST(IniDocument, ValuesAreCutToTheRoom)
{
    // The room includes the closing NUL, so 2048 leaves 2047 characters. A room of 4 leaves three
    // units: one emoji takes two, and the second does not fit whole.
    const std::string text = "[s]\na=" + std::string(3000, 'x') + "\nb=\U0001F600\U0001F600";
    EXPECT_EQ(IniDocument(text).Value("s", "a", 2048), std::string(2047, 'x'));
    EXPECT_EQ(IniDocument(text).Value("s", "b", 4), "\U0001F600"); // never half of a pair
}

// The bytes of a file, with the text and the encoding they should decode to.
struct EncodingCase {
    std::string what;
    std::string bytes;
    std::string text;
    TextEncoding encoding;
};

std::ostream& operator<<(std::ostream& out, const EncodingCase& c) { return out << c.what; }

class EncodingTest : public testing::TestWithParam<EncodingCase> {};

// The ANSI code page here is Latin-1, as cp1252 is for these bytes.
std::string Latin1(std::string_view bytes)
{
    // Where char is signed, 0xE9 widens to 0xFFE9; the mask brings each unit back to the value of
    // its byte.
    std::u16string units(bytes.begin(), bytes.end());
    for (char16_t& unit : units) unit &= 0xFF;
    return Utf8FromUtf16(units);
}

// The decoder gets the ANSI conversion as a function, so the result does not depend on the code
// page of the machine.
TEST_P(EncodingTest, DecodesByTheMarkOrTheBytes)
{
    const DecodedText decoded = DecodeSettingsBytes(GetParam().bytes, Latin1);
    EXPECT_EQ(decoded.text, GetParam().text);
    EXPECT_EQ(decoded.encoding, GetParam().encoding);
}

// A mark decides first. Without one, plain ASCII counts as ANSI, valid UTF-8 beyond ASCII as
// UTF-8, and the rest goes through the ANSI conversion. After a mark there is no falling back: a
// bad byte, half a unit or a lone surrogate becomes U+FFFD, and the text around it is kept.
INSTANTIATE_TEST_SUITE_P(Table, EncodingTest, testing::Values(
    EncodingCase{"ASCII", "[s]\r\na=1", "[s]\r\na=1", TextEncoding::Ansi},
    EncodingCase{"UTF-8 with a mark", "\xEF\xBB\xBF[s]\na=\xC3\xA9", "[s]\na=é", TextEncoding::Utf8WithMark},
    EncodingCase{"UTF-8 without a mark", "[s]\na=\xC3\xA9", "[s]\na=é", TextEncoding::Utf8},
    EncodingCase{"cp1252", "[s]\na=Caf\xE9", "[s]\na=Café", TextEncoding::Ansi},
    EncodingCase{"UTF-16LE", std::string("\xFF\xFE[\0s\0]\0\x16\x04", 10), "[s]Ж", TextEncoding::Utf16Le},
    EncodingCase{"UTF-16BE", std::string("\xFE\xFF\0[\0s\0]\x04\x16", 10), "[s]Ж", TextEncoding::Utf16Be},
    EncodingCase{"UTF-16 of odd length", std::string("\xFF\xFE" "a\0b", 5), "a\uFFFD", TextEncoding::Utf16Le},
    EncodingCase{"a lone surrogate", std::string("\xFF\xFE" "a\0\x3D\xD8", 6), "a\uFFFD", TextEncoding::Utf16Le},
    EncodingCase{"a bad byte after the UTF-8 mark", "\xEF\xBB\xBF" "a\xE9z", "a\uFFFDz", TextEncoding::Utf8WithMark},
    EncodingCase{"empty", "", "", TextEncoding::Ansi}),
    CaseName());

} // namespace
