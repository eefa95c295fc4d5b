#include "found_looks.h"

#include <map>
#include <mutex>

namespace {

using Window = WindowProperties::Window;

std::optional<WindowLook> RecordOf(WindowProperties& properties, Window window)
{
    return UnpackedLook(properties.Get(window, kFoundLookProperty));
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
    for (int slot = 0; slot < kHolderSlots; ++slot) {
        const std::string name = HolderSlotName(slot);
        const auto holder = HolderOfValue(properties.Get(window, name));
        if (holder && *holder == self) {
            slots.own = slot;
            continue;
        }
        if (holder && properties.IsRunning(*holder)) {
            slots.others = true;
            continue;
        }
        if (holder) properties.Remove(window, name);
        if (slots.free < 0) slots.free = slot;
    }
    return slots;
}

} // namespace

struct FoundLooks::State {
    struct Hold {
        WindowLook found;
        unsigned holders = 0; // Holder bits
        bool decides = true;
    };

    std::shared_ptr<WindowProperties> properties;
    MonitorIdentity self;
    mutable std::mutex mutex;
    std::map<Window, Hold> held;

    // With the lock held: the record goes once the window has its look
    // back, unless this monitor holds it again or another running one does.
    void RecordReturned(Window window)
    {
        if (held.count(window) || SlotsOf(*properties, window, self).others) return;
        properties->Remove(window, kFoundLookProperty);
    }
};

FoundLooks::FoundLooks(std::shared_ptr<WindowProperties> properties, const MonitorIdentity& self)
    : state_(std::make_shared<State>())
{
    state_->properties = std::move(properties);
    state_->self = self;
}

std::optional<FoundLooks::Claimed> FoundLooks::Claim(Window window, Holder holder, const WindowLook& now)
{
    const std::lock_guard lock(state_->mutex);
    WindowProperties& properties = *state_->properties;
    if (const auto held = state_->held.find(window); held != state_->held.end()) {
        held->second.holders |= static_cast<unsigned>(holder);
        if (!held->second.decides) held->second.decides = !SlotsOf(properties, window, state_->self).others;
        return Claimed{held->second.found, held->second.decides};
    }
    const Slots slots = SlotsOf(properties, window, state_->self);
    const int slot = slots.own >= 0 ? slots.own : slots.free;
    if (slot < 0) return std::nullopt; // as many monitors hold it as there are slots
    WindowLook found = now;
    found.exStyle &= kRecordedBits;
    bool wroteRecord = false;
    if (const auto record = RecordOf(properties, window)) {
        found = *record;
    } else {
        if (!properties.Set(window, kFoundLookProperty, PackedLook(found))) return std::nullopt;
        wroteRecord = true;
    }
    if (slots.own < 0 && !properties.Set(window, HolderSlotName(slot), HolderValue(state_->self))) {
        if (wroteRecord) properties.Remove(window, kFoundLookProperty);
        return std::nullopt;
    }
    state_->held.emplace(window, State::Hold{found, static_cast<unsigned>(holder), !slots.others});
    return Claimed{found, !slots.others};
}

bool FoundLooks::Holds(Window window, Holder holder) const
{
    const std::lock_guard lock(state_->mutex);
    const auto held = state_->held.find(window);
    return held != state_->held.end() && (held->second.holders & static_cast<unsigned>(holder));
}

std::vector<FoundLooks::Window> FoundLooks::HeldBy(Holder holder) const
{
    const std::lock_guard lock(state_->mutex);
    std::vector<Window> windows;
    for (const auto& [window, hold] : state_->held)
        if (hold.holders & static_cast<unsigned>(holder)) windows.push_back(window);
    return windows;
}

void FoundLooks::HandOver(Window window, Holder from, Holder to)
{
    const std::lock_guard lock(state_->mutex);
    const auto held = state_->held.find(window);
    if (held == state_->held.end() || !(held->second.holders & static_cast<unsigned>(from))) return;
    held->second.holders = (held->second.holders & ~static_cast<unsigned>(from)) | static_cast<unsigned>(to);
}

std::optional<GiveBack> FoundLooks::Release(Window window, Holder holder)
{
    const std::lock_guard lock(state_->mutex);
    const auto held = state_->held.find(window);
    if (held == state_->held.end() || !(held->second.holders & static_cast<unsigned>(holder))) return std::nullopt;
    held->second.holders &= ~static_cast<unsigned>(holder);
    if (held->second.holders) return std::nullopt;
    const WindowLook found = held->second.found;
    state_->held.erase(held);
    const Slots slots = SlotsOf(*state_->properties, window, state_->self);
    if (slots.own >= 0) state_->properties->Remove(window, HolderSlotName(slots.own));
    return GiveBack{found, slots.others};
}

void FoundLooks::Drop(Window window, Holder holder)
{
    const auto released = Release(window, holder);
    if (!released || released->shared) return;
    const std::lock_guard lock(state_->mutex);
    state_->RecordReturned(window);
}

std::function<void(bool)> FoundLooks::WhenGivenBack(Window window) const
{
    return [state = state_, window](bool given) {
        if (!given) return;
        const std::lock_guard lock(state->mutex);
        state->RecordReturned(window);
    };
}

std::optional<WindowLook> FoundLooks::FoundLookOf(Window window) const
{
    const std::lock_guard lock(state_->mutex);
    if (const auto held = state_->held.find(window); held != state_->held.end()) return held->second.found;
    return RecordOf(*state_->properties, window);
}

std::vector<std::pair<FoundLooks::Window, WindowLook>> FoundLooks::TakeOrphans(const std::vector<Window>& windows,
                                                                               const std::function<bool(Window)>& claimed)
{
    const std::lock_guard lock(state_->mutex);
    std::vector<std::pair<Window, WindowLook>> orphans;
    for (const Window window : windows) {
        if (state_->held.count(window) || claimed(window)) continue;
        const auto record = RecordOf(*state_->properties, window);
        if (!record || SlotsOf(*state_->properties, window, state_->self).others) continue;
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
