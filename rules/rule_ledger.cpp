/*
 * Works out the changes that bring a window to a rule's look, show it as found for a while, and
 * give the found look back. Match stores what was asked in asked_; Release, ShowFound and
 * ShowAsked read it later, and Release removes it. The rule's look is computed from the found
 * look, not the present one, so one rule's look does not build on another's.
 */
#include "rule_ledger.h"

WindowChange RuleChange(const WindowLook& found, const RuleLook& look)
{
    WindowChange change = look.alpha == kRestoreAlpha ? PutBackChange(found) : KeepingColorKey(ApplyAlphaChange(look.alpha), found);
    if (look.clickThrough == true) {
        // When the change already sets the layered bit, its attributes stay; overwriting them
        // would lose the alpha asked for.
        if (!(change.setBits & kLayeredFlag)) change.attributes = LayeredAttributes{};
        change.setBits |= kLayeredFlag | kTransparentFlag;
        // A bit must not be both set and cleared, and putting back a look found without these
        // flags may ask to clear them.
        change.clearBits &= ~(kLayeredFlag | kTransparentFlag);
    } else if (look.clickThrough == false) {
        change.clearBits |= kTransparentFlag;
        change.setBits &= ~kTransparentFlag;
    }
    if (look.alwaysOnTop) change.topmost = look.alwaysOnTop;
    return change;
}

std::optional<WindowChange> RuleLedger::Match(Key window, const WindowLook& found, const WindowLook& now,
                                              const RuleLook& look)
{
    // Stored even when no change is needed, since Release must know what was asked.
    asked_.insert_or_assign(window, look);
    const WindowChange change = RuleChange(found, look);
    if (Satisfies(now, change)) return std::nullopt;
    return change;
}

namespace {

// The look a window found as `found` has once a rule that asks for `look`
// has its overlays.
WindowLook AskedOverlays(const WindowLook& found, const RuleLook& look)
{
    WindowLook asked = found;
    if (look.clickThrough)
        asked.exStyle = *look.clickThrough ? asked.exStyle | kTransparentFlag : asked.exStyle & ~kTransparentFlag;
    if (look.alwaysOnTop) asked.exStyle = *look.alwaysOnTop ? asked.exStyle | kTopmostFlag : asked.exStyle & ~kTopmostFlag;
    return asked;
}

// All of the found look back, the on-top state the rule asked for taken
// away even when the window does not show it yet.
WindowChange AllBack(const WindowLook& found, const WindowLook& now, const RuleLook& look)
{
    WindowChange change = GiveBackChange(found, now);
    // For a window found not on top, asked to be, and not showing it yet, now equals found, but
    // topmost is still set to false to undo the request on its way.
    if (AskedOverlays(found, look).Topmost() != found.Topmost()) change.topmost = found.Topmost();
    return change;
}

} // namespace

WindowChange RuleLedger::Release(Key window, const WindowLook& found, const WindowLook& now, bool shared)
{
    const auto asked = asked_.find(window);
    // A copy, as the entry is erased next. A window with no entry gets alpha 256 and no overlays,
    // which AskedOverlays turns into the found look unchanged.
    const RuleLook look = asked != asked_.end() ? asked->second : RuleLook{};
    if (asked != asked_.end()) asked_.erase(asked);
    if (shared) return OverlaysGiveBack(found, AskedOverlays(found, look));
    return AllBack(found, now, look);
}

WindowChange RuleLedger::ShowFound(Key window, const WindowLook& found) const
{
    const auto asked = asked_.find(window);
    if (asked == asked_.end()) return {};
    return ShowAsFoundChange(found, LookAfter(found, RuleChange(found, asked->second)));
}

std::optional<WindowChange> RuleLedger::ShowAsked(Key window, const WindowLook& found) const
{
    const auto asked = asked_.find(window);
    if (asked == asked_.end()) return std::nullopt;
    return RuleChange(found, asked->second);
}

std::vector<RuleLedger::Key> RuleLedger::Windows() const
{
    std::vector<Key> windows;
    for (const auto& [window, look] : asked_) windows.push_back(window);
    return windows;
}

bool Satisfies(const WindowLook& now, const WindowChange& change)
{
    if (ChangedStyle(now.exStyle, change) != now.exStyle) return false;
    if (change.attributes && now.attributes != change.attributes) return false;
    if (change.topmost && now.Topmost() != *change.topmost) return false;
    return true;
}
