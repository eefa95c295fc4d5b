#include "remembered_rule.h"

#include "rules/rule_set.h"
#include "settings/ini_text.h"
#include "settings/settings_rules.h"
#include "text/text_case.h"
#include "text/unicode.h"

#include <algorithm>

namespace {

bool IsKeyLine(std::string_view text)
{
    text = TrimBlanks(text);
    return !text.empty() && text.front() != ';' && text.find('=') != std::string_view::npos;
}

// A name the reader gives back exactly as a selector's value.
bool Writable(const std::string& name)
{
    if (name.empty() || !IsValidUtf8(name) || name.front() == '"' || name.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        return false;
    return !IsIniBlank(name.front()) && !IsIniBlank(name.back());
}

struct Block {
    std::size_t first; // the header
    std::size_t last;  // past the mark and the key lines after it
};

// The remembered rule of exactly this program and class, if the file has one.
std::optional<Block> RememberedRuleOf(const std::vector<SettingsLine>& lines, const std::string& exe,
                                      const std::string& windowClass)
{
    for (std::size_t header = 0; header < lines.size(); ++header) {
        if (!lines[header].section || !IsRuleSection(*lines[header].section)) continue;
        if (header + 1 >= lines.size() || TrimBlanks(lines[header + 1].text) != kRememberedMark) continue;
        std::size_t last = header + 2;
        while (last < lines.size() && !lines[last].section && IsKeyLine(lines[last].text)) ++last;
        std::vector<std::string> keyLines;
        for (std::size_t i = header + 2; i < last; ++i) keyLines.push_back(lines[i].text);
        std::optional<std::string> ruleExe, ruleClass;
        bool otherSelector = false;
        for (const SectionEntry& entry : SectionEntries(keyLines)) {
            if (SameAsciiText(entry.key, "Exe"))
                ruleExe = entry.value;
            else if (SameAsciiText(entry.key, "Class"))
                ruleClass = entry.value;
            else if (SameAsciiText(entry.key, "Title"))
                otherSelector = true;
        }
        if (!otherSelector && ruleExe && ruleClass && SameText(*ruleExe, exe) && SameText(*ruleClass, windowClass))
            return Block{header, last};
    }
    return std::nullopt;
}

// "Rule <exe>", or with a number after it when a section has that name.
std::string FreeSectionName(const std::vector<SettingsLine>& lines, const std::string& exe)
{
    for (int number = 1;; ++number) {
        const std::string name = "Rule " + exe + (number == 1 ? "" : " (" + std::to_string(number) + ")");
        const bool taken = std::any_of(lines.begin(), lines.end(), [&](const SettingsLine& line) {
            return line.section && SameAsciiText(*line.section, name);
        });
        if (!taken) return name;
    }
}

std::vector<std::string> RuleLines(const std::string& name, const std::string& exe, const std::string& windowClass,
                                   const RuleLook& look)
{
    std::vector<std::string> lines{"[" + name + "]", kRememberedMark, "Exe=" + exe, "Class=" + windowClass,
                                   "Alpha=" + std::to_string(look.alpha)};
    if (look.clickThrough) lines.push_back(std::string("ClickThrough=") + (*look.clickThrough ? "yes" : "no"));
    if (look.alwaysOnTop) lines.push_back(std::string("AlwaysOnTop=") + (*look.alwaysOnTop ? "yes" : "no"));
    return lines;
}

// The opacity a look shows: kRestoreAlpha for a window that is not layered.
std::int32_t AlphaOf(const WindowLook& look)
{
    if (!look.Layered()) return kRestoreAlpha;
    return look.attributes && (look.attributes->flags & kAlphaAttribute) ? look.attributes->alpha : 255;
}

// Set: yes; taken away from what was found: no; neither: left out.
std::optional<bool> OverlayToRemember(bool found, bool present)
{
    if (present) return true;
    if (found) return false;
    return std::nullopt;
}

} // namespace

std::optional<RuleLook> LookToRemember(const WindowLook& found, const WindowLook& present)
{
    if (AlphaOf(found) == AlphaOf(present) && found.ClickThrough() == present.ClickThrough() &&
        found.Topmost() == present.Topmost())
        return std::nullopt;
    RuleLook look;
    look.alpha = AlphaOf(present);
    // Normal opacity on a window found layered by its own application: the
    // rule's 256 would give back that opacity, so full opacity it is.
    if (look.alpha == kRestoreAlpha && found.Layered()) look.alpha = 255;
    look.clickThrough = OverlayToRemember(found.ClickThrough(), present.ClickThrough());
    look.alwaysOnTop = OverlayToRemember(found.Topmost(), present.Topmost());
    return look;
}

RememberEdit RememberWindow(const SettingsText& file, const std::string& exe, const std::string& windowClass,
                            const std::optional<RuleLook>& look)
{
    if (!Writable(exe) || !Writable(windowClass)) return {RememberOutcome::CannotName, std::nullopt};
    const auto pattern = [](const std::string& name) { return name.find_first_of("*?") != std::string::npos; };
    if (pattern(exe) || pattern(windowClass)) return {RememberOutcome::PatternName, std::nullopt};
    const std::vector<SettingsLine>& lines = file.Lines();
    const std::optional<Block> remembered = RememberedRuleOf(lines, exe, windowClass);
    if (!look) {
        if (!remembered) return {RememberOutcome::AsFound, std::nullopt};
        // Lines written into the section after its keys go with it, so that
        // none of them falls to the section before; blank and comment lines
        // after the last of them stay.
        std::size_t last = remembered->last;
        for (std::size_t i = last; i < lines.size() && !lines[i].section; ++i) {
            const std::string_view text = TrimBlanks(lines[i].text);
            if (!text.empty() && text.front() != ';') last = i + 1;
        }
        // The blank line a new rule was written with, before the section after it.
        if (last + 1 < lines.size() && TrimBlanks(lines[last].text).empty() && !lines[last].section && lines[last + 1].section)
            ++last;
        return {RememberOutcome::Forgotten, file.Replaced(remembered->first, last, {})};
    }
    if (remembered) {
        const std::vector<std::string> written =
            RuleLines(*lines[remembered->first].section, exe, windowClass, *look);
        const bool same = std::equal(written.begin() + 1, written.end(), lines.begin() + static_cast<std::ptrdiff_t>(remembered->first) + 1,
                                     lines.begin() + static_cast<std::ptrdiff_t>(remembered->last),
                                     [](const std::string& a, const SettingsLine& b) { return a == b.text; });
        if (same) return {RememberOutcome::Remembered, std::nullopt};
        // The header stays as it is, its name's case and blanks too.
        std::vector<std::string> body(written.begin() + 1, written.end());
        return {RememberOutcome::Remembered, file.Replaced(remembered->first + 1, remembered->last, body)};
    }
    std::size_t before = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].section && (IsRuleSection(*lines[i].section) || IsUnnamedRuleSection(*lines[i].section))) {
            before = i;
            break;
        }
    std::vector<std::string> rule = RuleLines(FreeSectionName(lines, exe), exe, windowClass, *look);
    if (before < lines.size()) rule.emplace_back();
    // A file Remember makes says what it is before the rule.
    if (lines.empty()) rule.insert(rule.begin(), std::begin(kNewFileComments), std::end(kNewFileComments));
    return {RememberOutcome::Remembered, file.Replaced(before, before, rule)};
}
