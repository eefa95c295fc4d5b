/*
 * Checks two halves of the window rules: how INI text becomes a RuleSet that picks a rule for a
 * window, and how a RuleLedger turns that rule's look into window changes and back. The first half
 * goes from section text through the INI reader to the rules and problems, then asks for a match
 * or a look. The second half touches no real window: looks are plain values, and a change is
 * applied to one in memory to see where the window would end. In the ledger tests Match comes
 * first, because Release, ShowFound and ShowAsked work from what it recorded under the same key.
 */
#include "rules/rule_ledger.h"
#include "rules/rule_set.h"
#include "settings/problems_text.h"
#include "settings/settings_rules.h"
#include "tests/common/case_name.h"
#include "text/text_case.h"
#include "text/unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

// Sections as a file writes them, read as the monitor reads monitor.ini.
struct Lines {
    // Written without the brackets; Read adds them.
    std::string name;
    std::vector<std::string> lines;
};

// Goes through text and the INI reader rather than building sections directly, so trimming,
// comments, blank lines and repeated keys are handled as they are for a real file.
RuleSet Read(const std::vector<Lines>& sections)
{
    std::string text;
    for (const Lines& section : sections) {
        text += "[" + section.name + "]\n";
        for (const std::string& line : section.lines) text += line + "\n";
    }
    return RuleSet(RuleSectionsOf(IniDocument(text)));
}

// The facts are folded here because matching expects them in folded case: "VIEWER" has to meet a
// rule that says Class=Viewer. The popup mark is not set, so a test about popups sets it
// afterwards.
WindowFacts Facts(std::string exe, std::string cls, std::string title)
{
    return {FoldCase(exe), FoldCase(cls), FoldCase(title)};
}

// The mark of a rule is "rule" in any case followed by a space, at the very start of the name. A
// bare "Rule" is therefore no rule section, yet the problem table below shows that it is still
// reported and not passed over in silence.
TEST(RuleSet, OnlySectionsNamedRuleAreRules)
{
    EXPECT_TRUE(IsRuleSection("Rule Terminals"));
    EXPECT_TRUE(IsRuleSection("RULE x"));
    EXPECT_TRUE(IsRuleSection("rule "));
    EXPECT_FALSE(IsRuleSection("Rule"));
    EXPECT_FALSE(IsRuleSection("Rules x"));
    EXPECT_FALSE(IsRuleSection("Windows"));
    EXPECT_FALSE(IsRuleSection(" Rule x"));
    // A section of another kind must be skipped without a problem, even when it holds a key such
    // as Title that a rule would understand.
    const RuleSet set = Read({{"Windows", {"Title=x"}}, {"Properties", {"UpdateTime=5"}}});
    EXPECT_TRUE(set.Empty());
    EXPECT_TRUE(set.Problems().empty());
}

TEST(RuleSet, EverySelectorGivenMustMatchAndTheFirstRuleDecides)
{
    // The order of the sections is part of the test: the last rule takes any title, so it would
    // hide the other two if it stood first.
    const RuleSet set = Read({
        {"Rule Terminals", {"Exe=*term*.exe", "Alpha=230", "InactiveAlpha=160"}},
        {"Rule Manual", {"Title=* - Reference Manual*", "Class=Viewer", "Alpha=200"}},
        {"Rule Everything", {"Title=*", "Alpha=250"}},
    });
    ASSERT_EQ(set.Rules().size(), 3u);
    EXPECT_TRUE(set.Problems().empty());
    EXPECT_EQ(set.FirstMatch(Facts("XTerm.exe", "Console", "bash"))->section, "Rule Terminals");
    EXPECT_EQ(set.FirstMatch(Facts("viewer.exe", "VIEWER", "Intro - Reference Manual"))->section, "Rule Manual");
    // The title fits Rule Manual but the class does not, so that rule fails as a whole and the
    // search goes on to the catch-all.
    EXPECT_EQ(set.FirstMatch(Facts("viewer.exe", "Other", "Intro - Reference Manual"))->section, "Rule Everything");
    EXPECT_TRUE(set.AsksForExe());
    // Rule Terminals has 230 in front and 160 behind, so the look depends on which window is in
    // the foreground.
    EXPECT_TRUE(set.AsksForForeground());
}

