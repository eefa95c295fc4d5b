/*
 * Plain text functions that touch no file or window: some read settings, the others cut lists and
 * texts down to a given room.
 */
#include "settings_rules.h"

#include "vcl/sysutils.h"

#include <cstring>

std::string SettingsPath(std::string_view currentDirectory)
{
    return std::string(currentDirectory) + kSettingsFileName;
}

std::int32_t ReadNumberRule(std::string_view text, std::int32_t fallback)
{
    // "0x1F" is passed on as "$1F", the Pascal form of hexadecimal. "0x" alone is too short for
    // this and goes to the plain conversion.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return StrToIntDef("$" + std::string(text.substr(2)), fallback);
    return StrToIntDef(text, fallback);
}

std::vector<std::string> ParseList(const char* buffer, std::size_t copied)
{
    std::vector<std::string> items;
    for (std::size_t i = 0; i < copied && buffer[i] != '\0';) {
        // The search stops at the copied bytes, even if the last name has no zero. For "ab" and
        // "c", i goes 0, 3, 5.
        const std::size_t length = strnlen(buffer + i, copied - i);
        items.emplace_back(buffer + i, length);
        i += length + 1;
    }
    return items;
}

std::vector<std::string> NamesThatFit(std::vector<std::string> names, std::size_t bufferSize)
{
    // "ab" and "c" need 1 + 3 + 2 = 6 bytes; a buffer of 5 keeps only "ab".
    std::size_t used = 1; // the final zero byte
    std::size_t fitting = 0;
    for (; fitting < names.size(); ++fitting) {
        used += names[fitting].size() + 1;
        if (used > bufferSize) break;
    }
    names.resize(fitting);
    return names;
}

std::string Shortened(std::string_view text, std::size_t room)
{
    // The dots come on top of the room.
    return text.size() <= room ? std::string(text) : std::string(text.substr(0, room)) + "...";
}

std::string ListingText(std::string_view heading, const std::vector<std::string>& lines, std::size_t shown)
{
    std::string text(heading);
    text += "\n";
    for (std::size_t i = 0; i < lines.size() && i < shown; ++i) text += "\n" + lines[i];
    if (lines.size() > shown) text += "\n\n... and " + std::to_string(lines.size() - shown) + " more.";
    return text;
}
