#include "ini_file.h"

#include "settings/settings_rules.h"
#include "settings/text_encoding.h"
#include "vcl/handle.h"
#include "vcl/wide_text.h"

#include <windows.h>

namespace {

// Larger files are not settings files; they read as empty.
constexpr DWORD kLargestFile = 64u << 20;

std::string FileBytes(const std::string& path)
{
    const HANDLE opened = CreateFileW(Widen(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return {};
    const KernelHandle file(opened);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > kLargestFile) return {};
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && !ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return {};
    bytes.resize(read);
    return bytes;
}

} // namespace

IniDocument TIniFile::Read() const { return IniDocument(DecodeSettingsBytes(FileBytes(fileName_), AnsiToUtf8).text); }

void TIniFile::ReadSection(const std::string& section, TStringList& names) const
{
    ::ReadSection(Read(), section, names);
}

void ReadSection(const IniDocument& document, const std::string& section, TStringList& names)
{
    names.Clear();
    for (std::string& name : NamesThatFit(document.KeyNames(section), kKeyListBufferSize)) names.Add(std::move(name));
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key, std::int32_t fallback) const
{
    return ::ReadInteger(Read(), section, key, fallback);
}

std::int32_t ReadInteger(const IniDocument& document, const std::string& section, const std::string& key,
                         std::int32_t fallback)
{
    return ReadNumberRule(document.Value(section, key, kValueBufferSize).value_or(""), fallback);
}

std::string MonitorSettingsPath()
{
    std::wstring directory(GetCurrentDirectoryW(0, nullptr), L'\0');
    directory.resize(GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
    return SettingsPath(Narrow(directory));
}
