#include "rule_ledger.h"

WindowChange RuleChange(const WindowLook& found, const RuleLook& look)
{
    WindowChange change = look.alpha == kRestoreAlpha ? PutBackChange(found) : KeepingColorKey(ApplyAlphaChange(look.alpha), found);
    if (look.clickThrough == true) {
        if (!(change.setBits & kLayeredFlag)) change.attributes = LayeredAttributes{};
        change.setBits |= kLayeredFlag | kTransparentFlag;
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
    asked_.insert_or_assign(window, look);
    const WindowChange change = RuleChange(found, look);
    if (Satisfies(now, change)) return std::nullopt;
    return change;
}

WindowChange RuleLedger::Release(Key window, const WindowLook& found, const WindowLook& now, bool shared)
{
    const auto asked = asked_.find(window);
    const RuleLook look = asked != asked_.end() ? asked->second : RuleLook{};
    if (asked != asked_.end()) asked_.erase(asked);
    WindowLook askedOverlays = found;
    if (look.clickThrough)
        askedOverlays.exStyle = *look.clickThrough ? askedOverlays.exStyle | kTransparentFlag : askedOverlays.exStyle & ~kTransparentFlag;
    if (look.alwaysOnTop)
        askedOverlays.exStyle = *look.alwaysOnTop ? askedOverlays.exStyle | kTopmostFlag : askedOverlays.exStyle & ~kTopmostFlag;
    if (shared) return OverlaysGiveBack(found, askedOverlays);
    WindowChange change = GiveBackChange(found, now);
    if (askedOverlays.Topmost() != found.Topmost()) change.topmost = found.Topmost();
    return change;
}

bool Satisfies(const WindowLook& now, const WindowChange& change)
{
    if (ChangedStyle(now.exStyle, change) != now.exStyle) return false;
    if (change.attributes && now.attributes != change.attributes) return false;
    if (change.topmost && now.Topmost() != *change.topmost) return false;
    return true;
}
