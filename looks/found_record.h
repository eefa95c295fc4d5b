// The record of a window's look as found, as a monitor keeps it on the
// window itself, so that any monitor, started later or after this one was
// killed, knows the look to give back. The look (layered, click-through and
// on-top bits, and the layered attributes) is packed into one 64-bit value
// with a layout tag and a check; a monitor is named by its process id and
// the start time of that process, so that a later process with the same id
// is never taken for it; a monitor that holds the window writes that
// identity into one of a fixed set of holder slots, so that the names the
// program gives window properties stay the same however often it runs.
// Pure, so the packing is tested natively.
#pragma once

#include "looks/window_change.h"

#include <cstdint>
#include <optional>
#include <string>

// The extended-style bits a monitor may change and the record keeps.
inline constexpr std::uint32_t kRecordedBits = kLayeredFlag | kTransparentFlag | kTopmostFlag;

std::uint64_t PackedLook(const WindowLook& look);
// The look of a packed value; nothing for one of another layout, or damaged.
std::optional<WindowLook> UnpackedLook(std::uint64_t value);

struct MonitorIdentity {
    std::uint32_t processId = 0;
    std::uint32_t started = 0; // the process's start time, in seconds, cut to 32 bits

    friend bool operator==(const MonitorIdentity&, const MonitorIdentity&) = default;
};

// The window property of the record, and those of the holder slots.
inline constexpr const char* kFoundLookProperty = "Opalune.FoundLook";
inline constexpr int kHolderSlots = 8;
inline constexpr const char* kHolderSlotPrefix = "Opalune.Holder.";
std::string HolderSlotName(int slot);
// The slot a property's name is, if it is one.
std::optional<int> HolderSlotOfName(const std::string& name);

// The value a holder slot keeps for a monitor, never 0 (no value), and the
// monitor a slot's value names.
std::uint64_t HolderValue(const MonitorIdentity& monitor);
std::optional<MonitorIdentity> HolderOfValue(std::uint64_t value);
