#include "ini_file.h"

#include "settings/file_bytes.h"
#include "settings/settings_rules.h"
#include "settings/text_encoding.h"
#include "vcl/handle.h"
#include "vcl/wide_text.h"

#include <windows.h>

// A file that cannot be opened reads as empty.
IniDocument TIniFile::Read() const
{
    DWORD error = 0;
    return IniDocument(DecodeSettingsBytes(ReadFileBytes(Widen(fileName_), error).value_or(""), AnsiToUtf8).text);
}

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
