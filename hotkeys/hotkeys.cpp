#include "hotkeys.h"

#include "desktop/desktop_window.h"
#include "hotkeys/fullscreen_keys.h"
#include "transparency/transparency.h"
#include "transparency/window_properties.h"

#include <windowsx.h>

#include <cstdlib>

namespace {

constexpr UINT kPressedMessage = WM_APP + 1;
constexpr UINT kWheelMessage = WM_APP + 2;
constexpr UINT_PTR kPeekTimer = 1;
constexpr UINT_PTR kFullscreenTimer = 2;
// How often the window in front is looked at with InFullscreen=no: a game
// gets its keys within this time of taking the screen.
constexpr UINT kFullscreenPollMs = 250;
// How often the Peek key is looked at while it is held: its release shows
// the windows' looks again within this time.
constexpr UINT kPeekPollMs = 10;
// A key's change that has not started by then (the window does not answer)
// is dropped, and the note says so: never made later, by surprise.
constexpr DWORD kStartWithinMs = 500;

} // namespace

Hotkeys::Hotkeys(const HotkeySettings& settings, Args args, std::vector<HotkeyProblem>& problems)
    : ToolWindow("OpaluneHotkeys"), args_(std::move(args)), step_(settings.step)
{
    mail_.OnOutcome = [this](HWND window, ChangeOutcome outcome, std::uint32_t ticket) { Changed(window, outcome, ticket); };
    mail_.OnLate = [this](const std::vector<HWND>& windows) {
        for (const HWND window : windows) ShowForPeek(window);
    };
    problems = settings.problems;
    for (const HotkeyBinding& binding : settings.bindings) {
        chords_.push_back(binding.chord);
        actions_.push_back(binding.action);
        if (binding.action == HotkeyAction::Peek) peekKey_ = binding.chord.virtualKey;
    }
    wheelModifiers_ = settings.wheelModifiers;
    if (!settings.inFullscreen) {
        shell32_ = std::make_unique<SystemLibrary>(L"shell32.dll");
        StartTimer(kFullscreenTimer, kFullscreenPollMs);
    }
    std::vector<bool> registered(chords_.size(), false);
    listener_ = std::make_unique<KeyListener>(Handle(), kPressedMessage, chords_, registered);
    if (settings.wheelModifiers) {
        wheel_ = std::make_unique<WheelWatch>(args_.mouse, Handle(), kWheelMessage, *settings.wheelModifiers);
        if (!wheel_->Installed())
            problems.push_back({"Wheel", settings.wheelText, "cannot be watched: the system refused a mouse hook"});
    }
    if (!listener_->Running()) {
        if (!settings.bindings.empty())
            problems.push_back({"Hotkeys", "", "cannot be listened for: the program could not start a thread for them"});
        return;
    }
    for (std::size_t i = 0; i < settings.bindings.size(); ++i)
        if (!registered[i])
            problems.push_back({std::string(NameOf(settings.bindings[i].action)), settings.bindings[i].text,
                                "is held by another program"});
}

Hotkeys::~Hotkeys()
{
    listener_.reset();
    wheel_.reset();
    KillTimer(Handle(), kPeekTimer);
    GiveBackAll();
}

void Hotkeys::GiveBackAll()
{
    for (const auto& [window, hold] : holds_)
        if (IsWindow(window)) GiveBack(window, hold);
    ForgetClosed();
    holds_.clear();
}

// The keys let go: the window goes back as found, unless the rules of this
// monitor hold it too (they give it back then); while another monitor holds
// it, only the overlays the keys changed go back.
void Hotkeys::GiveBack(HWND window, const KeyHold& hold)
{
    const auto back = args_.looks.Release(WindowKey(window), Holder::Keys);
    if (!back) return;
    const WindowChange change = back->shared ? OverlaysGiveBack(back->found, hold.Asked(back->found)) : hold.Normal(back->found).change;
    args_.giveBacks.Request(window, change, *back);
}

void Hotkeys::ForgetClosed()
{
    std::erase_if(holds_, [&](const auto& entry) {
        if (IsWindow(entry.first)) return false;
        args_.looks.Drop(WindowKey(entry.first), Holder::Keys);
        return true;
    });
    std::erase_if(sent_, [&](const auto& entry) { return entry.second.normal ? !IsWindow(entry.first) : !holds_.count(entry.first); });
}

