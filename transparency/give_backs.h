// GiveBacks: gives windows back the look they were found in when a holder
// lets go of them, and keeps at it for a window that is too busy to answer:
// such a window is asked again every kRetryMs, for as long as it exists, no
// holder of this monitor has claimed it again and its record is still on
// it, until it has its look back. Its record goes only then (FoundLooks::
// WhenGivenBack), so that a window given up on keeps it for the next
// monitor or `256`. Whoever asked may hear how the first try went and, when
// the window did not answer it, how the last one did. OnOwed hears how many
// windows are still owed their look whenever that number changes. A tool
// window of its own: the changer's workers only post to it.
#pragma once

#include "looks/found_looks.h"
#include "transparency/window_changer.h"
#include "vcl/tool_window.h"
#include "text/callback.h"

#include <cstddef>
#include <cstdint>
#include <map>

class GiveBacks : public ToolWindow {
public:
    GiveBacks(WindowChanger& changer, FoundLooks& looks);

    // The change that gives back what a holder let go of; while another
    // monitor still holds the window (back.shared), only that change, once.
    // `told` hears on a worker, as the changer's callbacks do, the outcome
    // of the first try and, when that was not answered, of the try that
    // ends it (made or refused).
    void Request(HWND window, const WindowChange& change, const GiveBack& back, WindowChanger::Done told = {});

    std::size_t Owed() const { return late_; }
    Callback<void(std::size_t owed)> OnOwed;

    // At the end, when no message loop runs again: the answers the changer's
    // workers have posted taken in, the windows still owed their look (late,
    // or still with the changer), for the caller to tell once.
    std::size_t OwedAtTheEnd();

    static constexpr UINT kRetryMs = 250;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Send(HWND window);
    void Answered(HWND window, std::uint32_t ticket, bool made);
    void Retry();
    void Tell(std::size_t before);

    struct Owing {
        WindowChange change;
        WindowChanger::Done told;
        std::uint32_t ticket = 0;
        bool late = false;     // it did not answer: owed until it does
        bool inFlight = false; // a request is with the changer
    };
    using Owings = std::map<HWND, Owing>;
    // The window is owed nothing any more: the next one.
    Owings::iterator Settle(Owings::iterator owing);

    WindowChanger& changer_;
    FoundLooks& looks_;
    Owings owing_;
    std::size_t late_ = 0; // how many of owing_ are late, kept as they change: every give-back tells it
    std::uint32_t tickets_ = 0;
    bool retrying_ = false;
};
