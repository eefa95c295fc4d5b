// TIniFile: the profile reader over GetPrivateProfileStringA. Opening only
// remembers the path; every read goes to the file anew. It never raises and
// never writes.
#pragma once

#include "vcl/string_list.h"

#include <cstdint>
#include <string>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& FileName() const { return fileName_; }

    // The key list: clears `names`, then adds the key names of `section` in
    // the order the profile reader delivers them.
    void ReadSection(const std::string& section, TStringList& names) const;

    // Read number: the value of `key` as an integer, or `fallback` when it is
    // missing or not a number.
    std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t fallback) const;

    // The names of all sections, in the file's order.
    std::vector<std::string> ReadSections() const;
    // Whether the file has a section of that name, in any case.
    bool SectionExists(const std::string& section) const;
    // The lines of a section ("key=value"), in the file's order.
    std::vector<std::string> ReadSectionLines(const std::string& section) const;

private:
    std::string fileName_;
};

// The settings file of the monitor: "monitor.ini" in the current directory.
std::string MonitorSettingsPath();
