/*
 * Reads key names and numbers through the Windows profile functions, leaving the meaning of the
 * raw text to ParseKeyList and ReadNumberRule, and forms the settings path from the current
 * directory.
 */
#include "ini_file.h"

#include "monitor/settings_rules.h"

#include <windows.h>

#include <vector>

void TIniFile::ReadSection(const std::string& section, TStringList& names) const
{
    names.Clear();
    std::vector<char> buffer(kKeyListBufferSize, '\0');
    // A null key name asks for all the section's key names, each ended by a null character.
    const DWORD copied = GetPrivateProfileStringA(section.c_str(), nullptr, nullptr, buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), fileName_.c_str());
    for (std::string& name : ParseKeyList(buffer.data(), copied, buffer.size())) names.Add(std::move(name));
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key, std::int32_t fallback) const
{
    char value[kValueBufferSize] = {};
    const DWORD copied =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value, sizeof value, fileName_.c_str());
    return ReadNumberRule(std::string_view(value, copied < sizeof value ? copied : sizeof value - 1), fallback);
}

std::string MonitorSettingsPath()
{
    // The first call counts the terminating null and the second does not: for "C:\Opal" they
    // return 8 and 7, so the outer resize drops the null.
    std::string directory(GetCurrentDirectoryA(0, nullptr), '\0');
    directory.resize(GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), directory.data()));
    return SettingsPath(directory);
}
