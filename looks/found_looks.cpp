#include "found_looks.h"

#include <algorithm>
#include <array>

namespace {

using Window = WindowProperties::Window;

std::optional<WindowLook> RecordOf(WindowProperties& properties, Window window)
{
    return UnpackedLook(properties.Get(window, kFoundLookProperty));
}

// The values of the window's holder slots (0 for an empty one), read in one
// go.
std::array<std::uint64_t, kHolderSlots> MarksOf(WindowProperties& properties, Window window)
{
    std::array<std::uint64_t, kHolderSlots> marks{};
    for (const auto& [name, value] : properties.Named(window, kHolderSlotPrefix))
        if (const auto slot = HolderSlotOfName(name)) marks[*slot] = value;
    return marks;
}

bool Marked(WindowProperties& properties, Window window)
{
    const auto marks = MarksOf(properties, window);
    return std::any_of(marks.begin(), marks.end(), [](std::uint64_t mark) { return mark != 0; });
}

// The window's holder slots as this monitor sees them: its own, the first
// free one, and whether another running monitor holds the window. The marks
// of monitors that have ended are taken off on the way.
struct Slots {
    int own = -1;
    int free = -1;
    bool others = false;
};

Slots SlotsOf(WindowProperties& properties, Window window, const MonitorIdentity& self)
{
    Slots slots;
    const auto marks = MarksOf(properties, window);
    for (int slot = 0; slot < kHolderSlots; ++slot) {
        const auto holder = HolderOfValue(marks[slot]);
        if (holder && *holder == self) {
            slots.own = slot;
            continue;
        }
        if (holder && properties.IsRunning(*holder)) {
            slots.others = true;
            continue;
        }
        if (holder) properties.Remove(window, HolderSlotName(slot));
        if (slots.free < 0) slots.free = slot;
    }
    return slots;
}

// The window has its found look back, and no holder of this monitor has it:
// its record goes unless a monitor marks the window. It may run on a worker
// while the GUI thread claims the window again, and takes no lock: a claim
// marks the window before it reads the record, so a mark that comes between
// the check and the removal is seen after it, and the record is put back.
void RecordReturned(WindowProperties& properties, Window window)
{
    if (Marked(properties, window)) return;
    const std::uint64_t record = properties.Get(window, kFoundLookProperty);
    if (!record) return;
    properties.Remove(window, kFoundLookProperty);
    if (Marked(properties, window)) properties.Set(window, kFoundLookProperty, record);
}

} // namespace

FoundLooks::FoundLooks(std::shared_ptr<WindowProperties> properties, const MonitorIdentity& self)
    : properties_(std::move(properties)), self_(self)
{
}

std::optional<FoundLooks::Claimed> FoundLooks::Claim(Window window, Holder holder, const WindowLook& now)
{
    WindowProperties& properties = *properties_;
    if (const auto held = held_.find(window); held != held_.end()) {
        if (!StillMarked(window, held->second)) {
            held_.erase(held);
            return std::nullopt;
        }
        held->second.holders |= static_cast<unsigned>(holder);
        if (!held->second.decides) held->second.decides = !SlotsOf(properties, window, self_).others;
        return Claimed{held->second.found, held->second.decides};
    }
    const Slots slots = SlotsOf(properties, window, self_);
    const int slot = slots.own >= 0 ? slots.own : slots.free;
    if (slot < 0) return std::nullopt; // as many monitors hold it as there are slots
    const std::string mark = HolderSlotName(slot);
    if (slots.own < 0 && !properties.Set(window, mark, HolderValue(self_))) {
        properties.Remove(window, mark);
        return std::nullopt;
    }
    WindowLook found = now;
    found.exStyle &= kRecordedBits;
    if (const auto record = RecordOf(properties, window)) {
        found = *record;
    } else if (!properties.Set(window, kFoundLookProperty, PackedLook(found))) {
        properties.Remove(window, kFoundLookProperty);
        properties.Remove(window, mark);
        return std::nullopt;
    }
    held_.emplace(window, Hold{found, static_cast<unsigned>(holder), !slots.others, slot});
    return Claimed{found, !slots.others};
}