TEST(RuleSet, ValuesFollowTheValueRules)
{
    const RuleSet set = Read({
        {"Rule a", {"Title=a"}},
        {"Rule b", {"Title=b", "Alpha=0x80"}},
        {"Rule c", {"Title=c", "Alpha=half", "InactiveAlpha=100"}},
        {"Rule d", {"Title=d", "Alpha=300", "InactiveAlpha=none"}},
        {"Rule e", {"title = e ", " ALPHA = 40"}},
    });
    ASSERT_EQ(set.Rules().size(), 5u);
    // Pairs Alpha with InactiveAlpha. With no InactiveAlpha the Alpha value serves for both, as
    // 0x80 gives 128 and 128. A value that is no number becomes 256, also for InactiveAlpha: rule
    // d gives 300 and 256, not 300 twice. The 300 is kept as written, without clamping, and a bad
    // opacity does not cost the rule its place.
    auto values = [&](int i) { return std::pair(set.Rules()[i].alpha, set.Rules()[i].inactiveAlpha); };
    EXPECT_EQ(values(0), std::pair(256, 256));
    EXPECT_EQ(values(1), std::pair(128, 128));
    EXPECT_EQ(values(2), std::pair(256, 100));
    EXPECT_EQ(values(3), std::pair(300, 256));
    EXPECT_EQ(values(4), std::pair(40, 40));
    EXPECT_FALSE(set.AsksForExe());
    EXPECT_TRUE(set.AsksForForeground());
    // The spaces around "e" in the file are trimmed before the pattern is made; otherwise this
    // title would not match.
    EXPECT_TRUE(set.Rules()[4].Matches(Facts("", "", "E")));
}

// HoverAlpha follows the value rules too and decides over Alpha and
// InactiveAlpha while the pointer is over the window; without it, the
// pointer changes nothing, and nothing asks for it.
TEST(RuleSet, HoverAlphaDecidesWhileThePointerIsOver)
{
    const RuleSet set = Read({
        {"Rule hover", {"Title=a", "Alpha=200", "InactiveAlpha=100", "HoverAlpha=0xff"}},
        {"Rule plain", {"Title=b", "Alpha=200"}},
    });
    ASSERT_EQ(set.Rules().size(), 2u);
    EXPECT_TRUE(set.AsksForHover());
    const Rule& hover = set.Rules()[0];
    EXPECT_EQ(hover.LookFor(false, true).alpha, 255);
    // The pointer decides even over the foreground window, whose Alpha is 200.
    EXPECT_EQ(hover.LookFor(true, true).alpha, 255);
    EXPECT_EQ(hover.LookFor(false, false).alpha, 100);
    EXPECT_EQ(hover.LookFor(true, false).alpha, 200);
    // In the background and under the pointer, but with neither InactiveAlpha nor HoverAlpha
    // given, the rule falls back on its Alpha.
    EXPECT_EQ(set.Rules()[1].LookFor(false, true).alpha, 200);
    EXPECT_FALSE(Read({{"Rule plain", {"Title=b", "Alpha=200"}}}).AsksForHover());
}

TEST(RuleSet, OverlaysAreYesOrNoInAnyCaseAndLeftAloneWhenNotGiven)
{
    const RuleSet set = Read({
        {"Rule a", {"Title=a"}},
        {"Rule b", {"Title=b", "ClickThrough=yes", "AlwaysOnTop=No"}},
        {"Rule c", {"Title=c", "clickthrough = NO ", "alwaysontop=YES"}},
    });
    ASSERT_EQ(set.Rules().size(), 3u);
    // Three states matter here: yes, no, and not given. An unset optional leaves the window's own
    // state alone, while false takes it away.
    auto overlays = [&](int i) { return std::pair(set.Rules()[i].clickThrough, set.Rules()[i].alwaysOnTop); };
    EXPECT_EQ(overlays(0), std::pair(std::optional<bool>(), std::optional<bool>()));
    EXPECT_EQ(overlays(1), std::pair(std::optional(true), std::optional(false)));
    EXPECT_EQ(overlays(2), std::pair(std::optional(false), std::optional(true)));
    // Overlays do not depend on the foreground, and with no opacity given both values are 256, so
    // there is no reason to ask for it.
    EXPECT_FALSE(set.AsksForForeground());
}

