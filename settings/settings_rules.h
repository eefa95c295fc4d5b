// How the monitor's settings are read, as pure text rules: where the settings
// file lies, how a value text becomes a number, how many names the key list
// holds, and how a section's lines become keys and values. How what cannot
// be used is told is settings/problems_text.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kSettingsFileName = "\\monitor.ini";
// The key list's room and a value's, in UTF-16 units, as the window
// manager counts characters.
inline constexpr std::size_t kKeyListBufferSize = 16384;
inline constexpr std::size_t kValueBufferSize = 2048;

// The current directory with "\monitor.ini" appended as text: a drive root,
// which already ends in a separator, gives a doubled one.
std::string SettingsPath(std::string_view currentDirectory);

// A value text longer than two characters that begins with "0x" or "0X" is
// read as hexadecimal; anything else by the strict integer conversion. Any
// failure gives the fallback.
std::int32_t ReadNumberRule(std::string_view text, std::int32_t fallback);

// The leading names that fit in a key-list buffer of `bufferSize` units:
// each name followed by its zero, and a final zero after the last. The names after the first that does not fit are left out with it.
std::vector<std::string> NamesThatFit(std::vector<std::string> names, std::size_t bufferSize);

// Blanks and tabs cut from both ends.
std::string_view TrimBlanks(std::string_view text);

// One line of a section: its key and value, trimmed; `hasEquals` is false
// for a line that holds no "=", whose whole text is then the key.
struct SectionEntry {
    std::string key;
    std::string value;
    bool hasEquals = true;
};

// The entries of a section's lines, in order: blank lines and ";" comments
// left out, and of two equal keys only the first, as the profile reader
// gives it.
std::vector<SectionEntry> SectionEntries(const std::vector<std::string>& lines);