bool Hotkeys::Holds(HWND window)
{
    if (!holds_.count(window)) return false;
    ForgetClosed();
    return holds_.count(window) != 0;
}

std::vector<HWND> Hotkeys::HeldWindows()
{
    ForgetClosed();
    std::vector<HWND> held;
    for (const auto& [window, hold] : holds_) held.push_back(window);
    return held;
}

void Hotkeys::Pressed(HotkeyAction action, HWND window)
{
    if (action == HotkeyAction::Pause) {
        if (peeking_ || !args_.pause) return;
        const std::string note = args_.pause();
        pauseNoteOn_ = window;
        if (window && IsWindow(window)) Tell(window, note);
        return;
    }
    if (action == HotkeyAction::Peek) {
        StartPeek();
        return;
    }
    if (!Changeable(window)) return;
    ForgetClosed();
    if (action == HotkeyAction::Remember) {
        Remember(window);
        return;
    }
    if (action == HotkeyAction::Forget) {
        Forget(window);
        return;
    }
    KeyHold* hold = Hold(window);
    if (!hold) return;
    switch (action) {
    case HotkeyAction::LessOpaque: Send(window, hold->LessOpaque(step_)); return;
    case HotkeyAction::MoreOpaque: Send(window, hold->MoreOpaque(step_)); return;
    case HotkeyAction::ClickThrough: Send(window, hold->ToggleClickThrough()); return;
    case HotkeyAction::AlwaysOnTop: Send(window, hold->ToggleTopmost()); return;
    case HotkeyAction::Normal: Normal(window, *hold); return;
    case HotkeyAction::Remember:
    case HotkeyAction::Forget:
    case HotkeyAction::Peek:
    case HotkeyAction::Pause: return;
    }
}

void Hotkeys::Act(HWND window, HotkeyAction action)
{
    if (action != HotkeyAction::Peek && action != HotkeyAction::Pause) Pressed(action, window);
}

void Hotkeys::SetOpacity(HWND window, std::uint8_t alpha)
{
    if (!Changeable(window)) return;
    ForgetClosed();
    if (KeyHold* hold = Hold(window)) Send(window, hold->SetOpacity(alpha));
}

Hotkeys::AskedLook Hotkeys::AskedOf(HWND window)
{
    if (const auto held = holds_.find(window); held != holds_.end())
        return {held->second.Alpha(), held->second.ClickThrough(), held->second.Topmost()};
    const WindowLook now = LookOf(window);
    const bool alpha = now.Layered() && now.attributes && (now.attributes->flags & kAlphaAttribute);
    return {alpha ? now.attributes->alpha : std::uint8_t{255}, now.ClickThrough(), now.Topmost()};
}

// A cloaked window (another virtual desktop's) is drawn nowhere: no key's
// target. Paused or peeking, nothing is changed; a window's panel hears so.
bool Hotkeys::Changeable(HWND window)
{
    if (!window || !IsOthersTopLevelWindow(window) || cloaking_.Cloaked(window)) return false;
    if (paused_ || peeking_) {
        if (args_.tell) args_.tell(window, paused_ ? "Not changed: the monitor is paused" : "Not changed while Peek is held");
        return false;
    }
    return true;
}

// The keys' hold of the window, made at its first change: nothing, and the
// note says why, when the window is not the keys' to change.
KeyHold* Hotkeys::Hold(HWND window)
{
    const auto key = WindowKey(window);
    auto held = holds_.find(window);
    const WindowLook now = LookOf(window);
    if (held == holds_.end() && DrawsItsOwnTransparency(window, now)) {
        Tell(window, RefusalNote(Refusal::DrawsOwnTransparency));
        return nullptr;
    }
    // Claimed at every press: the claim puts back a record that was taken off.
    const auto claimed = args_.looks.Claim(key, Holder::Keys, now);
    if (!claimed) {
        if (held != holds_.end()) holds_.erase(held);
        Tell(window, RefusalNote(Refusal::NotRecorded));
        return nullptr;
    }
    // The first monitor to hold a window decides it, for the keys too.
    if (!claimed->decides) {
        if (held == holds_.end()) args_.looks.Drop(key, Holder::Keys);
        Tell(window, "Not changed: another monitor holds this window");
        return nullptr;
    }
    if (held == holds_.end()) {
        sent_.erase(window); // what an earlier hold sent, or its Normal, is over
        held = holds_.emplace(window, KeyHold(claimed->found, now)).first;
    }
    return &held->second;
}

