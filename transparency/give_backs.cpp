#include "give_backs.h"

#include "transparency/window_properties.h"

#include <algorithm>
#include <vector>

namespace {

constexpr UINT kAnsweredMessage = WM_APP + 1; // wParam the window, lParam the ticket and whether it was made
constexpr UINT_PTR kRetryTimer = 1;

} // namespace

GiveBacks::GiveBacks(WindowChanger& changer, FoundLooks& looks)
    : ToolWindow("OpaluneGiveBacks"), changer_(changer), looks_(looks)
{
}

void GiveBacks::Request(HWND window, const WindowChange& change, const GiveBack& back, WindowChanger::Done told)
{
    if (back.shared) {
        changer_.Request(window, change, std::move(told));
        return;
    }
    const std::size_t before = Owed();
    if (const auto owing = owing_.find(window); owing != owing_.end()) Settle(owing); // a newer give-back takes its place
    owing_[window] = Owing{change, std::move(told)};
    Send(window);
    Tell(before);
}

std::size_t GiveBacks::OwedAtTheEnd()
{
    OnOwed = nullptr;
    MSG msg;
    while (PeekMessageW(&msg, Handle(), kAnsweredMessage, kAnsweredMessage, PM_REMOVE)) DispatchMessageW(&msg);
    return static_cast<std::size_t>(std::count_if(owing_.begin(), owing_.end(), [](const auto& each) { return IsWindow(each.first) != FALSE; }));
}

// The record goes once the look is back, on the worker, whether or not this
// object is still there to hear of it.
void GiveBacks::Send(HWND window)
{
    Owing& owing = owing_[window];
    owing.ticket = ++tickets_;
    owing.inFlight = true;
    changer_.Request(window, owing.change,
                     [returned = looks_.WhenGivenBack(WindowKey(window)), mail = Handle(), window, ticket = owing.ticket,
                      told = owing.told, retried = owing.late](ChangeOutcome outcome) {
                         returned(outcome == ChangeOutcome::Made);
                         if (told && (!retried || outcome != ChangeOutcome::NotAnswered)) told(outcome);
                         const LPARAM packed = (static_cast<LPARAM>(ticket) << 1) | (outcome == ChangeOutcome::NotAnswered ? 0 : 1);
                         PostMessageW(mail, kAnsweredMessage, reinterpret_cast<WPARAM>(window), packed);
                     });
}

// `done`: made, or refused for good; otherwise the window is asked again.
void GiveBacks::Answered(HWND window, std::uint32_t ticket, bool done)
{
    const auto owing = owing_.find(window);
    if (owing == owing_.end() || owing->second.ticket != ticket) return; // a newer give-back took its place
    const std::size_t before = Owed();
    owing->second.inFlight = false;
    if (done) {
        Settle(owing);
    } else {
        late_ += !owing->second.late;
        owing->second.late = true;
        if (!retrying_) retrying_ = SetTimer(Handle(), kRetryTimer, kRetryMs, nullptr) != 0;
    }
    Tell(before);
}

// A window that has gone, or that a holder claimed again (it decides the
// window now), or whose record something else took (`256`, another
// monitor), is owed nothing any more.
void GiveBacks::Retry()
{
    const std::size_t before = Owed();
    std::vector<HWND> again;
    for (auto each = owing_.begin(); each != owing_.end();) {
        if (each->second.inFlight) {
            ++each;
            continue;
        }
        const auto key = WindowKey(each->first);
        if (!IsWindow(each->first) || looks_.Holds(key, Holder::Rules) || looks_.Holds(key, Holder::Keys) || !looks_.FoundLookOf(key)) {
            each = Settle(each);
            continue;
        }
        again.push_back(each->first);
        ++each;
    }
    for (const HWND window : again) Send(window);
    if (again.empty()) {
        KillTimer(Handle(), kRetryTimer);
        retrying_ = false;
    }
    Tell(before);
}

GiveBacks::Owings::iterator GiveBacks::Settle(Owings::iterator owing)
{
    late_ -= owing->second.late;
    return owing_.erase(owing);
}

void GiveBacks::Tell(std::size_t before)
{
    const std::size_t now = Owed();
    if (now != before && OnOwed) OnOwed(now);
}

LRESULT GiveBacks::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kAnsweredMessage) {
        Answered(reinterpret_cast<HWND>(wParam), static_cast<std::uint32_t>(static_cast<std::uint64_t>(lParam) >> 1), lParam & 1);
        return 0;
    }
    if (message == WM_TIMER && wParam == kRetryTimer) {
        Retry();
        return 0;
    }
    return ToolWindow::HandleMessage(message, wParam, lParam);
}