// Something else may have taken the mark and the record off (`256` makes a
// window normal by hand and clears them): a hold goes on only with both on
// the window again, so that a window is never changed without them.
bool FoundLooks::StillMarked(Window window, const Hold& hold)
{
    WindowProperties& properties = *properties_;
    const std::string mark = HolderSlotName(hold.slot);
    const std::uint64_t own = HolderValue(self_);
    if (properties.Get(window, mark) != own && !properties.Set(window, mark, own)) return false;
    if (RecordOf(properties, window)) return true;
    if (properties.Set(window, kFoundLookProperty, PackedLook(hold.found))) return true;
    properties.Remove(window, mark);
    return false;
}

bool FoundLooks::Holds(Window window, Holder holder) const
{
    const auto held = held_.find(window);
    return held != held_.end() && (held->second.holders & static_cast<unsigned>(holder));
}

std::vector<FoundLooks::Window> FoundLooks::HeldBy(Holder holder) const
{
    std::vector<Window> windows;
    for (const auto& [window, hold] : held_)
        if (hold.holders & static_cast<unsigned>(holder)) windows.push_back(window);
    return windows;
}

void FoundLooks::HandOver(Window window, Holder from, Holder to)
{
    const auto held = held_.find(window);
    if (held == held_.end() || !(held->second.holders & static_cast<unsigned>(from))) return;
    held->second.holders = (held->second.holders & ~static_cast<unsigned>(from)) | static_cast<unsigned>(to);
}

std::optional<GiveBack> FoundLooks::Release(Window window, Holder holder)
{
    const auto held = held_.find(window);
    if (held == held_.end() || !(held->second.holders & static_cast<unsigned>(holder))) return std::nullopt;
    held->second.holders &= ~static_cast<unsigned>(holder);
    if (held->second.holders) return std::nullopt;
    const WindowLook found = held->second.found;
    held_.erase(held);
    const Slots slots = SlotsOf(*properties_, window, self_);
    if (slots.own >= 0) properties_->Remove(window, HolderSlotName(slots.own));
    return GiveBack{found, slots.others};
}

void FoundLooks::Drop(Window window, Holder holder)
{
    const auto released = Release(window, holder);
    if (released && !released->shared) RecordReturned(*properties_, window);
}

Callback<void(bool)> FoundLooks::WhenGivenBack(Window window) const
{
    return [properties = properties_, window](bool given) {
        if (given) RecordReturned(*properties, window);
    };
}

std::optional<WindowLook> FoundLooks::FoundLookOf(Window window) const
{
    if (const auto held = held_.find(window); held != held_.end()) return held->second.found;
    return RecordOf(*properties_, window);
}

std::vector<std::pair<FoundLooks::Window, WindowLook>> FoundLooks::TakeOrphans(const std::vector<Window>& windows,
                                                                               const Callback<bool(Window)>& claimed)
{
    std::vector<std::pair<Window, WindowLook>> orphans;
    for (const Window window : windows) {
        if (held_.count(window) || claimed(window)) continue;
        const auto record = RecordOf(*properties_, window);
        if (!record || SlotsOf(*properties_, window, self_).others) continue;
        orphans.emplace_back(window, *record);
    }
    return orphans;
}

std::optional<WindowLook> RecordedLook(WindowProperties& properties, WindowProperties::Window window)
{
    return RecordOf(properties, window);
}

void RemoveRecord(WindowProperties& properties, WindowProperties::Window window)
{
    for (int slot = 0; slot < kHolderSlots; ++slot) properties.Remove(window, HolderSlotName(slot));
    properties.Remove(window, kFoundLookProperty);
}
