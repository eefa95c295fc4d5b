#include "ini_file.h"

#include "monitor/settings_rules.h"

#include <windows.h>

#include <vector>

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key, std::int32_t fallback) const
{
    char value[kValueBufferSize] = {};
    const DWORD copied =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value, sizeof value, fileName_.c_str());
    return ReadNumberRule(std::string_view(value, copied < sizeof value ? copied : sizeof value - 1), fallback);
}

namespace {

// A list of zero-ended texts, read into a buffer that grows until the list
// fits: the profile reader says it did not by filling all but two bytes.
template <class Read>
std::vector<std::string> ReadList(Read read)
{
    std::vector<char> buffer(kKeyListBufferSize);
    DWORD copied = 0;
    for (;;) {
        copied = read(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (copied < buffer.size() - 2 || buffer.size() >= kLongestList) break;
        buffer.resize(buffer.size() * 2);
    }
    return ParseList(buffer.data(), copied);
}

} // namespace

// The list is read whole, with room to spare, and cut to the key list's
// size here: the profile reader's answer for a list that fills its buffer
// exactly is the same as for one it cut.
void TIniFile::ReadSection(const std::string& section, TStringList& names) const
{
    names.Clear();
    const auto all = ReadList([&](char* buffer, DWORD size) {
        return GetPrivateProfileStringA(section.c_str(), nullptr, nullptr, buffer, size, fileName_.c_str());
    });
    for (std::string& name : NamesThatFit(all, kKeyListBufferSize)) names.Add(std::move(name));
}

std::vector<std::string> TIniFile::ReadSections() const
{
    return ReadList([&](char* buffer, DWORD size) {
        return GetPrivateProfileSectionNamesA(buffer, size, fileName_.c_str());
    });
}

bool TIniFile::SectionExists(const std::string& section) const
{
    for (const std::string& name : ReadSections())
        if (lstrcmpiA(name.c_str(), section.c_str()) == 0) return true;
    return false;
}

std::vector<std::string> TIniFile::ReadSectionLines(const std::string& section) const
{
    return ReadList([&](char* buffer, DWORD size) {
        return GetPrivateProfileSectionA(section.c_str(), buffer, size, fileName_.c_str());
    });
}

std::string MonitorSettingsPath()
{
    std::string directory(GetCurrentDirectoryA(0, nullptr), '\0');
    directory.resize(GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), directory.data()));
    return SettingsPath(directory);
}