// The step's change goes to the changer; its note shows once it is made.
void Hotkeys::Send(HWND window, const KeyStep& step)
{
    Sent& sent = sent_[window];
    sent.ticket = ++tickets_;
    sent.note = step.note;
    args_.changer.Request(window, step.change, mail_.Outcome(window, sent.ticket), WindowChanger::Fading::AsSet, kStartWithinMs);
}

// The window as found, and the keys' no more; the note says so once it is.
void Hotkeys::Normal(HWND window, const KeyHold& hold)
{
    const auto key = WindowKey(window);
    const WindowLook found = args_.looks.FoundLookOf(key).value_or(LookOf(window));
    const WindowLook asked = hold.Asked(found);
    const KeyStep step = hold.Normal(found);
    holds_.erase(window);
    const auto back = args_.looks.Release(key, Holder::Keys);
    const std::uint32_t ticket = ++tickets_;
    // Only a give-back of this monitor's own record keeps asking a busy window.
    sent_[window] = {.ticket = ticket, .note = step.note, .normal = true, .askedAgain = back && !back->shared};
    if (back)
        args_.giveBacks.Request(window, back->shared ? OverlaysGiveBack(back->found, asked) : step.change, *back,
                                mail_.Outcome(window, ticket));
    else
        args_.changer.Request(window, step.change, mail_.Outcome(window, ticket));
    if (args_.released) args_.released(window);
}

// How Normal went: its note once the window is as found; that it is not
// yet, while the give-back waits for the window to answer.
void Hotkeys::WentNormal(HWND window, ChangeOutcome outcome)
{
    const auto sent = sent_.find(window);
    std::string note = sent->second.note;
    const bool waits = outcome == ChangeOutcome::NotAnswered && sent->second.askedAgain;
    if (waits)
        note = "Not normal yet: the window does not answer";
    else if (const auto refusal = RefusalOf(outcome))
        note = RefusalNote(*refusal);
    else if (outcome == ChangeOutcome::NotAnswered)
        note = "Not changed: the window does not answer";
    if (!waits) sent_.erase(sent);
    Tell(window, note);
}

// A window's panel shows its notes; any other window gets them over it.
void Hotkeys::Tell(HWND window, const std::string& note)
{
    if (!args_.tell || !args_.tell(window, note)) note_.Show(window, note);
}

// The note tells what the window shows: the newest press's state once its
// change is made; that nothing changed when the window does not answer (the
// change is dropped, and the keys go on from the window's look as it is);
// why, when it refuses. Normal's outcome has a note of its own.
void Hotkeys::Changed(HWND window, ChangeOutcome outcome, std::uint32_t ticket)
{
    const auto sent = sent_.find(window);
    if (sent != sent_.end() && sent->second.normal) {
        if (ticket == sent->second.ticket) WentNormal(window, outcome);
        return;
    }
    if (sent == sent_.end() || !holds_.count(window)) return; // let go meanwhile
    if (const auto refusal = RefusalOf(outcome)) {
        Refused(window, *refusal);
        return;
    }
    if (outcome == ChangeOutcome::Made) {
        // Made from a state the keys have since gone back on: what it shows now.
        if (ticket <= sent->second.resyncUpTo) Resync(window);
        if (ticket == sent->second.ticket) Tell(window, sent->second.note);
        return;
    }
    sent->second.resyncUpTo = sent->second.ticket;
    Resync(window);
    Tell(window, "Not changed: the window does not answer");
}

