#include "ini_file.h"

#include "settings/file_bytes.h"
#include "settings/settings_rules.h"
#include "settings/text_encoding.h"
#include "runtime/handle.h"
#include "runtime/wide_text.h"

#include <windows.h>

const IniDocument& TIniFile::Read() const
{
    if (!ChangedSinceRead()) return document_;
    return Adopt(ReadFromDisk(fileName_));
}

bool TIniFile::ChangedSinceRead() const { return !read_ || unreadable_ || stamp_ != StampOfFile(Widen(fileName_)); }

// The stamp is taken before the bytes: a change in between is read again
// at the next look, never missed.
IniFileRead TIniFile::ReadFromDisk(const std::string& fileName)
{
    const std::wstring path = Widen(fileName);
    IniFileRead read;
    read.stamp = StampOfFile(path);
    DWORD error = 0;
    const std::optional<std::string> bytes = ReadFileBytes(path, error);
    read.error = error;
    if (bytes) read.document = IniDocument(DecodeSettingsBytes(*bytes, AnsiToUtf8).text);
    return read;
}

const IniDocument& TIniFile::Adopt(IniFileRead read) const
{
    const bool missing = read.document && !read.stamp && read.error == ERROR_FILE_NOT_FOUND;
    // A file read before may be gone only for a moment, so the last document stands until
    // kGoneAfterMs has passed; then the empty one is adopted. On the first read a missing file
    // counts as empty at once.
    if (missing && read_) {
        const ULONGLONG now = GetTickCount64();
        if (!missingSince_) missingSince_ = now;
        if (now - missingSince_ < kGoneAfterMs) {
            unreadable_ = true;
            lastError_ = ERROR_FILE_NOT_FOUND;
            return document_;
        }
    }
    if (!read.document) {
        unreadable_ = true;
        lastError_ = read.error;
        return document_; // as it read last; empty when it never could be read
    }
    missingSince_ = 0;
    unreadable_ = false;
    lastError_ = 0;
    read_ = true;
    stamp_ = read.stamp;
    document_ = std::move(*read.document);
    return document_;
}

void ReadSection(const IniDocument& document, const std::string& section, TStringList& names)
{
    names.Clear();
    for (std::string& name : NamesThatFit(document.KeyNames(section), kKeyListBufferSize)) names.Add(std::move(name));
}

std::int32_t ReadInteger(const IniDocument& document, const std::string& section, const std::string& key,
                         std::int32_t fallback)
{
    return ReadNumberRule(document.Value(section, key, kValueBufferSize).value_or(""), fallback);
}

std::string MonitorSettingsPath()
{
    // The first call returns the length with the closing null, the second without it, so the
    // resize cuts the null off.
    std::wstring directory(GetCurrentDirectoryW(0, nullptr), L'\0');
    directory.resize(GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
    return SettingsPath(Narrow(directory));
}
