// IniDocument: the text of a profile (INI) file, read the way the platform's
// profile reader reads it, so that a file of ASCII text gives the same
// answers as GetPrivateProfileString and its kin, and any other text the
// answers that its UTF-16 reader gives:
// - lines end at LF, CR or CRLF; blanks are trimmed around every line, and
//   around keys, values and section names, and around the section and key
//   a value is asked for (a section's key list and lines are asked for by
//   the name exactly as the section list gives it);
// - "[name]" opens a section; the name runs to the last "]" of the line
//   ("[a]b]" names "a]b"); a "[" without a "]" opens none;
// - a line with "=" is a key and its value; one without is a key without a
//   value: it is among the section's lines, but has no value and is not in
//   the key list; lines that start with ";" are comments;
// - keys before the first section belong to none; of two sections or two
//   keys of one name (in any case) the first is found;
// - a NUL ends a name or a value there.
// Section names and keys compare in any case of their ASCII letters, as the
// platform's reader compares them; other letters compare exactly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The reader's blanks, taken off the ends of names and values: ASCII's
// white space, and ^Z, which old editors left at the end of a file. No
// character outside ASCII is one.
constexpr bool IsIniBlank(char c) { return (c >= 0x09 && c <= 0x0D) || c == ' ' || c == 0x1A; }

// The name a line opens a section of, as the reader reads it; nothing for
// a line that opens none.
std::optional<std::string> SectionHeaderName(std::string_view line);

// One line of a section as the reader lists it: its key and value;
// `hasEquals` is false for a line that holds no "=", whose whole text is
// then the key.
struct SectionEntry {
    std::string key;
    std::string value;
    bool hasEquals = true;
};

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string_view text);

    // The names of the sections, in the file's order, repeated ones too.
    std::vector<std::string> SectionNames() const;
    bool HasSection(std::string_view section) const;
    // The key names of the section that have a value, up to the first key
    // without a name, comments left out.
    std::vector<std::string> KeyNames(std::string_view section) const;
    // The section's lines as keys and values, in order, comments left out:
    // the lines the platform's reader lists for the section ("key=value" or
    // "key"), repeated keys too.
    std::vector<SectionEntry> Entries(std::string_view section) const;
    // Every name of SectionNames with its Entries, in one sweep.
    std::vector<std::pair<std::string, std::vector<SectionEntry>>> AllSections() const;
    // The value of the key, one pair of enclosing quotes taken off, at most
    // `room` - 1 UTF-16 units of it, as a reader with a buffer of `room`
    // units gives it; nothing when the section, the key or its value is
    // missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key, std::size_t room) const;

private:
    struct Key {
        std::size_t rawLength = 0; // of the name before a NUL cuts it
        std::string name;
        std::optional<std::string> value; // not cut at a NUL
    };
    struct Section {
        std::string name;
        std::vector<Key> keys;
    };
    void AddLine(std::string_view line);
    static std::vector<SectionEntry> EntriesOf(const Section& section);
    const Section* Find(std::string_view section) const;

    std::vector<Section> sections_{Section{}}; // the first holds the keys before any section
};
