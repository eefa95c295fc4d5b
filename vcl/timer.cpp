#include "timer.h"

#include "text/exception.h"
#include "vcl/form.h"

#include <string>

TTimer::TTimer(TForm& owner, const TimerArgs& args)
    : owner_(owner), name_(args.name), interval_(args.interval), enabled_(args.enabled)
{
    owner.timers_.push_back(this);
}

TTimer::~TTimer()
{
    if (running_ && owner_.Handle()) KillTimer(owner_.Handle(), Id());
}

void TTimer::SetInterval(std::uint32_t interval)
{
    interval_ = interval;
    Update();
}

void TTimer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Update();
}

void TTimer::Start() { Update(); }

void TTimer::Update()
{
    const HWND hwnd = owner_.Handle();
    // Before the window exists the settings are only stored; Start applies them later.
    if (!hwnd) return;
    if (running_) KillTimer(hwnd, Id());
    const bool wanted = enabled_ && interval_ != 0;
    running_ = wanted && SetTimer(hwnd, Id(), interval_, nullptr) != 0;
    if (wanted && !running_) throw Exception("The timer " + std::string(name_) + " cannot be started");
}

void TTimer::Tick()
{
    // KillTimer leaves a WM_TIMER that is already queued, so a tick can still arrive after
    // disabling.
    if (enabled_ && OnTimer) OnTimer();
}
