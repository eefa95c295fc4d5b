// The rules of monitor.ini: sections named "Rule " and a name (the prefix in
// any case). A rule gives selectors, patterns over a window's facts (Exe:
// the file name of its program; Class; Title), and values (Alpha, default
// 256; InactiveAlpha, default Alpha; HoverAlpha, while the pointer is over
// the window, none by default) read by the value rules of the [Windows]
// section (FullscreenAlpha, while the window covers its whole monitor, in
// place of the others), and overlays (ClickThrough, AlwaysOnTop: yes or no;
// left out, the window keeps what it has). A window matches a rule when every selector it gives
// matches; the first matching rule in the file decides. A rule the program
// cannot use (no selector, an empty pattern, a key it does not know) is not
// used, and each reason is kept to be reported. Pure text rules over UTF-8:
// the caller reads the sections; patterns and facts compare with their case
// folded (FoldCase, text/unicode.h), as the window manager finds names.
#pragma once

#include "desktop/window_facts.h"
#include "rules/pattern.h"
#include "settings/ini_text.h"
#include "looks/alpha.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>


// One section as the profile reader gives it: its name and its lines.
struct RuleSection {
    std::string name;
    std::vector<SectionEntry> entries;
};

bool IsRuleSection(std::string_view sectionName);
// "Rule" alone, with blanks after it or none: meant as a rule, but with no name.
bool IsUnnamedRuleSection(std::string_view sectionName);

// The rule sections of a settings file, in its order.
std::vector<RuleSection> RuleSectionsOf(const IniDocument& settings);


// What a rule makes of a window: an alpha (256: as found) and the overlays
// it sets (true), takes away (false) or leaves alone (nothing).
// The look a rule gives a window, and the one the Remember key writes as a
// rule: an alpha (kRestoreAlpha: normal opacity) and, where named, the
// click-through and on-top states.
struct RuleLook {
    std::int32_t alpha = kRestoreAlpha;
    std::optional<bool> clickThrough;
    std::optional<bool> alwaysOnTop;

    friend bool operator==(const RuleLook&, const RuleLook&) = default;
};

struct Rule {
    std::string section;
    std::optional<Pattern> exe;
    std::optional<Pattern> windowClass;
    std::optional<Pattern> title;
    std::int32_t alpha = kRestoreAlpha;
    std::int32_t inactiveAlpha = kRestoreAlpha;
    std::optional<bool> clickThrough;
    std::optional<bool> alwaysOnTop;
    std::optional<std::int32_t> hoverAlpha; // while the pointer is over the window
    // While the window covers its whole monitor, in place of the others.
    std::optional<std::int32_t> fullscreenAlpha;

    bool Matches(const WindowFacts& facts) const;
    RuleLook LookFor(bool foreground, bool hovered = false, bool fullscreen = false) const
    {
        const std::int32_t shown = fullscreen && fullscreenAlpha ? *fullscreenAlpha
                                   : hovered && hoverAlpha       ? *hoverAlpha
                                   : foreground                  ? alpha
                                                                 : inactiveAlpha;
        return {shown, clickThrough, alwaysOnTop};
    }
};

struct RuleProblem {
    std::string section;
    std::string key; // empty when the problem is the section's as a whole
    std::string reason;
};

class RuleSet {
public:
    RuleSet() = default;
    explicit RuleSet(const std::vector<RuleSection>& sections);

    const std::vector<Rule>& Rules() const { return rules_; }
    const std::vector<RuleProblem>& Problems() const { return problems_; }
    bool Empty() const { return rules_.empty(); }

    // The first rule that the window matches, or null.
    const Rule* FirstMatch(const WindowFacts& facts) const;
    bool AsksForExe() const { return asksForExe_; }
    // Whether any rule gives a window in front another alpha than behind.
    bool AsksForForeground() const { return asksForForeground_; }
    // Whether any rule has a HoverAlpha.
    bool AsksForHover() const { return asksForHover_; }
    // Whether any rule has a FullscreenAlpha: windows' moves are watched then.
    bool AsksForFullscreen() const { return asksForFullscreen_; }

private:
    std::vector<Rule> rules_;
    std::vector<RuleProblem> problems_;
    bool asksForExe_ = false;
    bool asksForForeground_ = false;
    bool asksForHover_ = false;
    bool asksForFullscreen_ = false;
};

// A problem's line in the message that lists them (ProblemsText):
// "[section] key: reason", or "[section] reason" for the section as a whole.
std::string ProblemLine(const RuleProblem& problem);
