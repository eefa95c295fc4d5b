// The command-line grammar: the argument text taken from the whole process
// command line, the choice among the four actions, and the usage text.
// Pure text rules with no window manager, so they are tested natively.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The command line after the program's own name and the blanks that follow
// it. The name is found past leading blanks: a quoted name runs through its
// closing quote, any other up to the first space; a tab or the end also ends
// it. Trailing blanks stay.
std::string ArgumentText(std::string_view commandLine);

enum class Action { Monitor, Find, ChangeWindow, Usage };

struct Command {
    Action action = Action::Usage;
    std::string alphaText;
    std::string targetText;
};

// Chooses the action. `lowered` is the argument text after the locale's
// lower-case mapping, which only the caller's platform knows. The text is
// split at its first space before the last character.
Command ParseCommand(std::string_view argumentText, std::string_view lowered);

// Restoring is chosen by comparing the alpha text, not its number.
bool IsRestoreText(std::string_view alphaText);

// A target text wrapped in double quotes, as cmd users type a name with
// spaces, gives the text inside them; any other text gives nothing. The
// exact text is always looked up first.
std::optional<std::string> UnquotedTarget(std::string_view targetText);

std::string UsageText();

inline constexpr const char* kUsageCaption = "Opalune  v " OPALUNE_VERSION;