// One section that cannot be used, and the key its problem must name.
struct ProblemCase {
    Lines section;
    std::string key;
};

// Lets GoogleTest print the case readably when it fails, instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const ProblemCase& c) { return out << c.section.name << " " << c.key; }

class RuleProblemTest : public testing::TestWithParam<ProblemCase> {};

TEST_P(RuleProblemTest, ARuleItCannotUseIsReportedByKeyAndLeftOut)
{
    const ProblemCase& c = GetParam();
    // The good rule comes after the bad one, to show that a problem drops its own section and does
    // not stop the reading.
    const RuleSet set = Read({c.section, {"Rule Good", {"Class=x"}}});
    ASSERT_EQ(set.Problems().size(), 1u);
    EXPECT_EQ(set.Problems()[0].section, c.section.name);
    EXPECT_EQ(set.Problems()[0].key, c.key);
    ASSERT_EQ(set.Rules().size(), 1u);
    EXPECT_EQ(set.Rules()[0].section, "Rule Good");
    const std::string text = ProblemsText("rules", set.Problems());
    EXPECT_NE(text.find("[" + c.section.name + "]"), std::string::npos) << text;
}

// A misspelt selector costs the whole rule even beside a valid Exe: with Titel merely skipped, the
// rule would take all notepad.exe windows. A rule needs a selector with a value, and Exe must be a
// bare file name, so a backslash, a slash or a drive letter is refused. Overlays accept yes or no
// and nothing else; unlike a bad Alpha, a bad overlay has no fallback and rejects the rule.
INSTANTIATE_TEST_SUITE_P(Table, RuleProblemTest, testing::Values(
    ProblemCase{{"Rule Misspelt", {"Titel=Notepad", "Exe=notepad.exe"}}, "Titel"},
    ProblemCase{{"Rule Empty", {"Title=", "Alpha=10"}}, "Title"},
    ProblemCase{{"Rule Only values", {"Alpha=10", "InactiveAlpha=20"}}, ""},
    ProblemCase{{"Rule Nothing", {}}, ""},
    ProblemCase{{"Rule No value", {"Title"}}, "Title"},
    ProblemCase{{"Rule", {"Title=x"}}, ""},
    ProblemCase{{"RULE", {"Title=x"}}, ""}, // "[RULE ]" in a file: the reader trims the name
    ProblemCase{{"Rule Folder", {"Exe=C:\\Apps\\tool.exe"}}, "Exe"},
    ProblemCase{{"Rule Slash", {"Exe=apps/tool.exe"}}, "Exe"},
    ProblemCase{{"Rule Drive", {"Exe=D:tool.exe"}}, "Exe"},
    ProblemCase{{"Rule Overlay", {"Title=x", "ClickThrough=1"}}, "ClickThrough"},
    ProblemCase{{"Rule On top", {"Title=x", "AlwaysOnTop=true"}}, "AlwaysOnTop"},
    ProblemCase{{"Rule Blank overlay", {"Title=x", "AlwaysOnTop="}}, "AlwaysOnTop"}),
    CaseName());

TEST(RuleSet, CommentsAndTheSecondOfTwoEqualKeysAreIgnored)
{
    // Keys are compared without case, so TITLE repeats Title and the first value stays. The
    // comment and the blank line must not count as unknown keys, or the rule would be left out.
    const RuleSet set = Read({{"Rule x", {"; a comment", "Title=first", "TITLE=second", "", "Alpha=5"}}});
    ASSERT_EQ(set.Rules().size(), 1u);
    EXPECT_TRUE(set.Rules()[0].Matches(Facts("", "", "first")));
    EXPECT_FALSE(set.Rules()[0].Matches(Facts("", "", "second")));
}

