// TIniFile: the profile reader of monitor.ini. Opening only remembers the
// path; every read goes to the file anew, decodes its bytes by their
// encoding (settings/text_encoding.h) and reads them as the platform's
// profile reader would (settings/ini_text.h). A file that cannot be opened
// (missing, locked, a folder, no permission) reads as empty. It never
// raises and never writes.
#pragma once

#include "settings/ini_text.h"
#include "vcl/string_list.h"

#include <cstdint>
#include <string>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& FileName() const { return fileName_; }

    // The file as it is now, for several answers from one read.
    IniDocument Read() const;

    // The key list: clears `names`, then adds the key names of `section` in
    // the file's order, as many as the key list holds.
    void ReadSection(const std::string& section, TStringList& names) const;

    // Read number: the value of `key` as an integer, or `fallback` when it is
    // missing or not a number.
    std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t fallback) const;

private:
    std::string fileName_;
};

// The key list and read number over a document already read.
void ReadSection(const IniDocument& document, const std::string& section, TStringList& names);
std::int32_t ReadInteger(const IniDocument& document, const std::string& section, const std::string& key,
                         std::int32_t fallback);

// The settings file of the monitor: "monitor.ini" in the current directory.
std::string MonitorSettingsPath();
