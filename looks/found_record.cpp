/*
 * Packs a window's look and a monitor's identity into single 64-bit values and reads them back.
 * PackedLook fills the fields and computes the check last; UnpackedLook tests the whole value
 * before it reads a field, so that a damaged one yields no look. The slot helpers name the holder
 * marks and find a slot again from its name.
 */
#include "found_record.h"

#include <string>

namespace {

constexpr std::uint64_t kLayoutTag = 0xA5; // layout 1
constexpr std::uint64_t kHasAttributes = 1u << 11;

// The xor of the value's nibbles but the check's own (bits 12 to 15).
std::uint64_t CheckOf(std::uint64_t value)
{
    // The check's own nibble is left out, so the result is the same before and after the check is
    // stored.
    std::uint64_t check = 0;
    for (int shift = 0; shift < 64; shift += 4)
        if (shift != 12) check ^= value >> shift & 0xF;
    return check;
}

} // namespace

// Bits 0-7 the layout tag; 8 layered, 9 click-through, 10 on top, 11 whether
// there are attributes; 12-15 the check; 16-23 the alpha; 24-31 the
// attribute flags; 32-55 the colour key; 56-63 zero.
std::uint64_t PackedLook(const WindowLook& look)
{
    std::uint64_t value = kLayoutTag;
    if (look.Layered()) value |= 1u << 8;
    if (look.ClickThrough()) value |= 1u << 9;
    if (look.Topmost()) value |= 1u << 10;
    if (look.attributes) {
        value |= kHasAttributes;
        value |= static_cast<std::uint64_t>(look.attributes->alpha) << 16;
        value |= static_cast<std::uint64_t>(look.attributes->flags & 0xFF) << 24;
        value |= static_cast<std::uint64_t>(look.attributes->colorKey & 0xFFFFFF) << 32;
    }
    // The check covers the other fields, so it goes in last. A layered look without attributes
    // gives 0x1A5, whose nibbles 1, A and 5 xor to E: 0xE1A5 is stored.
    return value | CheckOf(value) << 12;
}

std::optional<WindowLook> UnpackedLook(std::uint64_t value)
{
    if ((value & 0xFF) != kLayoutTag || value >> 56 != 0 || (value >> 12 & 0xF) != CheckOf(value)) return std::nullopt;
    WindowLook look;
    if (value & 1u << 8) look.exStyle |= kLayeredFlag;
    if (value & 1u << 9) look.exStyle |= kTransparentFlag;
    if (value & 1u << 10) look.exStyle |= kTopmostFlag;
    if (value & kHasAttributes) {
        look.attributes = LayeredAttributes{static_cast<std::uint32_t>(value >> 32 & 0xFFFFFF),
                                            static_cast<std::uint8_t>(value >> 16 & 0xFF),
                                            static_cast<std::uint32_t>(value >> 24 & 0xFF)};
    } else if (value & (0xFFFFFFFFFFull << 16)) {
        // Without attributes, bits 16 to 55 must be zero, as PackedLook leaves them.
        return std::nullopt;
    }
    return look;
}

std::string HolderSlotName(int slot) { return kHolderSlotPrefix + std::to_string(slot); }

std::optional<int> HolderSlotOfName(const std::string& name)
{
    for (int slot = 0; slot < kHolderSlots; ++slot)
        if (name == HolderSlotName(slot)) return slot;
    return std::nullopt;
}

std::uint64_t HolderValue(const MonitorIdentity& monitor)
{
    // Widened before the shift: shifting a 32-bit id by 32 would be undefined.
    return static_cast<std::uint64_t>(monitor.processId) << 32 | monitor.started;
}

std::optional<MonitorIdentity> HolderOfValue(std::uint64_t value)
{
    const MonitorIdentity monitor{static_cast<std::uint32_t>(value >> 32), static_cast<std::uint32_t>(value)};
    if (monitor.processId == 0) return std::nullopt; // no process has id 0
    return monitor;
}
