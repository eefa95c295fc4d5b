#include "timer.h"

#include "vcl/form.h"

TTimer::TTimer(TForm& owner, const TimerArgs& args)
    : owner_(owner), interval_(args.interval), enabled_(args.enabled)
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
    if (!hwnd) return;
    if (running_) KillTimer(hwnd, Id());
    running_ = enabled_ && interval_ != 0 && SetTimer(hwnd, Id(), interval_, nullptr) != 0;
}

void TTimer::Tick()
{
    if (enabled_ && OnTimer) OnTimer();
}
