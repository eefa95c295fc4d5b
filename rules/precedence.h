// Who decides a window's look, in order: the monitor's own windows and the
// desktop's are never changed, nor windows that are hidden or not top-level;
// a window a key holds is the keys' until Normal; a window a [Windows] name
// found in the last pass is that name's; otherwise the first rule that
// matches it; otherwise nothing of the monitor's. Pure, so the order is
// tested natively.
#pragma once

enum class Decider { Nobody, Keys, Name, Rule };

struct WindowStanding {
    bool changeable = true; // another application's visible top-level window
    bool heldByKeys = false;
    bool foundByName = false;
    bool ruleMatches = false;
};

constexpr Decider WhoDecides(const WindowStanding& window)
{
    if (!window.changeable) return Decider::Nobody;
    if (window.heldByKeys) return Decider::Keys;
    if (window.foundByName) return Decider::Name;
    return window.ruleMatches ? Decider::Rule : Decider::Nobody;
}
