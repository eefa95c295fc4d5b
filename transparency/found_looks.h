// FoundLooks: this monitor's part in the records of found looks that the
// monitors keep on the windows they change (transparency/found_look.h).
// The record is the window property "Opalune.FoundLook"; beside it, each
// monitor that holds the window marks it with a property of its own name.
// The first monitor to change a window records the look it found; every
// monitor after it takes the look from the record, never from what the
// window shows, which may be another monitor's doing. A window is given back
// only when no running monitor holds it any more; a record that only
// monitors that have ended hold is an orphan, given back by the next monitor
// to start unless that monitor claims the window itself. A record that is
// damaged, or of another layout, is not trusted: the window's look as it is
// counts, as if there were none.
#pragma once

#include "transparency/found_look.h"

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class FoundLooks {
public:
    FoundLooks();
    FoundLooks(const FoundLooks&) = delete;
    FoundLooks& operator=(const FoundLooks&) = delete;

    // One holder of this monitor (its rules or its keys) takes the window,
    // which looks like `now`: the look it was found in.
    WindowLook Claim(HWND window, const WindowLook& now);
    // One holder lets go: true when the window is to be given back now, as
    // neither this monitor nor any other running one holds it; its record
    // goes then.
    bool Release(HWND window);

    // The look the window was found in, as this monitor's holders or the
    // window's record give it, without taking the window; nothing when no
    // monitor has changed it.
    std::optional<WindowLook> FoundLookOf(HWND window) const;

    // The windows whose records only ended monitors hold, but those that
    // `claimed` keeps, each with its found look; their records go.
    std::vector<std::pair<HWND, WindowLook>> TakeOrphans(const std::function<bool(HWND)>& claimed);

private:
    MonitorIdentity self_;
    std::map<HWND, std::pair<int, WindowLook>> held_; // holders of this monitor, and the found look
};

// The window's record goes, whoever holds it: what the one-shot does when it
// makes a window normal.
void RemoveFoundLook(HWND window);
