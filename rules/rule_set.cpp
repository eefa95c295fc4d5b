/*
 * Turns the rule sections of the settings into rules that can be tested against a window, and
 * finds the one that decides. RuleSectionsOf picks the sections, the RuleSet constructor reads
 * each through ReadRule, and FirstMatch then asks the kept rules in file order. Problems from all
 * sections gather in one list, and a section that adds to it yields no rule. While reading, the
 * set also notes which facts its usable rules depend on.
 */
#include "rule_set.h"

#include "settings/problems_text.h"
#include "settings/settings_rules.h"
#include "text/text_case.h"
#include "text/unicode.h"

namespace {

// The blank at the end belongs to the prefix: "Rule tool" is a rule section, "Ruler" is not.
constexpr std::string_view kRulePrefix = "rule ";

// A selector the rule does not give lets every window through.
bool Selected(const std::optional<Pattern>& pattern, const std::string& text)
{
    return !pattern || pattern->Matches(text);
}

// "yes" or "no", in any case; nothing for anything else.
std::optional<bool> YesOrNo(const std::string& value)
{
    if (SameAsciiText(value, "yes")) return true;
    if (SameAsciiText(value, "no")) return false;
    return std::nullopt;
}

// Reads one section; a rule with any problem is not used.
std::optional<Rule> ReadRule(const RuleSection& section, std::vector<RuleProblem>& problems)
{
    Rule rule;
    rule.section = section.name;
    // Kept apart until all keys are read, since its default is Alpha, which may stand further down
    // the section. With Alpha=200 and no InactiveAlpha, both end up 200.
    std::optional<std::int32_t> inactive;
    // The list already holds earlier sections' problems, so only growth past this count tells that
    // this section has one.
    const std::size_t problemsBefore = problems.size();
    auto problem = [&](std::string key, std::string reason) {
        problems.push_back({section.name, std::move(key), std::move(reason)});
    };
    for (const SectionEntry& entry : FirstOfEachKey(section.entries)) {
        const std::string& key = entry.key;
        const std::string& value = entry.value;
        if (!entry.hasEquals) {
            problem(key, "has no \"=\" and value");
            continue;
        }
        std::optional<Pattern>* selector = nullptr;
        if (SameAsciiText(key, "Exe"))
            selector = &rule.exe;
        else if (SameAsciiText(key, "Class"))
            selector = &rule.windowClass;
        else if (SameAsciiText(key, "Title"))
            selector = &rule.title;
        // Patterns compare exactly, so the text is folded here; the facts must come folded too.
        if (selector) {
            if (value.empty())
                problem(key, "is an empty pattern");
            else if (selector == &rule.exe && value.find_first_of("\\/:") != std::string::npos)
                problem(key, "names a folder or drive, but matches the program's file name alone (such as tool.exe)");
            else
                selector->emplace(FoldCase(value));
        } else if (SameAsciiText(key, "Alpha")) {
            rule.alpha = ReadOpacityRule(value, kRestoreAlpha);
        } else if (SameAsciiText(key, "InactiveAlpha")) {
            inactive = ReadOpacityRule(value, kRestoreAlpha);
        } else if (SameAsciiText(key, "HoverAlpha")) {
            rule.hoverAlpha = ReadOpacityRule(value, kRestoreAlpha);
        } else if (SameAsciiText(key, "FullscreenAlpha")) {
            rule.fullscreenAlpha = ReadOpacityRule(value, kRestoreAlpha);
        } else if (SameAsciiText(key, "ClickThrough") || SameAsciiText(key, "AlwaysOnTop")) {
            const std::optional<bool> overlay = YesOrNo(value);
            if (!overlay)
                problem(key, "is neither yes nor no");
            else
                (SameAsciiText(key, "ClickThrough") ? rule.clickThrough : rule.alwaysOnTop) = overlay;
        } else {
            problem(key, "is not a key of a rule (Exe, Class, Title, Alpha, InactiveAlpha, HoverAlpha, FullscreenAlpha, ClickThrough, AlwaysOnTop)");
        }
    }
    // Said only when nothing else is wrong: an empty "Exe=" leaves the selector unset too, but has
    // its own message already.
    if (!rule.exe && !rule.windowClass && !rule.title && problems.size() == problemsBefore)
        problem("", "gives no Exe, Class or Title, so it matches no window");
    if (problems.size() != problemsBefore) return std::nullopt;
    rule.inactiveAlpha = inactive.value_or(rule.alpha);
    return rule;
}

} // namespace

bool IsUnnamedRuleSection(std::string_view sectionName) { return SameAsciiText(TrimBlanks(sectionName), "Rule"); }

bool IsRuleSection(std::string_view sectionName)
{
    return sectionName.size() >= kRulePrefix.size() &&
           SameAsciiText(sectionName.substr(0, kRulePrefix.size()), kRulePrefix);
}

std::vector<RuleSection> RuleSectionsOf(const IniDocument& settings)
{
    std::vector<RuleSection> sections;
    // The name is tested before it is moved from.
    for (auto& [name, entries] : settings.AllSections())
        if (IsRuleSection(name) || IsUnnamedRuleSection(name)) sections.push_back({std::move(name), std::move(entries)});
    return sections;
}

bool Rule::Matches(const WindowFacts& facts) const
{
    // A popup is matched only by a rule that names its class in full, without * or ?. A rule with
    // Exe alone, or with a class like "tool*", passes it by.
    if (facts.popup && !(windowClass && windowClass->IsLiteral())) return false;
    // Without the first test, a rule with no selectors would match every window.
    return (exe || windowClass || title) && Selected(exe, facts.exe) && Selected(windowClass, facts.windowClass) &&
           Selected(title, facts.title);
}

RuleSet::RuleSet(const std::vector<RuleSection>& sections)
{
    for (const RuleSection& section : sections) {
        // Must come before the IsRuleSection test, which "Rule" followed by two blanks would pass
        // as well.
        if (IsUnnamedRuleSection(section.name)) {
            problems_.push_back({section.name, "", "has no name after \"Rule \", so it is no rule"});
            continue;
        }
        if (!IsRuleSection(section.name)) continue;
        std::optional<Rule> rule = ReadRule(section, problems_);
        if (!rule) continue;
        // Read before the rule is moved into the list; rejected rules never set these flags.
        asksForExe_ = asksForExe_ || rule->exe.has_value();
        asksForForeground_ = asksForForeground_ || rule->alpha != rule->inactiveAlpha;
        asksForHover_ = asksForHover_ || rule->hoverAlpha.has_value();
        asksForFullscreen_ = asksForFullscreen_ || rule->fullscreenAlpha.has_value();
        rules_.push_back(std::move(*rule));
    }
}

const Rule* RuleSet::FirstMatch(const WindowFacts& facts) const
{
    for (const Rule& rule : rules_)
        if (rule.Matches(facts)) return &rule;
    // The pointer handed out above points into rules_, so it must not outlive this set or its
    // replacement.
    return nullptr;
}

std::string ProblemLine(const RuleProblem& p)
{
    return "[" + Shortened(p.section) + "]" + (p.key.empty() ? " " + p.reason : " " + Shortened(p.key) + ": " + p.reason);
}
