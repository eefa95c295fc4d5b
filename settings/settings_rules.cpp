/*
 * Works on text handed in as arguments and keeps nothing between calls. A section's lines go
 * through SectionEntries, which trims and splits each one, then through FirstOfEachKey, which
 * drops repeats. An opacity goes to ReadOpacityRule, which passes text without a closing "%" on to
 * ReadNumberRule.
 */
#include "settings_rules.h"

#include "looks/alpha.h"

#include <set>

#include "text/sysutils.h"
#include "text/text_case.h"
#include "text/unicode.h"

std::string SettingsPath(std::string_view currentDirectory)
{
    return std::string(currentDirectory) + kSettingsFileName;
}

std::string FolderOf(std::string_view filePath)
{
    const std::size_t cut = filePath.find_last_of("\\/");
    // A name without a separator gives an empty folder, and so does a file straight under a root
    // without a drive, as "\a.ini".
    std::string_view folder = filePath.substr(0, cut == std::string_view::npos ? 0 : cut);
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.remove_suffix(1);
    std::string named(folder);
    if (named.size() == 2 && named[1] == ':') named += '\\';
    return named;
}

std::int32_t ReadNumberRule(std::string_view text, std::int32_t fallback)
{
    // A bare "0x" fails the size test and takes the plain conversion; "0x1F" goes on as "$1F".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return StrToIntDef("$" + std::string(text.substr(2)), fallback);
    return StrToIntDef(text, fallback);
}

std::int32_t ReadOpacityRule(std::string_view text, std::int32_t fallback)
{
    if (text.empty() || text.back() != '%') return ReadNumberRule(text, fallback);
    const std::string_view number = TrimBlanks(text.substr(0, text.size() - 1));
    // Three digits at most keep the sum below from overflowing. A sign, a point or a lone "%"
    // gives the fallback, while "060%" still reads as 60.
    if (number.empty() || number.size() > 3 || number.find_first_not_of("0123456789") != std::string_view::npos) return fallback;
    int percent = 0;
    for (const char digit : number) percent = percent * 10 + (digit - '0');
    return percent <= 100 ? AlphaOfPercent(percent) : fallback;
}

std::vector<std::string> NamesThatFit(std::vector<std::string> names, std::size_t bufferSize)
{
    std::size_t used = 1; // the final zero byte
    std::size_t fitting = 0;
    for (; fitting < names.size(); ++fitting) {
        // With a buffer of 8, "ab" and "cd" bring the count to 4 and 7; a third name "e" makes 9
        // and ends the list.
        used += Utf16Length(names[fitting]) + 1;
        if (used > bufferSize) break;
    }
    names.resize(fitting);
    return names;
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The keys seen so far are kept folded, so that a section of many keys
// costs a look-up per key, not a comparison with every earlier one.
std::vector<SectionEntry> FirstOfEachKey(std::vector<SectionEntry> entries)
{
    std::vector<SectionEntry> first;
    std::set<std::string> seen;
    // The folded key is a string of its own, so moving the entry afterwards leaves the set intact.
    for (SectionEntry& entry : entries)
        if (seen.insert(AsciiLowerCase(entry.key)).second) first.push_back(std::move(entry));
    return first;
}

std::vector<SectionEntry> SectionEntries(const std::vector<std::string>& lines)
{
    std::vector<SectionEntry> entries;
    for (const std::string& line : lines) {
        const std::string_view text = TrimBlanks(line);
        if (text.empty() || text.front() == ';') continue;
        const std::size_t equals = text.find('=');
        SectionEntry entry;
        // Without "=" the npos length takes the whole line as the key. Only the first "=" splits:
        // "a=b=c" gives "a" and "b=c".
        entry.key = std::string(TrimBlanks(text.substr(0, equals)));
        entry.hasEquals = equals != std::string_view::npos;
        if (entry.hasEquals) entry.value = std::string(TrimBlanks(text.substr(equals + 1)));
        entries.push_back(std::move(entry));
    }
    return FirstOfEachKey(std::move(entries));
}

