/*
 * Applies the rules of the settings file to other programs' windows and gives the found looks back
 * when the rules let go. Load reads the rules and sets up the window events; events, settings
 * changes and the regular Pass lead to Check, which decides for one window. A window the rules
 * hold is recorded in both ledger_ and args_.looks, so the two must be updated together; changes
 * go out through args_.changer.
 */
#include "rule_engine.h"

#include "desktop/desktop_window.h"
#include "rules/precedence.h"
#include "settings/settings_rules.h"

#include <utility>

namespace {

RuleLedger::Key KeyOf(HWND window) { return reinterpret_cast<RuleLedger::Key>(window); }

} // namespace

// watch_ is built from args_, as args has been moved from by then, so args_ must be declared ahead
// of watch_ in the class.
RuleEngine::RuleEngine(Args args) : args_(std::move(args)), watch_(args_.settings.FileName())
{
    watch_.OnChanged = [this] {
        Load();
        CheckAll();
    };
    Load();
}

RuleEngine::~RuleEngine() { GiveBackAll(); }

void RuleEngine::Load()
{
    rules_ = RuleSet(RuleSectionsOf(args_.settings.Read()));
    if (!rules_.Problems().empty() && args_.report) args_.report(ProblemsText("rules", rules_.Problems()));
    if (rules_.Empty()) {
        events_.reset();
        return;
    }
    if (!events_) {
        try {
            events_ = std::make_unique<WindowEvents>();
        } catch (const Exception& e) {
            // The passes still apply the rules, at their interval.
            if (args_.report) args_.report(e.Message() + ": new windows get their rules at the next pass.");
            return;
        }
        events_->OnWindow = [this](HWND window) { Check(window); };
        events_->OnForeground = [this](HWND now) {
            const HWND before = foreground_;
            // Set before both checks: Check compares its window with foreground_, so the window
            // just left gets its inactive alpha and the new one its alpha.
            foreground_ = now;
            Check(before);
            Check(now);
        };
    }
    foreground_ = GetForegroundWindow();
    events_->WatchForeground(rules_.AsksForForeground());
}

void RuleEngine::Reload()
{
    watch_.Resync();
    Load();
    CheckAll();
}

void RuleEngine::Pass(std::vector<HWND> named)
{
    named_ = std::set<HWND>(named.begin(), named.end());
    processNames_.ForgetEnded();
    CheckAll();
    // After CheckAll, so that windows a rule matches are claimed before the orphans are taken; the
    // exchange lets this run on the first pass alone.
    if (std::exchange(firstPass_, false)) GiveBackOrphans();
}

// What monitors that have ended left changed, and no name or rule of this
// one claims, goes back as they found it.
void RuleEngine::GiveBackOrphans()
{
    for (const auto& [window, found] : args_.looks.TakeOrphans([this](HWND window) { return named_.count(window) != 0; }))
        args_.changer.Request(window, GiveBackChange(found, LookOf(window)));
}

void RuleEngine::Forget(RuleLedger::Key key)
{
    ledger_.Forget(key);
    args_.looks.Release(reinterpret_cast<HWND>(key));
}

void RuleEngine::CheckAll()
{
    for (const RuleLedger::Key key : ledger_.Windows())
        if (!IsWindow(reinterpret_cast<HWND>(key))) Forget(key);
    // With the rules gone but windows still held, the walk goes on, since Check is what lets go of
    // them.
    if (rules_.Empty() && ledger_.Windows().empty()) return;
    EnumWindows(
        [](HWND window, LPARAM self) -> BOOL {
            reinterpret_cast<RuleEngine*>(self)->Check(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
}

void RuleEngine::Check(HWND window)
{
    if (!window || !IsWindowVisible(window)) return;
    const auto facts = OthersWindowFacts(window, rules_.AsksForExe() ? &processNames_ : nullptr);
    if (!facts) return;
    const Rule* rule = rules_.FirstMatch(*facts);
    const RuleLedger::Key key = KeyOf(window);
    const bool held = ledger_.Holds(key);
    const Decider decider = WhoDecides({.heldByKeys = args_.heldElsewhere && args_.heldElsewhere(window),
                                        .foundByName = named_.count(window) != 0,
                                        .ruleMatches = rule != nullptr});
    if (decider == Decider::Keys) return;
    if (decider == Decider::Name) {
        // Forgotten without a change request: the name decides the look from here on.
        if (held) Forget(key);
        return;
    }
    if (decider == Decider::Nobody && !held) return;
    const WindowLook now = LookOf(window);
    if (decider == Decider::Nobody) {
        // Given back only when no other running monitor holds the window.
        const auto change = ledger_.Unmatch(key, now);
        // Release stands first in the condition, so the claim is dropped even when there is no
        // change to request.
        if (args_.looks.Release(window) && change) args_.changer.Request(window, *change);
        return;
    }
    // Claimed before the first change is requested; a later claim would pass in a look that may
    // already show the rule's alpha.
    if (!held) ledger_.Take(key, args_.looks.Claim(window, now));
    if (const auto change = ledger_.Match(key, now, rule->LookFor(window == foreground_)))
        args_.changer.Request(window, *change);
}

void RuleEngine::GiveBackAll()
{
    for (const RuleLedger::Key key : ledger_.Windows()) {
        const HWND window = reinterpret_cast<HWND>(key);
        if (!IsWindow(window)) continue;
        const auto change = ledger_.Release(key, LookOf(window));
        if (args_.looks.Release(window) && change) args_.changer.Request(window, *change);
    }
}
