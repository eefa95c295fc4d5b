// The monitor's reader of monitor.ini against the platform's own profile
// reader, on the same files: ASCII files against GetPrivateProfileStringA
// and its kin; any other text against the UTF-16 reader on the same text
// written as UTF-16LE with a byte order mark. Every answer the monitor
// takes is compared: section names, each section's key list and lines, and
// the value of every key.
#include "tests/common/desktop.h"

#include "settings/ini_file.h"
#include "tests/common/case_name.h"
#include "tests/common/section_lines.h"
#include "text/unicode.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The defaulted comparison goes member by member and in order, so the same keys in another order
// count as a difference.
struct SectionAnswers {
    Texts keys;
    Texts lines;
    Texts values; // of each key of the key list and of each probe
    bool operator==(const SectionAnswers&) const = default;
};

// each[i] holds the answers for sections[i]; every function that fills this adds one entry per
// name, in the order of the names.
struct Answers {
    Texts sections;
    std::vector<SectionAnswers> each;
    bool operator==(const Answers&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Texts& texts)
{
    // The quotes show blanks at either end of a text, and an empty list prints as "{ }".
    out << "{";
    for (const std::string& text : texts) out << " \"" << text << "\"";
    return out << " }";
}

std::ostream& operator<<(std::ostream& out, const Answers& answers)
{
    out << "sections " << answers.sections << "\n";
    for (const SectionAnswers& s : answers.each)
        out << "  keys " << s.keys << " lines " << s.lines << " values " << s.values << "\n";
    return out;
}

// Keys asked for in every section besides those of its key list.
const Texts kProbes{"a", "A", "0", "a a", "\"a\"", ";a"};

// A list of zero-ended texts, up to the first empty one.
template <class Char>
std::vector<std::basic_string<Char>> ZeroEnded(const std::vector<Char>& buffer, std::size_t copied)
{
    std::vector<std::basic_string<Char>> texts;
    // The bound keeps out what an earlier, longer answer left in the reused buffer. With "ab\0c\0"
    // and copied 5, i goes 0, 3, 5 and gives "ab" and "c"; an empty text stops the walk even when
    // more follows.
    for (std::size_t i = 0; i < copied && buffer[i];) {
        const std::basic_string<Char> text(buffer.data() + i);
        texts.push_back(text);
        i += text.size() + 1;
    }
    return texts;
}

// Counted in characters, as the profile calls expect, so the same number fits both the char and
// the wchar_t buffer.
constexpr DWORD kRoom = 1 << 20;

Answers PlatformAnswersA(const std::string& path)
{
    std::vector<char> buffer(kRoom);
    Answers answers;
    // ZeroEnded takes the buffer by reference and so reads what the call in its second argument
    // has just written; a buffer taken by value could be copied before that call.
    answers.sections = ZeroEnded(buffer, GetPrivateProfileSectionNamesA(buffer.data(), kRoom, path.c_str()));
    for (const std::string& section : answers.sections) {
        SectionAnswers each;
        each.keys = ZeroEnded(buffer, GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(), kRoom, path.c_str()));
        each.lines = ZeroEnded(buffer, GetPrivateProfileSectionA(section.c_str(), buffer.data(), kRoom, path.c_str()));
        Texts asked = each.keys;
        // Values are compared by position, so the three readers must ask in the same order: the
        // key list first, then the probes.
        asked.insert(asked.end(), kProbes.begin(), kProbes.end());
        for (const std::string& key : asked) {
            char value[2048] = {};
            const DWORD copied = GetPrivateProfileStringA(section.c_str(), key.c_str(), "<none>", value, sizeof value, path.c_str());
            each.values.push_back(std::string(value, copied));
        }
        answers.each.push_back(std::move(each));
    }
    return answers;
}