TEST(RuleSet, TheReportShowsTwentyProblemsAndCountsTheRest)
{
    std::vector<Lines> sections;
    // Rules with a value but no selector, so there is one problem for each of the 10000.
    for (int i = 0; i < 10000; ++i) sections.push_back({"Rule " + std::to_string(i), {"Alpha=1"}});
    // Problem number 10001 has a huge name and key. It falls among those that are counted and not
    // shown, so its length must not reach the report.
    sections.push_back({"Rule " + std::string(1000, 'n'), {std::string(100000, 'k') + "=1"}});
    const RuleSet set = Read(sections);
    EXPECT_TRUE(set.Empty());
    EXPECT_EQ(set.Problems().size(), 10001u);
    const std::string text = ProblemsText("rules", set.Problems());
    EXPECT_NE(text.find("[Rule 19]"), std::string::npos);
    EXPECT_EQ(text.find("[Rule 20]"), std::string::npos);
    // Rules 0 to 19 are listed, and 10001 - 20 leaves 9981.
    EXPECT_NE(text.find("9981 more"), std::string::npos);
    EXPECT_LT(text.size(), 3000u);
}

// Just a key for the ledger's records; no window with this handle is needed.
constexpr RuleLedger::Key kWindow = 0x1234;
// Asks for an opacity alone; both overlays stay unset, so the rule has no say in them.
RuleLook AlphaLook(std::int32_t alpha) { return {alpha, std::nullopt, std::nullopt}; }
// The 0x100 bit stands in the found styles of these tests so that comparing exStyle also catches a
// change that disturbs unrelated bits.
const WindowLook kPlain{0x100, std::nullopt};
// Already layered before any rule came, with an opacity of 200 that must survive.
const WindowLook kOwnLayered{0x100 | kLayeredFlag, LayeredAttributes{0, 200, kAlphaAttribute}};

WindowLook After(const WindowLook& look, const WindowChange& change) { return LookAfter(look, change); }

// Match takes the look found at first and the look now, and returns a change only if the window
// has to differ from now. Release takes the same two looks and whether another monitor still holds
// the window.
TEST(RuleLedger, GivesBackWhatWasFoundWhenTheWindowStopsMatching)
{
    RuleLedger ledger;
    const auto applied = ledger.Match(kWindow, kPlain, kPlain, AlphaLook(160));
    ASSERT_TRUE(applied);
    const WindowLook translucent = After(kPlain, *applied);
    EXPECT_EQ(translucent.attributes->alpha, 160);
    EXPECT_FALSE(ledger.Match(kWindow, kPlain, translucent, AlphaLook(160))); // already there: nothing is sent
    const auto inactive = ledger.Match(kWindow, kPlain, translucent, AlphaLook(100));
    ASSERT_TRUE(inactive);
    // Release is given the look from before the second change, as if that change had not shown
    // yet. The result must still be the found style once both are applied in order.
    const WindowLook back = After(After(translucent, *inactive), ledger.Release(kWindow, kPlain, translucent, false));
    EXPECT_EQ(back.exStyle, kPlain.exStyle);
}

TEST(RuleLedger, AWindowLayeredByItsApplicationKeepsItsOwnOpacity)
{
    RuleLedger ledger;
    const auto applied = ledger.Match(kWindow, kOwnLayered, kOwnLayered, AlphaLook(90));
    ASSERT_TRUE(applied);
    const WindowLook translucent = After(kOwnLayered, *applied);
    // Restoring means the opacity that was found, here 200. Dropping the layered bit or going to
    // 255 would lose what the application had chosen.
    const auto normal = ledger.Match(kWindow, kOwnLayered, translucent, AlphaLook(kRestoreAlpha));
    ASSERT_TRUE(normal);
    EXPECT_EQ(After(translucent, *normal).attributes, kOwnLayered.attributes);
    EXPECT_TRUE(After(translucent, *normal).Layered());
    EXPECT_EQ(After(translucent, ledger.Release(kWindow, kOwnLayered, translucent, false)).attributes,
              kOwnLayered.attributes);
}

