#include "settings_rules.h"

#include "vcl/sysutils.h"

#include <cstring>

std::string SettingsPath(std::string_view currentDirectory)
{
    return std::string(currentDirectory) + kSettingsFileName;
}

std::int32_t ReadNumberRule(std::string_view text, std::int32_t fallback)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return StrToIntDef("$" + std::string(text.substr(2)), fallback);
    return StrToIntDef(text, fallback);
}

std::vector<std::string> ParseKeyList(const char* buffer, std::size_t copied, std::size_t bufferSize)
{
    std::vector<std::string> names;
    if (bufferSize < 2) return names;
    const bool overflowed = copied >= bufferSize - 2;
    const std::size_t end = overflowed ? bufferSize - 2 : copied;
    std::size_t i = 0;
    while (i < end && buffer[i] != '\0') {
        const std::size_t length = strnlen(buffer + i, end - i);
        if (i + length >= end && overflowed) break;
        names.emplace_back(buffer + i, length);
        i += length + 1;
    }
    return names;
}
