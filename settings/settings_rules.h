// How the monitor's settings are read, as pure text rules: where the settings
// file lies, how a value text becomes a number, how many names the key list
// holds, and how a section's lines become keys and values. How what cannot
// be used is told is settings/problems_text.h.
#pragma once

#include "settings/ini_text.h"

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

// The folder a file is in, as a working directory names it: a drive's root
// keeps its separator ("C:\", not the drive-relative "C:"), and a doubled
// separator before the name counts once.
std::string FolderOf(std::string_view filePath);

// A value text longer than two characters that begins with "0x" or "0X" is
// read as hexadecimal; anything else by the strict integer conversion. Any
// failure gives the fallback.
std::int32_t ReadNumberRule(std::string_view text, std::int32_t fallback);

// An opacity of a rule or a key's step: a whole percent from 0 to 100 and
// "%" ("60%", "60 %") counts as that part of 255, rounded (153); any other
// text by ReadNumberRule. The [Windows] names read numbers alone.
std::int32_t ReadOpacityRule(std::string_view text, std::int32_t fallback);

// The leading names that fit in a key-list buffer of `bufferSize` units:
// each name followed by its zero, and a final zero after the last. The names after the first that does not fit are left out with it.
std::vector<std::string> NamesThatFit(std::vector<std::string> names, std::size_t bufferSize);

// Blanks and tabs cut from both ends.
std::string_view TrimBlanks(std::string_view text);

// Of the entries of one key (in any case of its ASCII letters) the first,
// as the profile reader finds a key's value; the order kept.
std::vector<SectionEntry> FirstOfEachKey(std::vector<SectionEntry> entries);

// The entries of a section's lines as text, in order: blanks trimmed, blank
// lines and ";" comments left out, and of one key only the first.
std::vector<SectionEntry> SectionEntries(const std::vector<std::string>& lines);