// The look found, not the one another monitor left the window in, is what
// goes back; and all of it, the click-through bit too.
TEST(RuleLedger, TheFoundLookIsTheOneGivenBack)
{
    RuleLedger ledger;
    const WindowLook found{0x100 | kTransparentFlag, std::nullopt};
    const WindowLook byAnother{0x100 | kLayeredFlag, LayeredAttributes{0, 150, kAlphaAttribute}};
    // Though there is nothing to send, the window now counts as taken by the rule: the Release
    // below must still return a change that leads back to the found look.
    EXPECT_FALSE(ledger.Match(kWindow, found, byAnother, AlphaLook(150))); // at the rule's look already
    EXPECT_EQ(After(byAnother, ledger.Release(kWindow, found, byAnother, false)).exStyle, found.exStyle);
}

// The end comes while the rule's change is still on its way (the window
// does not look changed yet): combined with it, the give-back still takes
// away the on-top state and the click-through bit the rule asked for.
TEST(RuleLedger, AGiveBackOvertakesAChangeStillOnItsWay)
{
    RuleLedger ledger;
    const RuleLook overlay{150, true, true};
    const auto change = ledger.Match(kWindow, kPlain, kPlain, overlay);
    ASSERT_TRUE(change);
    // The current look equals the found one, so comparing the two would suggest there is nothing
    // to undo, and the pending change would then stay on the window. Release has to go by what the
    // rule asked for.
    const WindowChange back = ledger.Release(kWindow, kPlain, kPlain, false);
    const WindowLook given = After(kPlain, Combine(*change, back));
    EXPECT_EQ(given.exStyle, kPlain.exStyle);
    EXPECT_FALSE(given.Topmost());
}

// A peek shows the window as found, even while the rule's change is still
// on its way, and gives it the rule's look again; the ledger still holds it.
// A window its application made layered shows its own opacity.
TEST(RuleLedger, APeekShowsTheFoundLookAndThenTheRulesAgain)
{
    RuleLedger ledger;
    const RuleLook overlay{150, true, true};
    const auto change = ledger.Match(kWindow, kPlain, kPlain, overlay);
    ASSERT_TRUE(change);
    // ShowFound is not told the current look, so its change has to hold whether or not the earlier
    // one has arrived. Combining them in this order lets the later one win.
    const WindowLook shown = After(kPlain, Combine(*change, ledger.ShowFound(kWindow, kPlain)));
    // As found to the eye, without a style change where none is needed: at
    // full opacity, clickable, not on top.
    EXPECT_FALSE(shown.ClickThrough());
    EXPECT_FALSE(shown.Topmost());
    EXPECT_TRUE(!shown.Layered() || (shown.attributes && shown.attributes->alpha == 255));
    const auto again = ledger.ShowAsked(kWindow, kPlain);
    ASSERT_TRUE(again);
    const WindowLook back = After(shown, *again);
    EXPECT_TRUE(back.ClickThrough());
    EXPECT_TRUE(back.Topmost());
    EXPECT_EQ(back.attributes->alpha, 150);
    // A peek must not drop the record, or the window could not be given back later.
    EXPECT_EQ(ledger.Windows(), std::vector<RuleLedger::Key>{kWindow});
    // A window the ledger does not hold has no asked look to return to.
    EXPECT_FALSE(ledger.ShowAsked(kWindow + 1, kPlain));
    RuleLedger own;
    ASSERT_TRUE(own.Match(kWindow, kOwnLayered, kOwnLayered, AlphaLook(90)));
    EXPECT_EQ(After(kOwnLayered, own.ShowFound(kWindow, kOwnLayered)).attributes, kOwnLayered.attributes);
}