Answers PlatformAnswersW(const std::string& path)
{
    // The path arrives as UTF-8 and is widened unit by unit, which works because wchar_t is 16
    // bits on Windows.
    const std::wstring file = [&] {
        const std::u16string units = Utf16FromUtf8(path);
        return std::wstring(units.begin(), units.end());
    }();
    auto wide = [](const std::string& text) {
        const std::u16string units = Utf16FromUtf8(text);
        return std::wstring(units.begin(), units.end());
    };
    auto narrow = [](const std::wstring& text) {
        return Utf8FromUtf16(std::u16string(text.begin(), text.end()));
    };
    auto narrowAll = [&](const std::vector<std::wstring>& texts) {
        Texts out;
        for (const std::wstring& text : texts) out.push_back(narrow(text));
        return out;
    };
    std::vector<wchar_t> buffer(kRoom);
    Answers answers;
    const auto sections = ZeroEnded(buffer, GetPrivateProfileSectionNamesW(buffer.data(), kRoom, file.c_str()));
    answers.sections = narrowAll(sections);
    // Sections and keys are asked for by the wide names the platform itself returned; only the
    // stored answers become UTF-8, so a conversion cannot change the question.
    for (const std::wstring& section : sections) {
        SectionAnswers each;
        const auto keys = ZeroEnded(buffer, GetPrivateProfileStringW(section.c_str(), nullptr, L"", buffer.data(), kRoom, file.c_str()));
        each.keys = narrowAll(keys);
        each.lines = narrowAll(ZeroEnded(buffer, GetPrivateProfileSectionW(section.c_str(), buffer.data(), kRoom, file.c_str())));
        std::vector<std::wstring> asked = keys;
        for (const std::string& probe : kProbes) asked.push_back(wide(probe));
        for (const std::wstring& key : asked) {
            wchar_t value[2048] = {};
            // The size is in characters: sizeof value would give 4096 here and allow a write past
            // the end.
            const DWORD copied = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"<none>", value, 2048, file.c_str());
            each.values.push_back(narrow(std::wstring(value, copied)));
        }
        answers.each.push_back(std::move(each));
    }
    return answers;
}

Answers OurAnswers(const std::string& path)
{
    // The file is read once and every answer comes from that one document, while the platform's
    // functions are given the path on each call.
    const IniDocument document = TIniFile(path).Read();
    Answers answers;
    answers.sections = document.SectionNames();
    for (const std::string& section : answers.sections) {
        SectionAnswers each;
        each.keys = document.KeyNames(section);
        each.lines = SectionLinesOf(document.Entries(section));
        Texts asked = each.keys;
        asked.insert(asked.end(), kProbes.begin(), kProbes.end());
        for (const std::string& key : asked) each.values.push_back(document.Value(section, key, 2048).value_or("<none>"));
        answers.each.push_back(std::move(each));
    }
    return answers;
}

