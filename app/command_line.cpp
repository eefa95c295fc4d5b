/*
 * Takes the raw command line apart in two stages. ArgumentText drops the program's own name, then
 * ParseCommand matches what remains against the fixed words or splits it into an alpha text and a
 * target text. The helpers after it judge those two texts, and no function here keeps state
 * between calls.
 */
#include "command_line.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::string ArgumentText(std::string_view commandLine)
{
    std::size_t i = 0;
    const std::size_t n = commandLine.size();
    while (i < n && IsBlank(commandLine[i])) ++i;
    if (i < n && commandLine[i] == '"') {
        ++i;
        while (i < n && commandLine[i] != '"' && commandLine[i] != '\t') ++i;
        // Only a closing quote is stepped over here; a tab that ended the name is left to the
        // blank-skipping loop.
        if (i < n && commandLine[i] == '"') ++i;
    } else {
        while (i < n && !IsBlank(commandLine[i])) ++i;
    }
    while (i < n && IsBlank(commandLine[i])) ++i;
    // i never passes n, so a command line holding only the name gives an empty string.
    return std::string(commandLine.substr(i));
}

Command ParseCommand(std::string_view argumentText, std::string_view lowered)
{
    // The action starts as Usage, so text that matches no word and has no split point shows the
    // usage text.
    Command command;
    // The whole text must match: "monitor " with a trailing space does not, and ends as Usage.
    if (lowered == "monitor") {
        command.action = Action::Monitor;
        return command;
    }
    if (lowered == "find") {
        command.action = Action::Find;
        return command;
    }
    // The last character is never examined, so "128 " is not split.
    for (std::size_t i = 0; i + 1 < argumentText.size(); ++i) {
        if (argumentText[i] == ' ') {
            command.action = Action::ChangeWindow;
            // "128 My App" splits at index 3 into "128" and "My App"; later spaces stay in the
            // target.
            command.alphaText = std::string(argumentText.substr(0, i));
            command.targetText = std::string(argumentText.substr(i + 1));
            break;
        }
    }
    return command;
}

bool IsRestoreText(std::string_view alphaText) { return alphaText == "256"; }

std::optional<std::string> UnquotedTarget(std::string_view targetText)
{
    // Three characters are the least that leave a name inside, so a pair of quotes alone gives
    // nothing.
    if (targetText.size() < 3 || targetText.front() != '"' || targetText.back() != '"') return std::nullopt;
    return std::string(targetText.substr(1, targetText.size() - 2));
}

std::string UsageText()
{
    return "Opalune - Makes any window transparent (Win 2000/XP)\n"
           "\n"
           "Usage:\n"
           "opalune.exe <alpha> <window name>\n"
           "opalune.exe <alpha> <window class>\n"
           "   <alpha>: 0-255 or 256 (normal window)\n"
           "opalune.exe find - shows window finder\n"
           "opalune.exe monitor - enters window monitor mode\n"
           "\n"
           "\n"
           "\n"
           "Opalune version " OPALUNE_VERSION "\n"
           "Written by the Opalune developers\n"
           "Free software under the MIT licence";
}