// Another monitor still holds the window: only the overlays this rule
// changed go back; the opacity is the other monitor's to give back.
TEST(RuleLedger, ASharedWindowGetsBackOnlyTheOverlaysTheRuleChanged)
{
    RuleLedger ledger;
    const auto change = ledger.Match(kWindow, kPlain, kPlain, RuleLook{150, true, true});
    ASSERT_TRUE(change);
    const WindowLook applied = After(kPlain, *change);
    // The last argument says that the window is shared, which keeps the opacity and the layered
    // bit out of the give-back.
    const WindowLook given = After(applied, ledger.Release(kWindow, kPlain, applied, true));
    EXPECT_FALSE(given.ClickThrough());
    EXPECT_FALSE(given.Topmost());
    EXPECT_TRUE(given.Layered());
    EXPECT_EQ(given.attributes->alpha, 150);
    RuleLedger plainRule;
    ASSERT_TRUE(plainRule.Match(kWindow, kPlain, kPlain, AlphaLook(150)));
    // The look passed in is click-through and on top, but this rule asked for neither. Those
    // states belong to someone else, so the change must be empty.
    EXPECT_EQ(plainRule.Release(kWindow, kPlain, applied, true), WindowChange{});
}

// A rule's overlays over every kind of found window: the window ends as
// the rule asks, and goes back to exactly what was found.
struct OverlayCase {
    const char* name;
    WindowLook found;
    RuleLook look;
    // What the window must look like after Match, compared exactly in style and attributes.
    WindowLook applied;
};

std::ostream& operator<<(std::ostream& out, const OverlayCase& c) { return out << c.name; }

class RuleOverlayTest : public testing::TestWithParam<OverlayCase> {};

TEST_P(RuleOverlayTest, TheRuleLookIsMadeAndTheFoundLookGivenBack)
{
    RuleLedger ledger;
    const OverlayCase& c = GetParam();
    const auto change = ledger.Match(kWindow, c.found, c.found, c.look);
    // Match returns nothing when the found window already has the asked look; the window then
    // stays as it is.
    const WindowLook applied = change ? After(c.found, *change) : c.found;
    EXPECT_EQ(applied.exStyle, c.applied.exStyle);
    EXPECT_EQ(applied.attributes, c.applied.attributes);
    // Asking again for a look already reached must give no change, otherwise repeated matching
    // would keep sending the same one.
    EXPECT_FALSE(ledger.Match(kWindow, c.found, applied, c.look)); // there already
    const WindowLook given = After(applied, ledger.Release(kWindow, c.found, applied, false));
    EXPECT_EQ(given.exStyle, c.found.exStyle);
    EXPECT_EQ(given.attributes, c.found.attributes);
}

const LayeredAttributes kFull{0, 255, kAlphaAttribute};
const LayeredAttributes kHalf{0, 128, kAlphaAttribute};
const WindowLook kClickThroughOnTop{0x100 | kLayeredFlag | kTransparentFlag | kTopmostFlag, kFull};

// The look in braces is alpha, click-through, on top, where {} means not given. Click-through
// needs the layered bit, and a layered window without attributes is not drawn, so a plain window
// gets opacity 255 along with it. If the application had its own opacity, that 200 stays. A "no"
// clears a bit the application set, but the layered bit it found remains.
INSTANTIATE_TEST_SUITE_P(Table, RuleOverlayTest, testing::Values(
    OverlayCase{"click-through on a plain window: layered at full opacity", kPlain, {kRestoreAlpha, true, {}},
                {0x100 | kLayeredFlag | kTransparentFlag, kFull}},
    OverlayCase{"click-through with an alpha", kPlain, {128, true, {}}, {0x100 | kLayeredFlag | kTransparentFlag, kHalf}},
    OverlayCase{"click-through keeps the application's own opacity", kOwnLayered, {kRestoreAlpha, true, {}},
                {kOwnLayered.exStyle | kTransparentFlag, kOwnLayered.attributes}},
    OverlayCase{"on top", kPlain, {kRestoreAlpha, {}, true}, {0x100 | kTopmostFlag, std::nullopt}},
    OverlayCase{"both, and an alpha", kPlain, {128, true, true},
                {0x100 | kLayeredFlag | kTransparentFlag | kTopmostFlag, kHalf}},
    OverlayCase{"no takes away what the application set", kClickThroughOnTop, {kRestoreAlpha, false, false},
                {0x100 | kLayeredFlag, kFull}},
    OverlayCase{"left out leaves what the application set", kClickThroughOnTop, {128, {}, {}},
                {kClickThroughOnTop.exStyle, kHalf}}),
    CaseName());

