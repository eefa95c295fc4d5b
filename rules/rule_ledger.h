// RuleLedger: the look the rules last asked of each window they hold, so
// that what they changed can be given back. The look the window was found
// in is not kept here: its owner (looks/found_looks.h) gives it.
// Alpha 256 means the window as it was found. Windows are named by any key
// that stays the same for a window's life, such as its handle's value.
// Pure, so the decisions are tested without a window manager.
#pragma once

#include "rules/rule_set.h"
#include "looks/window_change.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class RuleLedger {
public:
    using Key = std::uintptr_t;

    // A rule that asks for `look` matches the window, found as `found` and
    // looking like `now`: the change that brings it there, or nothing when
    // it is there already.
    std::optional<WindowChange> Match(Key window, const WindowLook& found, const WindowLook& now, const RuleLook& look);

    // The rules let go of the window, found as `found`: the change that
    // gives all of that back, whatever its look `now`, since changes may
    // still be on their way (the on-top state the rule asked for included).
    // With `shared`, another monitor still holds the window: only the
    // overlays the rule changed go back.
    WindowChange Release(Key window, const WindowLook& found, const WindowLook& now, bool shared);

    // The window has gone, or is another's now: nothing is given back.
    void Forget(Key window) { asked_.erase(window); }

    // For a peek, the rules keeping the window: the change that shows it as
    // found, whatever changes are still on their way, and the one that
    // gives it the rule's look again afterwards.
    WindowChange ShowFound(Key window, const WindowLook& found) const;
    std::optional<WindowChange> ShowAsked(Key window, const WindowLook& found) const;
    std::vector<Key> Windows() const;

private:
    std::map<Key, RuleLook> asked_;
};

// The change that makes a window found as `found` look as a rule asks.
// Click-through takes a layered window: a window found without the flag is
// made layered at full opacity for it.
WindowChange RuleChange(const WindowLook& found, const RuleLook& look);

// Whether a window that looks like `now` already is what the change makes.
bool Satisfies(const WindowLook& now, const WindowChange& change);
