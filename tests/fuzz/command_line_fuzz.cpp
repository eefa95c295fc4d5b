// Any process command line: the argument text is what follows the program's
// name and its blanks, and the chosen action agrees with that text.
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool holds)
{
    // Abort ends the run on the input that broke the rule, which libFuzzer reports as a crash;
    // unlike assert, it still works when NDEBUG is defined.
    if (!holds) std::abort();
}

std::string AsciiLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::string argument = ArgumentText(line);
    // Checked first, because the subtraction in the next check would wrap around if the argument
    // were longer than the line.
    Check(argument.size() <= line.size());
    Check(line.compare(line.size() - argument.size(), argument.size(), argument) == 0);
    Check(argument.empty() || (argument[0] != ' ' && argument[0] != '\t'));

    const std::string lowered = AsciiLower(argument);
    const Command command = ParseCommand(argument, lowered);
    const std::size_t space = argument.find(' ');
    // A split needs a space with something after it: in "128 " the space is at 3 and the size is
    // 4, so 3 + 1 < 4 fails.
    const bool splits = space != std::string::npos && space + 1 < argument.size();
    switch (command.action) {
    case Action::Monitor: Check(lowered == "monitor"); break;
    case Action::Find: Check(lowered == "find"); break;
    case Action::ChangeWindow:
        Check(splits);
        Check(command.alphaText.find(' ') == std::string::npos);
        // Joining with one space must restore the argument, so further blanks stay in the target.
        Check(command.alphaText + " " + command.targetText == argument);
        Check(!command.targetText.empty());
        break;
    case Action::Usage: Check(!splits && lowered != "monitor" && lowered != "find"); break;
    }
    return 0;
}