// An application's popup (a menu, a tooltip) follows no wider rule of its
// program's: only a rule that names its class exactly takes it.
TEST(RuleSet, APopupIsTakenOnlyByARuleThatNamesItsClass)
{
    // All three rules would fit the menu by their patterns: by program, by any class, and by
    // #3276?, which covers #32768. None names the class exactly, so none may take a popup.
    const RuleSet wide = Read({{"Rule Program", {"Exe=probe.exe", "Alpha=150"}}, {"Rule Any", {"Class=*", "Alpha=100"}},
                               {"Rule Pattern", {"Class=#3276?", "Alpha=90"}}});
    WindowFacts menu = Facts("probe.exe", "#32768", "");
    // Run before the popup mark is set, to prove that the mark and not a failing pattern causes
    // the null below.
    EXPECT_EQ(wide.FirstMatch(menu)->section, "Rule Program") << "the case can fail";
    menu.popup = true;
    EXPECT_EQ(wide.FirstMatch(menu), nullptr);
    const RuleSet named = Read({{"Rule Menus", {"Class=#32768", "Alpha=200"}}});
    EXPECT_EQ(named.FirstMatch(menu)->section, "Rule Menus");
}

// Opacities in percent of 255, as the panel shows them.
TEST(RuleSet, OpacitiesMayBePercents)
{
    // 60% of 255 is 153, and 10% is 25.5, which rounds up to 26. A space before the percent sign
    // is allowed.
    const RuleSet set = Read({{"Rule Percent", {"Title=x", "Alpha=60%", "InactiveAlpha=10 %", "HoverAlpha=100%"}}});
    ASSERT_TRUE(set.Problems().empty());
    const Rule& rule = set.Rules().front();
    EXPECT_EQ(rule.alpha, 153);
    EXPECT_EQ(rule.inactiveAlpha, 26);
    EXPECT_EQ(rule.hoverAlpha, 255);
}

// While its window covers its monitor, FullscreenAlpha decides over the
// others; without it, nothing changes.
TEST(RuleSet, FullscreenAlphaTakesThePlaceOfTheOthers)
{
    // 256 is also what a missing opacity comes out as, so this checks that a FullscreenAlpha
    // written as 256 counts as given and still beats 150, 100 and 200.
    const RuleSet set = Read({{"Rule Player", {"Exe=player.exe", "Alpha=150", "InactiveAlpha=100", "HoverAlpha=200",
                                               "FullscreenAlpha=256"}},
                              {"Rule Plain", {"Exe=plain.exe", "Alpha=150"}}});
    ASSERT_TRUE(set.Problems().empty());
    ASSERT_TRUE(set.AsksForFullscreen());
    const Rule& player = set.Rules()[0];
    EXPECT_EQ(player.LookFor(true, false, false).alpha, 150);
    EXPECT_EQ(player.LookFor(false, true, false).alpha, 200);
    for (const bool foreground : {true, false})
        for (const bool hovered : {true, false}) EXPECT_EQ(player.LookFor(foreground, hovered, true).alpha, 256);
    // Covering the monitor changes nothing for a rule without FullscreenAlpha, so its Alpha of 150
    // stays.
    EXPECT_EQ(set.Rules()[1].LookFor(true, false, true).alpha, 150);
    EXPECT_FALSE(Read({{"Rule Plain", {"Exe=plain.exe", "Alpha=150"}}}).AsksForFullscreen());
}

} // namespace
