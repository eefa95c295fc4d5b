// RuleLedger: what the rules did to which window, so that it can be given
// back. Before a rule first changes a window, the ledger keeps the look it
// was found in (its own, or the one a record on the window gives: Take);
// when the window stops matching, and at the end, that look is given back. Alpha 256 means the
// window as it was found. Windows are named by any key that stays the same
// for a window's life, such as its handle's value. Pure, so the decisions
// are tested without a window manager.
#pragma once

#include "rules/rule_set.h"
#include "transparency/window_change.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class RuleLedger {
public:
    using Key = std::uintptr_t;

    // The window's look as found is `found`, not the look it has now: a
    // window that the ledger holds already keeps the look it has.
    void Take(Key window, const WindowLook& found) { found_.try_emplace(window, found); }

    // A rule that asks for `look` matches the window, which looks like
    // `now`: the change that brings it there, or nothing when it is there
    // already.
    std::optional<WindowChange> Match(Key window, const WindowLook& now, const RuleLook& look);

    // No rule matches the window any more: the change that gives back what
    // was found, if the window was the rules' and does not look so now.
    std::optional<WindowChange> Unmatch(Key window, const WindowLook& now);

    // The end: the change that gives back what was found, whatever the
    // window's look `now`, since changes may still be on their way.
    std::optional<WindowChange> Release(Key window, const WindowLook& now);

    // The window has gone, or is another's now: nothing is given back.
    void Forget(Key window) { found_.erase(window); }

    bool Holds(Key window) const { return found_.count(window) != 0; }
    std::vector<Key> Windows() const;

private:
    std::map<Key, WindowLook> found_;
};

// The change that makes a window found as `found` look as a rule asks.
// Click-through takes a layered window: a window found without the flag is
// made layered at full opacity for it.
WindowChange RuleChange(const WindowLook& found, const RuleLook& look);

// Whether a window that looks like `now` already is what the change makes.
bool Satisfies(const WindowLook& now, const WindowChange& change);