// The keys' state becomes what the window shows; a window that shows the
// look it was found in is theirs no more.
void Hotkeys::Resync(HWND window)
{
    const auto held = holds_.find(window);
    const auto key = WindowKey(window);
    const auto found = args_.looks.FoundLookOf(key);
    if (held == holds_.end() || !found) return;
    const WindowLook now = LookOf(window);
    if (HasFoundLook(now, *found)) {
        holds_.erase(held);
        sent_.erase(window);
        args_.looks.Drop(key, Holder::Keys);
        return;
    }
    held->second = KeyHold(*found, now);
}

void Hotkeys::TellPaused(const std::string& note)
{
    if (pauseNoteOn_ && IsWindow(pauseNoteOn_)) Tell(pauseNoteOn_, note);
}

// A change of the keys was refused: what their earlier steps changed goes
// back, the window is theirs no more, and the note says why in place of the
// look it announced.
void Hotkeys::Refused(HWND window, Refusal refusal)
{
    if (const auto held = holds_.find(window); held != holds_.end()) {
        GiveBack(window, held->second);
        holds_.erase(held);
    }
    sent_.erase(window);
    Tell(window, RefusalNote(refusal));
}

// The look the keys asked for, or the window's own, is written as its rule
// by the writer's thread; the note comes when it is done.
void Hotkeys::Remember(HWND window)
{
    if (!args_.remember) return;
    if (args_.named && args_.named(window)) {
        Tell(window, "Not remembered: a name of [Windows] decides this window");
        return;
    }
    const auto held = holds_.find(window);
    const WindowLook now = LookOf(window);
    const WindowLook found = args_.looks.FoundLookOf(WindowKey(window)).value_or(now);
    const WindowLook present = held != holds_.end() ? held->second.Asked(found) : now;
    const bool posted = writer_.Post([this, remember = args_.remember, window, found, present]() -> Callback<void()> {
        return [this, window, reply = remember(window, found, present)] { Remembered(window, reply); };
    }, WriteFailed(window, "Not remembered"));
    if (!posted) Tell(window, "Not remembered: no thread could be started to write monitor.ini");
}

// Once the rule is written and read, the keys hand their hold to the rules,
// which then hold the window in their place with the same record of its
// found look.
void Hotkeys::Remembered(HWND window, const RememberReply& reply)
{
    Tell(window, reply.note);
    if (!reply.written) return;
    AfterRulesRead([this, window] {
        const auto held = holds_.find(window);
        if (held == holds_.end()) return;
        args_.looks.HandOver(WindowKey(window), Holder::Keys, Holder::Rules);
        holds_.erase(held);
        if (args_.released) args_.released(window);
    });
}

void Hotkeys::AfterRulesRead(Callback<void()> then)
{
    if (!args_.rulesWritten) {
        then();
        return;
    }
    args_.rulesWritten([alive = std::weak_ptr<bool>(alive_), then = std::move(then)] {
        if (alive.lock()) then();
    });
}

// The window's remembered rule is removed by the writer's thread; once the
// rules are read again, they give the window back as found, and what the
// keys did goes back too.
void Hotkeys::Forget(HWND window)
{
    if (!args_.forget) return;
    const bool posted = writer_.Post([this, forget = args_.forget, window]() -> Callback<void()> {
        return [this, window, reply = forget(window)] { Forgotten(window, reply); };
    }, WriteFailed(window, "Not forgotten"));
    if (!posted) Tell(window, "Not forgotten: no thread could be started to write monitor.ini");
}

// The window goes back as found once the rules no longer hold it, or at
// once when there was nothing to forget; after a failure it stays as the
// keys left it, as after a failed Remember.
void Hotkeys::Forgotten(HWND window, const RememberReply& reply)
{
    Tell(window, reply.note);
    if (reply.failed) return;
    const auto giveBack = [this, window] {
        const auto held = holds_.find(window);
        if (held == holds_.end()) return;
        GiveBack(window, held->second);
        holds_.erase(held);
        if (args_.released) args_.released(window);
    };
    if (reply.written)
        AfterRulesRead(giveBack);
    else
        giveBack();
}

SerialWorker::Failed Hotkeys::WriteFailed(HWND window, const std::string& notDone)
{
    return [this, window, notDone](const std::string& what) {
        const std::string note = notDone + ": " + what;
        Tell(window, note);
        if (args_.failed) args_.failed(note);
    };
}

