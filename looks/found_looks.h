// FoundLooks: the one owner of what this monitor holds and of the look each
// window was found in. Each window a monitor changes carries a record of its
// look as found (looks/found_record.h) and, in one of a fixed set of
// holder slots, the identity of every monitor that holds it, so that any
// monitor, started later or after this one was killed, knows the look to
// give back. Within this monitor a window is held by its rules, its keys or
// both; the window is given back when the last of them lets go and no other
// running monitor holds it.
//
// - No hold without its record: when the record or the holder's mark cannot
//   be written, the window is not held, and the caller makes no change.
//   Every claim of a window already held checks that both are still on it,
//   and puts back what something else (`256`) took off.
// - The first holder decides: a window another running monitor held first
//   is left to it (Claimed::decides), though this monitor marks it too, so
//   that neither gives it back while the other runs.
// - A record goes only once its window has its look back (WhenGivenBack);
//   a give-back that could not be made leaves it for the next monitor.
// - A record that is damaged, or of another layout, is not trusted: the
//   window's look as it is counts, as if there were none.
//
// Portable, over an injectable store of window properties, so that it is
// tested natively; the program's store is the window manager's
// (transparency/window_properties.h). Used on one thread, but for what
// WhenGivenBack returns, which runs on the changer's workers.
#pragma once

#include "looks/found_record.h"
#include "text/callback.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The properties of the desktop's windows, and whether a monitor runs.
class WindowProperties {
public:
    using Window = std::uintptr_t;
    virtual ~WindowProperties() = default;
    // 0 when the window has no such property.
    virtual std::uint64_t Get(Window window, const std::string& name) = 0;
    // Whether the window has the property with that value now.
    virtual bool Set(Window window, const std::string& name, std::uint64_t value) = 0;
    virtual void Remove(Window window, const std::string& name) = 0;
    // Every property of the window whose name begins with `prefix`, read
    // in one go: the holder slots are read together this way, which costs
    // the desktop far fewer calls than a Get for each.
    virtual std::vector<std::pair<std::string, std::uint64_t>> Named(Window window, const std::string& prefix) = 0;
    virtual bool IsRunning(const MonitorIdentity& monitor) = 0;
};

// Who in this monitor holds a window.
enum class Holder : std::uint8_t { Rules = 1, Keys = 2 };

// What a holder that let go of a window gives back.
struct GiveBack {
    WindowLook found;
    // Another running monitor still holds the window: only what this one
    // alone changed goes back (its overlays), and the record stays.
    bool shared = false;
};

class FoundLooks {
public:
    using Window = WindowProperties::Window;

    FoundLooks(std::shared_ptr<WindowProperties> properties, const MonitorIdentity& self);

    struct Claimed {
        WindowLook found;
        bool decides = true; // no other running monitor held the window first
    };
    // The holder takes the window, which looks like `now`; again and again
    // as often as it likes. Nothing when the window cannot be held.
    std::optional<Claimed> Claim(Window window, Holder holder, const WindowLook& now);
    bool Holds(Window window, Holder holder) const;
    std::vector<Window> HeldBy(Holder holder) const;
    // The hold passes from one holder to the other, with its found look.
    void HandOver(Window window, Holder from, Holder to);

    // The holder lets go: what to give back, when no holder of this monitor
    // keeps the window. Then call WhenGivenBack.
    std::optional<GiveBack> Release(Window window, Holder holder);
    // The holder lets go and nothing is given back (the window has gone, or
    // something else decides it now): its record goes unless others hold it.
    void Drop(Window window, Holder holder);
    // To be called with whether the window got its found look back: only
    // then its record goes, unless a monitor holds it again meanwhile. It
    // may run on any thread, after this object has gone.
    Callback<void(bool given)> WhenGivenBack(Window window) const;

    // The look the window was found in, as this monitor's holds or the
    // window's record give it; nothing when no monitor has changed it.
    std::optional<WindowLook> FoundLookOf(Window window) const;

    // Of `windows`, those whose records only ended monitors hold, but those
    // that `claimed` keeps, each with its found look; give each back, then
    // call WhenGivenBack.
    std::vector<std::pair<Window, WindowLook>> TakeOrphans(const std::vector<Window>& windows,
                                                           const Callback<bool(Window)>& claimed);

private:
    struct Hold {
        WindowLook found;
        unsigned holders = 0; // Holder bits
        bool decides = true;
        int slot = 0; // this monitor's mark on the window
    };
    bool StillMarked(Window window, const Hold& hold);

    std::shared_ptr<WindowProperties> properties_;
    MonitorIdentity self_;
    std::map<Window, Hold> held_;
};

// The look a window's record gives, and the record and every mark taken
// off: what the one-shot does when it makes a window normal.
std::optional<WindowLook> RecordedLook(WindowProperties& properties, WindowProperties::Window window);
void RemoveRecord(WindowProperties& properties, WindowProperties::Window window);
