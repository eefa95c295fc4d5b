/*
 * Builds message box text, cutting long user text and long lists and marking what was left out.
 */
#include "problems_text.h"

#include "text/unicode.h"

std::string Shortened(std::string_view text, std::size_t room)
{
    const std::string_view kept = CutToUtf16Units(text, room);
    return kept.size() == text.size() ? std::string(text) : std::string(kept) + "...";
}

std::string ListingText(std::string_view heading, const std::vector<std::string>& lines, std::size_t shown)
{
    std::string text(heading);
    text += "\n";
    for (std::size_t i = 0; i < lines.size() && i < shown; ++i) text += "\n" + lines[i];
    // With 25 lines and `shown` 20, the message ends in "... and 5 more."
    if (lines.size() > shown) text += "\n\n... and " + std::to_string(lines.size() - shown) + " more.";
    return text;
}
