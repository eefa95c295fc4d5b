#include "ini_file.h"

#include "settings/file_bytes.h"
#include "settings/settings_rules.h"
#include "settings/text_encoding.h"
#include "vcl/handle.h"
#include "vcl/wide_text.h"

#include <windows.h>

// The stamp is taken before the bytes: a change in between is read again
// at the next Read, never missed.
const IniDocument& TIniFile::Read() const
{
    const std::wstring path = Widen(fileName_);
    const std::optional<FileStamp> stamp = StampOfFile(path);
    if (read_ && stamp_ == stamp && !unreadable_) return document_;
    DWORD error = 0;
    const std::optional<std::string> bytes = ReadFileBytes(path, error);
    const bool missing = bytes && !stamp && error == ERROR_FILE_NOT_FOUND;
    if (missing && read_) {
        const ULONGLONG now = GetTickCount64();
        if (!missingSince_) missingSince_ = now;
        if (now - missingSince_ < kGoneAfterMs) {
            unreadable_ = true;
            lastError_ = ERROR_FILE_NOT_FOUND;
            return document_;
        }
    }
    if (!bytes) {
        unreadable_ = true;
        lastError_ = error;
        return document_; // as it read last; empty when it never could be read
    }
    missingSince_ = 0;
    unreadable_ = false;
    lastError_ = 0;
    read_ = true;
    stamp_ = stamp;
    document_ = IniDocument(DecodeSettingsBytes(*bytes, AnsiToUtf8).text);
    return document_;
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
