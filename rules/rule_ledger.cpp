#include "rule_ledger.h"

WindowChange RuleChange(const WindowLook& found, const RuleLook& look)
{
    WindowChange change = look.alpha == kRestoreAlpha ? PutBackChange(found) : ApplyAlphaChange(look.alpha);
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

std::optional<WindowChange> RuleLedger::Match(Key window, const WindowLook& now, const RuleLook& look)
{
    const WindowLook& found = found_.try_emplace(window, now).first->second;
    const WindowChange change = RuleChange(found, look);
    if (Satisfies(now, change)) return std::nullopt;
    return change;
}

std::optional<WindowChange> RuleLedger::Unmatch(Key window, const WindowLook& now)
{
    const auto change = Release(window, now);
    if (change && Satisfies(now, *change)) return std::nullopt;
    return change;
}

std::optional<WindowChange> RuleLedger::Release(Key window, const WindowLook& now)
{
    const auto entry = found_.find(window);
    if (entry == found_.end()) return std::nullopt;
    const WindowChange change = GiveBackChange(entry->second, now);
    found_.erase(entry);
    return change;
}

std::vector<RuleLedger::Key> RuleLedger::Windows() const
{
    std::vector<Key> windows;
    for (const auto& [window, found] : found_) windows.push_back(window);
    return windows;
}

bool Satisfies(const WindowLook& now, const WindowChange& change)
{
    if (ChangedStyle(now.exStyle, change) != now.exStyle) return false;
    if (change.attributes && now.attributes != change.attributes) return false;
    if (change.topmost && now.Topmost() != *change.topmost) return false;
    return true;
}
