// How the monitor's settings are read, as pure text rules: where the settings
// file lies, how a value text becomes a number, and how the profile reader's
// key-list buffer becomes a list of names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kSettingsFileName = "\\monitor.ini";
inline constexpr std::size_t kKeyListBufferSize = 16384;
inline constexpr std::size_t kValueBufferSize = 2048;

// The current directory with "\monitor.ini" appended as text: a drive root,
// which already ends in a separator, gives a doubled one.
std::string SettingsPath(std::string_view currentDirectory);

// A value text longer than two characters that begins with "0x" or "0X" is
// read as hexadecimal; anything else by the strict integer conversion. Any
// failure gives the fallback.
std::int32_t ReadNumberRule(std::string_view text, std::int32_t fallback);

// The names in a key-list buffer (each followed by a zero byte, a final zero
// after the last), up to the first empty name. `copied` is what the profile
// reader reported; when it says the buffer overflowed, the cut last name is
// not a name that was asked for, so it is dropped.
std::vector<std::string> ParseKeyList(const char* buffer, std::size_t copied, std::size_t bufferSize);
