/*
 * Parses profile text into sections of trimmed keys and values, then answers lookups from that
 * stored form. The constructor cuts the text into lines, and AddLine appends what it keeps to the
 * section opened last, so file order survives. Lookups by name go through Find, which takes the
 * first match; a value is cut at a NUL only when it is read out.
 */
#include "ini_text.h"

#include "text/text_case.h"
#include "text/unicode.h"

#include <map>

namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsIniBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsIniBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view CutAtNul(std::string_view text) { return text.substr(0, text.find('\0')); }

} // namespace

std::optional<std::string> SectionHeaderName(std::string_view line)
{
    line = Trimmed(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    // The first character is "[", so a "]" found here is at index 1 or later and `close - 1`
    // cannot wrap; "[]" gives an empty name, not nothing.
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(CutAtNul(Trimmed(line.substr(1, close - 1))));
}

IniDocument::IniDocument(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        AddLine(text.substr(at, end - at));
        // Steps over one character, so CRLF yields an extra empty line, which AddLine drops.
        at = end + 1;
    }
}

void IniDocument::AddLine(std::string_view line)
{
    line = Trimmed(line);
    if (line.empty()) return;
    if (auto name = SectionHeaderName(line)) {
        // An unnamed section is stored too, so that its keys don't fall into the section before
        // it.
        sections_.push_back({std::move(*name), {}});
        return;
    }
    Key key;
    std::string_view name = line;
    // The first "=" splits the line: "a=b=c" is key "a" with value "b=c".
    if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
        name = Trimmed(line.substr(0, equals));
        key.value = std::string(Trimmed(line.substr(equals + 1)));
    }
    key.rawLength = name.size();
    key.name = std::string(CutAtNul(name));
    // A run of lines with no name keeps only its first, as the reader does.
    std::vector<Key>& keys = sections_.back().keys;
    // `rawLength` tells a line without a name from one whose name a NUL cut to nothing; the latter
    // is kept.
    if (key.rawLength == 0 && !keys.empty() && keys.back().name.empty()) return;
    keys.push_back(std::move(key));
}

const IniDocument::Section* IniDocument::Find(std::string_view section) const
{
    // Index 0 holds the keys before any header, so the search starts at 1.
    for (std::size_t i = 1; i < sections_.size(); ++i)
        if (!sections_[i].name.empty() && SameAsciiText(sections_[i].name, section)) return &sections_[i];
    return nullptr;
}

std::vector<std::string> IniDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (std::size_t i = 1; i < sections_.size(); ++i)
        if (!sections_[i].name.empty()) names.push_back(sections_[i].name);
    return names;
}

bool IniDocument::HasSection(std::string_view section) const { return Find(section) != nullptr; }

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    const Section* found = Find(section);
    if (!found) return names;
    for (const Key& key : found->keys) {
        if (!key.value || key.name.starts_with(';')) continue;
        // Tested after the skips above, so only a nameless line with "=" ends the list: "a=1",
        // "b", "=3", "d=4" gives just "a".
        if (key.name.empty()) break;
        names.push_back(key.name);
    }
    return names;
}

std::vector<SectionEntry> IniDocument::Entries(std::string_view section) const
{
    const Section* found = Find(section);
    return found ? EntriesOf(*found) : std::vector<SectionEntry>();
}

std::vector<std::pair<std::string, std::vector<SectionEntry>>> IniDocument::AllSections() const
{
    // A repeated name reads the first section of that name, as Entries does.
    std::map<std::string, const Section*> first;
    std::vector<std::pair<std::string, std::vector<SectionEntry>>> all;
    for (std::size_t i = 1; i < sections_.size(); ++i) {
        const Section& section = sections_[i];
        if (section.name.empty()) continue;
        // `emplace` leaves an existing entry alone, so "[A]" and a later "[a]" both list the lines
        // of "[A]".
        const Section* reads = first.emplace(AsciiUpperCase(section.name), &section).first->second;
        all.emplace_back(section.name, EntriesOf(*reads));
    }
    return all;
}

std::vector<SectionEntry> IniDocument::EntriesOf(const Section& section)
{
    std::vector<SectionEntry> entries;
    for (const Key& key : section.keys) {
        if ((key.name.empty() && !key.value) || key.name.starts_with(';')) continue;
        entries.push_back({key.name, key.value ? std::string(CutAtNul(*key.value)) : std::string(), key.value.has_value()});
    }
    return entries;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key, std::size_t room) const
{
    // A value's section and key are found with their blanks trimmed.
    const Section* found = Find(Trimmed(section));
    key = Trimmed(key);
    if (!found || key.empty()) return std::nullopt;
    for (const Key& entry : found->keys) {
        if (!SameAsciiText(entry.name, key)) continue;
        // The first key of that name decides, even without a value; a later "key=value" is not
        // tried.
        if (!entry.value) return std::nullopt;
        std::string_view value = CutAtNul(*entry.value);
        const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                            value.back() == value.front();
        // The closing quote stays for now and counts in `length`: "abc" in quotes measures 4, and
        // with `room` 5 all 4 units are copied before the quote is dropped.
        if (quoted) value.remove_prefix(1);
        const std::size_t length = Utf16Length(value);
        std::string copied(CutToUtf16Units(value, room - 1));
        // The closing quote goes when the whole value had room, as the
        // reader drops the last character it copied.
        if (quoted && length <= room && !copied.empty()) copied.resize(LastCharacterStart(copied));
        return copied;
    }
    return std::nullopt;
}