// The low byte of each unit goes first: Ж, U+0416, becomes 16 04. An emoji is two units and so
// four bytes.
std::string Utf16LeWithMark(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : Utf16FromUtf8(text)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Compares the readers on one text; false, with the text and both answers
// printed, when they differ.
bool SameAnswers(const ScratchDirectory& scratch, const std::string& text, int number)
{
    // Without the cast, a byte from 0x80 up is negative where char is signed and would pass as
    // ASCII. An empty text counts as ASCII.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // The number gives each text its own file, so no answer can come from an earlier text's file
    // in the same directory.
    const std::string name = "file" + std::to_string(number);
    const std::string ours = scratch.File(name + ".ini");
    WriteBytes(ours, text);
    Answers platform;
    if (ascii) {
        platform = PlatformAnswersA(ours);
    } else {
        const std::string utf16 = scratch.File(name + "-utf16.ini");
        WriteBytes(utf16, Utf16LeWithMark(text));
        platform = PlatformAnswersW(utf16);
    }
    const Answers read = OurAnswers(ours);
    if (read == platform) return true;
    std::string shown;
    // Line ends and NULs are spelled out, since they often decide the answer; a real line break
    // follows each \n to keep the text readable.
    for (const char c : text) shown += c == '\0' ? std::string("\\0") : c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n\n") : std::string(1, c);
    ADD_FAILURE() << "file:\n" << shown << "\nplatform:\n" << platform << "ours:\n" << read;
    return false;
}

struct ReaderCase {
    std::string what;
    std::string text;
};

// GoogleTest prints a parameter with this operator, so a failure names the case instead of dumping
// its bytes.
std::ostream& operator<<(std::ostream& out, const ReaderCase& c) { return out << c.what; }

class SettingsReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(SettingsReader, AnswersAsThePlatformsReader)
{
    ScratchDirectory scratch;
    // The result can be dropped because SameAnswers has already recorded the failure.
    SameAnswers(scratch, GetParam().text, 0);
}

// The NUL case needs its explicit length of 16, or the string would end at the first NUL. Its
// literal is split after \0 because "\02" would be read as a single octal escape.
INSTANTIATE_TEST_SUITE_P(Table, SettingsReader, testing::Values(
    ReaderCase{"blanks around keys values and sections", " [ Windows ] \r\n  Notepad  =  160  \r\n\tCalc\t=\t7\t\r\n"},
    ReaderCase{"quotes", "[s]\r\na=\"160\"\r\nb='7'\r\nc=\"x'\r\nd=\"\r\ne=\"\"\r\n"},
    ReaderCase{"comments and lines without equals", "[s]\n;a=1\n  ;b=2\nword\nc;=3\n"},
    ReaderCase{"an empty key ends the key list", "[s]\na=1\n=2\nb=3\n"},
    ReaderCase{"keys before any section", "a=1\n[s]\nb=2\n"},
    ReaderCase{"the first of two sections and of two keys", "[S]\na=1\na=2\n[s]\nb=2\n"},
    ReaderCase{"the last bracket closes a section", "[a]b]\nx=1\n[open\ny=2\n"},
    ReaderCase{"LF CR and CRLF", "[s]\na=1\rb=2\r\nc=3\n\rd=4"},
    ReaderCase{"a NUL ends a value", std::string("[s]\na=1\0" "2\nb\0c=3\n", 16)},
    ReaderCase{"Cyrillic Greek CJK and an emoji", "[Windows]\nПривет мир=120\nΕλληνικά=90\nКласс_窓=60\nChat 😀 (3)=200\n[Rule Чат]\nTitle=*😀*\n"},
    ReaderCase{"any case outside ASCII", "[ПРАВИЛО]\nКЛЮЧ=1\n[правило]\nключ=2\n"}),
    CaseName());

// Random files of the characters that matter to the reader's rules.
std::string RandomFile(std::mt19937& random, const std::vector<std::string>& alphabet)
{
    const std::vector<std::string> ends{"\n", "\r", "\r\n"};
    std::string text;
    // Zero lines is allowed, so the empty file is tried too. Line ends drawn from the alphabet can
    // add more lines than this count.
    const int lines = std::uniform_int_distribution<int>(0, 12)(random);
    for (int line = 0; line < lines; ++line) {
        // About one line in four is made to start with a bracket, as sections would otherwise be
        // rare.
        if (std::uniform_int_distribution<int>(0, 3)(random) == 0) text += "[";
        const int length = std::uniform_int_distribution<int>(0, 10)(random);
        for (int i = 0; i < length; ++i)
            text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        text += ends[std::uniform_int_distribution<std::size_t>(0, ends.size() - 1)(random)];
    }
    return text;
}

void CompareRandomFiles(unsigned seed, const std::vector<std::string>& alphabet, int count)
{
    ScratchDirectory scratch;
    std::mt19937 random(seed);
    int differing = 0;
    // Stops after five differing files, so that one broken rule does not print hundreds of them.
    // The index also names the files.
    for (int i = 0; i < count && differing < 5; ++i) differing += !SameAnswers(scratch, RandomFile(random, alphabet), i);
    EXPECT_EQ(differing, 0);
}

TEST(SettingsReader, RandomAsciiFilesAnswerAsThePlatformsReader)
{
    // The NUL is built by length, since a plain "\0" literal would become an empty string.
    CompareRandomFiles(20261223, {"[", "]", "=", ";", "\"", "'", " ", "\t", "\r", "\n", std::string(1, '\0'), "a", "A",
                                  "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
                       1200);
}

TEST(SettingsReader, RandomUnicodeFilesAnswerAsThePlatformsUtf16Reader)
{
    // Accented, Cyrillic and Greek letters come in both cases, sigma with two small forms, to test
    // how names are matched. A text that happens to draw only ASCII characters is compared with
    // the ASCII reader instead.
    CompareRandomFiles(1903, {"[", "]", "=", ";", "\"", " ", "\t", "\n", "a", "A", "é", "É", "Ж", "ж", "Σ", "σ", "ς", "窓",
                              "😀", "\u00A0"},
                       400);
}

} // namespace
