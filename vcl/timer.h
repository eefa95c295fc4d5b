// TTimer: a window-manager timer on its owner form. Interval is in
// milliseconds; setting it restarts the count and 0 stops the timer. The
// count starts when the form's window is created; the timer is killed with
// the object.
#pragma once

#include "text/callback.h"

#include <windows.h>

#include <cstdint>

class TForm;

struct TimerArgs {
    const char* name;
    std::uint32_t interval = 1000;
    bool enabled = true;
};

class TTimer {
public:
    TTimer(TForm& owner, const TimerArgs& args);
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;
    ~TTimer();

    void SetInterval(std::uint32_t interval);
    void SetEnabled(bool enabled);

    Callback<void()> OnTimer;

private:
    friend class TForm;
    UINT_PTR Id() const { return reinterpret_cast<UINT_PTR>(this); }
    void Start();
    void Tick();
    void Update();

    TForm& owner_;
    const char* name_;
    std::uint32_t interval_;
    bool enabled_;
    bool running_ = false;
};
