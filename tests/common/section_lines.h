// A section's entries written as the platform's profile reader lists the
// section's lines: "key=value", or "key" for a line without "=".
#pragma once

#include "settings/ini_text.h"

#include <string>
#include <vector>

inline std::vector<std::string> SectionLinesOf(const std::vector<SectionEntry>& entries)
{
    std::vector<std::string> lines;
    for (const SectionEntry& entry : entries) lines.push_back(entry.hasEquals ? entry.key + "=" + entry.value : entry.key);
    return lines;
}
