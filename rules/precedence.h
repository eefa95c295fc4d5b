// Who decides the look of a window the rules and keys may change (another
// application's visible top-level window), in order: a window a key holds
// is the keys' until Normal; a window a [Windows] name found in the last
// pass is that name's; otherwise the first rule that matches it; otherwise
// nothing of the monitor's. Pure, so the order is tested natively.
#pragma once

enum class Decider { Nobody, Keys, Name, Rule };

struct WindowStanding {
    bool heldByKeys = false;
    bool foundByName = false;
    bool ruleMatches = false;
};

constexpr Decider WhoDecides(const WindowStanding& window)
{
    if (window.heldByKeys) return Decider::Keys;
    if (window.foundByName) return Decider::Name;
    return window.ruleMatches ? Decider::Rule : Decider::Nobody;
}