// Every window the keys changed shows as found until the Peek key is let
// go; the key is looked at only while it is down.
void Hotkeys::StartPeek()
{
    if (peeking_ || paused_ || !peekKey_) return;
    peeking_ = true;
    ForgetClosed();
    for (const auto& held : holds_) ShowForPeek(held.first);
    if (args_.peek) args_.peek(true);
    StartTimer(kPeekTimer, kPeekPollMs);
}

void Hotkeys::WatchPeek()
{
    if (GetAsyncKeyState(static_cast<int>(peekKey_)) & 0x8000) return;
    KillTimer(Handle(), kPeekTimer);
    peeking_ = false;
    ForgetClosed();
    for (const auto& held : holds_) ShowForPeek(held.first);
    if (args_.peek) args_.peek(false);
}

// A held window as found while Peek is down, at the keys' look otherwise. A
// window too busy to answer comes back from the mail (OnLate) to be asked
// again with what Peek wants by then.
void Hotkeys::ShowForPeek(HWND window)
{
    const auto held = holds_.find(window);
    if (held == holds_.end()) return;
    const auto found = args_.looks.FoundLookOf(WindowKey(window));
    if (!found) return;
    const WindowLook asked = held->second.Asked(*found);
    args_.changer.Request(window, peeking_ ? ShowAsFoundChange(*found, asked) : GiveBackChange(asked, *found), mail_.For(window));
}

// Each notch of the wheel is one step, up or down, of the window under the
// pointer, a window the program made click-through included; parts of a
// notch add up.
void Hotkeys::Wheeled(int delta, POINT at)
{
    const int steps = notches_.Add(delta);
    if (!steps) return;
    const HWND window = SeenWindowAt(at, [this](HWND window) {
        const auto found = args_.looks.FoundLookOf(WindowKey(window));
        return found && !found->ClickThrough();
    }, cloaking_);
    const HotkeyAction action = steps > 0 ? HotkeyAction::MoreOpaque : HotkeyAction::LessOpaque;
    for (int step = 0; step < std::abs(steps); ++step) Pressed(action, window);
}

namespace {

// The system's word on who has the screen; Unknown where it has none.
NotificationState NotificationStateNow(const SystemLibrary* shell32)
{
    using Query = HRESULT(WINAPI*)(int*);
    const auto query = shell32 ? shell32->Find<Query>("SHQueryUserNotificationState") : nullptr;
    int state = 0;
    return query && SUCCEEDED(query(&state)) ? static_cast<NotificationState>(state) : NotificationState::Unknown;
}

} // namespace

void Hotkeys::WatchFullscreen()
{
    const HWND front = GetForegroundWindow();
    const bool covers = front && IsOthersTopLevelWindow(front) && CoversItsMonitor(front);
    const bool letGo = LetKeysGo(covers, NotificationStateNow(shell32_.get()));
    if (letGo == letGo_) return;
    letGo_ = letGo;
    if (letGo) {
        listener_.reset(); // unregistered: the program in fullscreen gets the keys
        wheel_.reset();
        return;
    }
    Listen();
}

// The keys and the wheel taken again, as at the start; a key another
// program took meanwhile stays with it.
void Hotkeys::Listen()
{
    std::vector<bool> registered(chords_.size(), false);
    listener_ = std::make_unique<KeyListener>(Handle(), kPressedMessage, chords_, registered);
    if (wheelModifiers_) wheel_ = std::make_unique<WheelWatch>(args_.mouse, Handle(), kWheelMessage, *wheelModifiers_);
}

LRESULT Hotkeys::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kFullscreenTimer) {
        WatchFullscreen();
        return 0;
    }
    if (message == WM_TIMER && wParam == kPeekTimer) {
        WatchPeek();
        return 0;
    }
    if (message == kWheelMessage) {
        Wheeled(static_cast<int>(static_cast<INT_PTR>(wParam)), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    }
    if (message == kPressedMessage) {
        const auto index = static_cast<std::size_t>(wParam);
        if (index < actions_.size()) Pressed(actions_[index], reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return ToolWindow::HandleMessage(message, wParam, lParam);
}
