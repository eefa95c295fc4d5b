/*
 * Keeps the opacity, click-through and topmost state the keys have reached and turns it into
 * changes for one window. The step methods first update that state, and those for opacity and
 * click-through then rebuild the whole layered look through LookChange. A second press therefore
 * starts from the value asked for, not from what the window shows.
 */
#include "key_hold.h"

#include "looks/alpha.h"

#include <algorithm>

KeyHold::KeyHold(const WindowLook& found, const WindowLook& now)
    : clickThrough_(now.ClickThrough()), topmost_(now.Topmost())
{
    // The colour key comes from the found look, while the rest of the state comes from the current
    // one.
    if (found.attributes && (found.attributes->flags & kColorKeyAttribute)) colorKey_ = found.attributes->colorKey;
    // A layered window without an alpha of its own counts as 255, not as empty, so it stays
    // layered.
    if (now.Layered())
        alpha_ = now.attributes && (now.attributes->flags & kAlphaAttribute) ? now.attributes->alpha : 255;
}

// The look the keys asked for, keeping a colour key the window's own
// application gave it.
WindowChange KeyHold::LookChange() const
{
    WindowChange change;
    const bool layered = alpha_ || clickThrough_;
    (layered ? change.setBits : change.clearBits) |= kLayeredFlag;
    (clickThrough_ ? change.setBits : change.clearBits) |= kTransparentFlag;
    if (layered) {
        LayeredAttributes attributes{0, alpha_.value_or(255), kAlphaAttribute};
        if (colorKey_) {
            attributes.colorKey = *colorKey_;
            attributes.flags |= kColorKeyAttribute;
        }
        change.attributes = attributes;
    }
    return change;
}

KeyStep KeyHold::Opacity() const
{
    return {LookChange(), alpha_ ? OpacityText(*alpha_) : "normal"};
}

KeyStep KeyHold::LessOpaque(std::uint8_t step)
{
    const int now = alpha_.value_or(255);
    // With a step of 25, 40 goes to 25 rather than 15; an opacity already at or under the step,
    // say 20, stays put.
    alpha_ = static_cast<std::uint8_t>(now > step ? std::max(now - step, int{step}) : now);
    return Opacity();
}

KeyStep KeyHold::MoreOpaque(std::uint8_t step)
{
    const int now = alpha_.value_or(255);
    // Exactly 255 is kept as a layered opacity: 230 plus 25 gives 255, and only the next press
    // empties alpha_.
    if (!alpha_ || now + step > 255)
        alpha_.reset();
    else
        alpha_ = static_cast<std::uint8_t>(now + step);
    return Opacity();
}

KeyStep KeyHold::SetOpacity(std::uint8_t alpha)
{
    if (alpha == 255)
        alpha_.reset();
    else
        alpha_ = alpha;
    return Opacity();
}

KeyStep KeyHold::ToggleClickThrough()
{
    clickThrough_ = !clickThrough_;
    return {LookChange(), clickThrough_ ? "click-through on" : "click-through off"};
}

KeyStep KeyHold::ToggleTopmost()
{
    topmost_ = !topmost_;
    WindowChange change;
    // Only topmost is in this change, so the layered attributes are not sent again.
    change.topmost = topmost_;
    return {change, topmost_ ? "on top on" : "on top off"};
}

KeyStep KeyHold::Normal(const WindowLook& found) const
{
    WindowLook asked;
    if (topmost_) asked.exStyle |= kTopmostFlag;
    return {GiveBackChange(found, asked), "normal"};
}

WindowLook KeyHold::Asked(const WindowLook& found) const
{
    const WindowChange change = LookChange();
    WindowLook asked{ChangedStyle(found.exStyle, change), change.attributes};
    if (topmost_)
        asked.exStyle |= kTopmostFlag;
    else
        asked.exStyle &= ~kTopmostFlag;
    return asked;
}

std::string PercentText(std::uint8_t alpha) { return std::to_string(PercentOfAlpha(alpha)) + " %"; }

std::string OpacityText(std::uint8_t alpha) { return std::to_string(alpha) + " (" + PercentText(alpha) + ")"; }
