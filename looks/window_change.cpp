/*
 * Builds changes as plain values and computes their effect on a look, without touching a window.
 * The small builders each fill part of a change, and Combine joins them into larger ones. The
 * give-back functions compare the found look with a present or asked one, and LookAfter predicts
 * the result of a change.
 */
#include "window_change.h"

WindowChange ApplyAlphaChange(std::int32_t alpha) { return Combine(MarkLayeredChange(), SetOpacityChange(alpha)); }

WindowChange MarkLayeredChange()
{
    WindowChange change;
    change.setBits = kLayeredFlag;
    return change;
}

WindowChange SetOpacityChange(std::int32_t alpha)
{
    WindowChange change;
    change.attributes = LayeredAttributes{0, OpacityByte(alpha), kAlphaAttribute};
    return change;
}

WindowChange RestoreChange()
{
    WindowChange change;
    change.clearBits = kLayeredFlag;
    return change;
}

WindowChange NormalChange(const WindowLook& now)
{
    // Without a colour key the layered flag can simply go; with one, the flag stays and the key
    // alone is applied, which drops any opacity.
    if (!now.Layered() || !now.attributes || !(now.attributes->flags & kColorKeyAttribute)) return RestoreChange();
    WindowChange change = MarkLayeredChange();
    change.attributes = LayeredAttributes{now.attributes->colorKey, 255, kColorKeyAttribute};
    return change;
}

WindowChange Combine(const WindowChange& earlier, const WindowChange& later)
{
    WindowChange combined;
    // The later change cancels the earlier one's opposite bits: set layered, then clear layered,
    // leaves setBits 0 and the flag in clearBits. ChangedStyle clears after setting, so a bit left
    // in both would end cleared.
    combined.setBits = (earlier.setBits & ~later.clearBits) | later.setBits;
    combined.clearBits = (earlier.clearBits & ~later.setBits) | later.clearBits;
    combined.attributes = later.attributes ? later.attributes : earlier.attributes;
    combined.topmost = later.topmost ? later.topmost : earlier.topmost;
    return combined;
}

WindowChange PutBackChange(const WindowLook& found)
{
    WindowChange change = found.Layered() ? MarkLayeredChange() : RestoreChange();
    if (found.Layered()) change.attributes = found.attributes;
    return change;
}

bool HasFoundLook(const WindowLook& now, const WindowLook& found)
{
    constexpr std::uint32_t kLook = kLayeredFlag | kTransparentFlag | kTopmostFlag;
    if ((now.exStyle & kLook) != (found.exStyle & kLook)) return false;
    // Attributes count only if the window was found layered with readable ones; otherwise there is
    // nothing to compare with.
    return !found.Layered() || !found.attributes || now.attributes == found.attributes;
}

WindowChange GiveBackChange(const WindowLook& found, const WindowLook& now)
{
    WindowChange change = PutBackChange(found);
    (found.ClickThrough() ? change.setBits : change.clearBits) |= kTransparentFlag;
    // Click-through is written even when it already matches, but the on-top state only when it
    // differs.
    if (now.Topmost() != found.Topmost()) change.topmost = found.Topmost();
    return change;
}

WindowLook LookAfter(const WindowLook& look, const WindowChange& change)
{
    WindowLook next{ChangedStyle(look.exStyle, change), look.attributes};
    if (change.topmost) next.exStyle = *change.topmost ? next.exStyle | kTopmostFlag : next.exStyle & ~kTopmostFlag;
    if (change.attributes) next.attributes = change.attributes;
    // A look without the layered flag carries no attributes, even if the change set some.
    if (!next.Layered()) next.attributes.reset();
    return next;
}

WindowChange ShowAsFoundChange(const WindowLook& found, const WindowLook& asked)
{
    WindowChange change = OverlaysGiveBack(found, asked);
    if (!asked.Layered()) return change;
    // The layered flag stays where attributes can show the found look. A window found unlayered
    // and now at alpha 128 just gets the default attributes, alpha 255, with no style bit touched
    // for it.
    if (found.Layered() && found.attributes)
        change.attributes = found.attributes;
    else if (!found.Layered())
        change.attributes = LayeredAttributes{};
    else
        change = Combine(change, PutBackChange(found)); // drawn by its application: only the flag itself shows it so
    return change;
}

WindowChange OverlaysGiveBack(const WindowLook& found, const WindowLook& asked)
{
    WindowChange change;
    if (asked.ClickThrough() != found.ClickThrough()) (found.ClickThrough() ? change.setBits : change.clearBits) |= kTransparentFlag;
    if (asked.Topmost() != found.Topmost()) change.topmost = found.Topmost();
    return change;
}

WindowChange KeepingColorKey(WindowChange change, const WindowLook& own)
{
    // A change that sets no attributes passes through as it is. Otherwise the key's flag joins
    // those set: alpha alone, 2, becomes 3.
    if (change.attributes && own.attributes && (own.attributes->flags & kColorKeyAttribute)) {
        change.attributes->colorKey = own.attributes->colorKey;
        change.attributes->flags |= kColorKeyAttribute;
    }
    return change;
}

bool DrawsItsOwnTransparency(const WindowLook& now, const std::optional<WindowLook>& recorded)
{
    if (!now.Layered() || now.attributes) return false;
    // With no record, unreadable attributes are taken as the application's own drawing. A record
    // of an unlayered window means the flag was added since, so the window may still be changed.
    return !recorded || (recorded->Layered() && !recorded->attributes);
}
