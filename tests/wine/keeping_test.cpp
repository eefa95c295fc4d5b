// Nothing left changed: what the monitor's rules and keys change on windows
// of another process goes back as it was found, however the monitor ends
// (closed, killed, at the end of a session), with two monitors at once,
// without passes, and for thousands of windows; keys act on the window
// that was in front when they were pressed; one problems box at a time.
#include "tests/common/desktop.h"
#include "monitor_fixture.h"
#include "target_window.h"

#include "looks/found_record.h"
#include "tests/common/case_name.h"
#include "transparency/window_changer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

namespace {

constexpr const char* kKeys = "[Hotkeys]\nLessOpaque=Ctrl+Alt+Down\nNormal=Ctrl+Alt+0\nClickThrough=Ctrl+Alt+T\n";

// A monitor of its own beside the fixture's, in a scratch directory of its own.
class SecondMonitor {
public:
    explicit SecondMonitor(const std::string& settings)
    {
        WriteBytes(scratch_.File("monitor.ini"), settings);
        process_ = std::make_unique<OpaluneProcess>(OpaluneCommandLine("monitor"), scratch_.Path());
        form_ = process_->WaitForWindow("TOpaluneMonitor");
    }
    HWND Form() const { return form_; }
    std::string Log() const { return ReadBytes(scratch_.File("monitor.log")); }
    OpaluneProcess& Process() { return *process_; }
    void Close()
    {
        PostMessageA(form_, WM_CLOSE, 0, 0);
        EXPECT_TRUE(process_->WaitForExit(10000));
    }

private:
    ScratchDirectory scratch_;
    std::unique_ptr<OpaluneProcess> process_;
    HWND form_ = nullptr;
};

bool HasRecord(HWND window) { return GetPropA(window, "Opalune.FoundLook") != nullptr; }

// How many monitors have marked the window as theirs.
int Holders(HWND window)
{
    int holders = 0;
    for (int slot = 0; slot < kHolderSlots; ++slot) holders += GetPropA(window, HolderSlotName(slot).c_str()) != nullptr;
    return holders;
}

class Keeping : public Monitor {
protected:
    void Press(const TargetWindow& target, const std::string& keys)
    {
        FocusForKeys(target.Handle());
        PressKey(keys);
    }
};

const std::string kRule150 = "[Properties]\nUpdateTime=0\n[Rule Kept]\nTitle=Keep Shared\nAlpha=150\n";

class TwoMonitors : public Keeping, public testing::WithParamInterface<bool> {};

// The second monitor takes the look the first found from the record on the
// window, not the 150 the first gave it; neither gives the window back
// while the other still holds it.
TEST_P(TwoMonitors, EndedInEitherOrderLeaveTheWindowAsItWas)
{
    TargetWindow target("Keep Shared");
    Settings(kRule150);
    Start();
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 150; }, 3000));
    SecondMonitor second(kRule150);
    ASSERT_NE(second.Form(), nullptr);
    // The second holds it too once its first pass has marked it, which may
    // come after its window shows.
    ASSERT_TRUE(WaitUntil([&] { return Holders(target.Handle()) == 2; }, 5000));
    if (GetParam()) {
        CloseAndExpectExitZero();
        EXPECT_EQ(target.Opacity(), 150) << "the first gave back a window the second holds";
        second.Close();
    } else {
        second.Close();
        EXPECT_EQ(target.Opacity(), 150) << "the second gave back a window the first holds";
        CloseAndExpectExitZero();
    }
    EXPECT_FALSE(target.Layered());
}

INSTANTIATE_TEST_SUITE_P(Table, TwoMonitors, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "FirstEndsFirst" : "SecondEndsFirst"; });

// A killed monitor gives nothing back; the next one to start gives back
// what it left, from the records on the windows: a window with an opacity
// of its own gets that back, and a click-through window can be clicked.
TEST_F(Keeping, AMonitorStartedAfterAKilledOneGivesBackWhatItLeft)
{
    TargetWindow own("Keep Own");
    own.SetOwnOpacity(200);
    TargetWindow keyed("Keep Keyed");
    Settings("[Properties]\nUpdateTime=0\n[Rule Own]\nTitle=Keep Own\nAlpha=90\n" + std::string(kKeys));
    Start();
    WaitUntilHidden();
    ASSERT_TRUE(WaitUntil([&] { return own.Opacity() == 90; }, 3000));
    Press(keyed, "ctrl+alt+t");
    ASSERT_TRUE(WaitUntil([&] { return (keyed.ExStyle() & WS_EX_TRANSPARENT) != 0; }, 2000));
    process_->Kill();
    EXPECT_EQ(own.Opacity(), 90);
    SecondMonitor next("[Properties]\nUpdateTime=0\n");
    EXPECT_TRUE(WaitUntil([&] { return own.Opacity() == 200 && own.Layered(); }, 3000)) << own.Opacity();
    EXPECT_TRUE(WaitUntil([&] { return !keyed.Layered() && !(keyed.ExStyle() & WS_EX_TRANSPARENT); }, 3000));
    next.Close();
}

// Killed in the middle of a fade, with the window then too busy to answer:
// the next monitor gives it back as soon as it answers again, not never.
TEST_F(Keeping, AMonitorKilledInAFadeLeavesABusyWindowForTheNextToGiveBack)
{
    TargetWindow target("Keep Fading");
    Settings("[Properties]\nUpdateTime=0\nFade=400\n[Rule Fading]\nTitle=Keep Fading\nAlpha=60\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return target.Layered() && target.Opacity() > 60 && target.Opacity() < 255; }, 3000));
    process_->Kill();
    ASSERT_TRUE(HasRecord(target.Handle()));
    target.AnswerSlowly(600);
    SecondMonitor next("[Properties]\nUpdateTime=0\nFade=200\nLog=monitor.log\n");
    // It cannot be given back while it answers so slowly.
    ASSERT_TRUE(WaitUntil([&] { return next.Log().find("1 window does not answer yet") != std::string::npos; }, 5000)) << next.Log();
    EXPECT_TRUE(target.Layered());
    target.AnswerSlowly(0);
    EXPECT_TRUE(WaitUntil([&] { return !target.Layered() && !HasRecord(target.Handle()); }, 3000)) << target.Opacity();
    EXPECT_TRUE(WaitUntil([&] { return next.Log().find("every window has its look back") != std::string::npos; }, 3000)) << next.Log();
    next.Close();
}

// A window too busy to answer when a rule or a name first asks, with no
// passes to ask again: it gets its look as soon as it answers, not at its
// next event.
struct LateCase {
    const char* name;
    const char* settings;
};

std::ostream& operator<<(std::ostream& out, const LateCase& c) { return out << c.name; }

class AnsweredTooLate : public Keeping, public testing::WithParamInterface<LateCase> {};

TEST_P(AnsweredTooLate, TheWindowIsAskedAgain)
{
    TargetWindow target("Keep Late");
    target.AnswerSlowly(600);
    Settings(std::string("[Properties]\nUpdateTime=0\n") + GetParam().settings);
    Start();
    // The question the change waits on is being answered, too late for it.
    ASSERT_TRUE(WaitUntil([&] { return target.SlowAnswers() > 0; }, 5000));
    target.AnswerSlowly(0);
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 90; }, 3000)) << target.Opacity();
    CloseAndExpectExitZero();
}

INSTANTIATE_TEST_SUITE_P(Table, AnsweredTooLate,
                         testing::Values(LateCase{"a rule", "[Rule Late]\nTitle=Keep Late\nAlpha=90\n"},
                                         LateCase{"a name", "[Windows]\nKeep Late=90\n"}),
                         CaseName());

// Paused while a window the keys changed does not answer: it gets its look
// back as soon as it answers, still paused, and the note says it waits.
TEST_F(Keeping, PauseGivesBackAWindowThatAnswersLate)
{
    TargetWindow keyed("Keep Pause Busy");
    TargetWindow focus("Keep Pause Focus");
    StartHidden(std::string("[Properties]\nUpdateTime=0\nLog=monitor.log\n") + kKeys + "Pause=Ctrl+Alt+Home\n");
    Press(keyed, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return keyed.Opacity() == 239; }, 3000));
    keyed.AnswerSlowly(600);
    FocusForKeys(focus.Handle());
    // Asked, not taken to answer from a moment ago.
    ASSERT_TRUE(WaitUntil([&] { return LastAnswerIsStale(keyed); }, 1000, 5));
    PressKey("ctrl+alt+Home");
    EXPECT_TRUE(NoteSays("Paused; 1 window does not answer yet"));
    EXPECT_TRUE(keyed.Layered());
    keyed.AnswerSlowly(0);
    EXPECT_TRUE(WaitUntil([&] { return !keyed.Layered() && !HasRecord(keyed.Handle()); }, 3000)) << keyed.Opacity();
    EXPECT_TRUE(NoteSays("Paused"));
    const std::string log = ReadBytes(scratch_.File("monitor.log"));
    EXPECT_NE(log.find("1 window does not answer yet: each gets its look back as soon as it answers"), std::string::npos) << log;
    CloseAndExpectExitZero();
}

// A monitor whose rule claims a window a killed one left keeps the record:
// at its end the window goes back to the look the first one found.
TEST_F(Keeping, ARuleThatClaimsALeftWindowGivesBackItsFoundLook)
{
    TargetWindow target("Keep Shared");
    Settings(kRule150);
    Start();
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 150; }, 3000));
    process_->Kill();
    SecondMonitor next("[Properties]\nUpdateTime=0\n[Rule Kept]\nTitle=Keep Shared\nAlpha=120\n");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 120; }, 3000));
    next.Close();
    EXPECT_FALSE(target.Layered());
}


// The one-shot's 256 after a killed monitor whose rule made the window
// click-through and on top: all of the found look comes back, not only the
// layered flag, and the record goes with it.
TEST_F(Keeping, TheOneShotsNormalGivesBackAllAKilledMonitorLeft)
{
    TargetWindow target("Keep Whole");
    Settings("[Properties]\nUpdateTime=0\n[Rule Whole]\nTitle=Keep Whole\nAlpha=150\nClickThrough=yes\nAlwaysOnTop=yes\n");
    Start();
    constexpr DWORD kOverlays = WS_EX_TRANSPARENT | WS_EX_TOPMOST;
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 150 && (target.ExStyle() & kOverlays) == kOverlays; }, 3000));
    process_->Kill();
    ASSERT_TRUE(HasRecord(target.Handle()));
    const OneShotResult result = RunOneShot(OpaluneCommandLine("256 Keep Whole"));
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(target.ExStyle() & (kOverlays | WS_EX_LAYERED), 0u) << std::hex << target.ExStyle();
    EXPECT_FALSE(HasRecord(target.Handle()));
}

// 256 on a window a running monitor holds, by its rule and by a key: the
// monitor's next change puts the record back, so that after a kill 256
// still gives all of the found look back (on top was left for good).
TEST_F(Keeping, TheOneShotsNormalOnAHeldWindowLeavesItsRecordForTheNext)
{
    TargetWindow ruled("Keep Held Ruled");
    TargetWindow keyed("Keep Held Keyed");
    StartHidden(std::string("[Properties]\nUpdateTime=200\n[Rule Held]\nTitle=Keep Held Ruled\nAlpha=100\nAlwaysOnTop=yes\n") + kKeys);
    const auto onTop = [](const TargetWindow& target) { return (target.ExStyle() & WS_EX_TOPMOST) != 0; };
    ASSERT_TRUE(WaitUntil([&] { return ruled.Opacity() == 100 && onTop(ruled); }, 3000));
    Press(keyed, "ctrl+alt+t");
    ASSERT_TRUE(WaitUntil([&] { return (keyed.ExStyle() & WS_EX_TRANSPARENT) != 0; }, 3000));
    for (const char* name : {"Keep Held Ruled", "Keep Held Keyed"})
        ASSERT_TRUE(RunOneShot(OpaluneCommandLine(std::string("256 ") + name)).ended);
    // The rule's next pass takes the window again, record first.
    ASSERT_TRUE(WaitUntil([&] { return ruled.Opacity() == 100 && HasRecord(ruled.Handle()); }, 3000));
    Press(keyed, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return keyed.Opacity() == 239 && HasRecord(keyed.Handle()); }, 3000));
    process_->Kill();
    for (const char* name : {"Keep Held Ruled", "Keep Held Keyed"})
        ASSERT_TRUE(RunOneShot(OpaluneCommandLine(std::string("256 ") + name)).ended);
    for (const TargetWindow* target : {&ruled, &keyed}) {
        EXPECT_EQ(target->ExStyle() & (WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TRANSPARENT), 0u) << std::hex << target->ExStyle();
        EXPECT_FALSE(HasRecord(target->Handle()));
    }
}

// Two monitors whose rules both match a window: the first to hold it
// decides while both run, the second takes over when the first ends, and
// the window goes back when the last one ends.
TEST_F(Keeping, TheFirstMonitorToHoldAWindowDecidesIt)
{
    TargetWindow target("Keep Contested");
    TargetWindow witness("Keep Witness");
    Settings("[Properties]\nUpdateTime=200\n[Rule A]\nTitle=Keep Contested\nAlpha=100\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 100; }, 3000));
    SecondMonitor second("[Properties]\nUpdateTime=200\n[Rule B]\nTitle=Keep Contested\nAlpha=150\n"
                         "[Rule Witness]\nTitle=Keep Witness\nAlpha=50\n");
    ASSERT_TRUE(WaitUntil([&] { return witness.Opacity() == 50; }, 3000));
    for (int round = 0; round < 3; ++round) {
        WaitForPasses(witness); // the second monitor has passed over the window since
        EXPECT_EQ(target.Opacity(), 100) << "round " << round;
    }
    CloseAndExpectExitZero();
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 150; }, 3000)) << target.Opacity();
    second.Close();
    EXPECT_FALSE(target.Layered());
    EXPECT_FALSE(HasRecord(target.Handle()));
}

// Another monitor's rule held the window first: its keys change nothing
// here and say so, so that the keys and the other monitor's passes never
// undo each other; the other monitor's look stays, and so does its record.
TEST_F(Keeping, TheKeysLeaveAWindowAnotherMonitorHeldFirst)
{
    TargetWindow target("Keep Keys Contested");
    SecondMonitor first("[Properties]\nUpdateTime=200\n[Rule A]\nTitle=Keep Keys Contested\nAlpha=150\n");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 150; }, 3000));
    StartHidden(std::string("[Properties]\nUpdateTime=0\n") + kKeys);
    Press(target, "ctrl+alt+Down");
    EXPECT_TRUE(NoteSays("Not changed: another monitor holds this window"));
    Press(target, "ctrl+alt+t");
    EXPECT_TRUE(WaitUntil([&] { return process_->FindWindowOfClass("OpaluneFeedbackNote") != nullptr; }, 2000));
    EXPECT_EQ(target.Opacity(), 150);
    EXPECT_EQ(target.ExStyle() & WS_EX_TRANSPARENT, 0u);
    CloseAndExpectExitZero();
    EXPECT_EQ(target.Opacity(), 150);
    EXPECT_TRUE(HasRecord(target.Handle()));
    first.Close();
    EXPECT_FALSE(target.Layered());
}

// A window whose application answers only now and then (busy 600 ms of
// every 650) still gets its look back when the monitor closes; what could
// not be given back would keep its record for the next monitor.
TEST_F(Keeping, BusyWindowsAreGivenBackWhenTheMonitorCloses)
{
    std::vector<std::unique_ptr<TargetWindow>> busy;
    for (int i = 0; i < 6; ++i)
        busy.push_back(std::make_unique<TargetWindow>(
            TargetWindow::Args{.title = "Keep Busy " + std::to_string(i), .busyMs = 600, .busyEveryMs = 650}));
    Settings("[Properties]\nUpdateTime=200\n[Rule Busy]\nTitle=Keep Busy *\nAlpha=90\nAlwaysOnTop=yes\n");
    Start();
    for (const auto& window : busy) ASSERT_TRUE(WaitUntil([&] { return window->Opacity() == 90; }, 10000));
    CloseAndExpectExitZero();
    for (const auto& window : busy) {
        EXPECT_EQ(window->ExStyle() & (WS_EX_LAYERED | WS_EX_TOPMOST), 0u) << std::hex << window->ExStyle();
        EXPECT_EQ(HasRecord(window->Handle()), (window->ExStyle() & WS_EX_LAYERED) != 0);
    }
}

// A window whose application is busy just as the monitor closes: the end
// asks it again, for two and a half seconds in all, so one busy for two
// seconds gets its look back; one that never answers keeps its record for
// the next monitor, and the log says so.
struct BusyAtTheEndCase {
    const char* name;
    bool answersAgain; // after two seconds; else never
};

std::ostream& operator<<(std::ostream& out, const BusyAtTheEndCase& c) { return out << c.name; }

class BusyAtTheEnd : public Keeping, public testing::WithParamInterface<BusyAtTheEndCase> {};

TEST_P(BusyAtTheEnd, TheEndWaitsForItWithinItsBoundAndTheLogTellsWhatIsLeft)
{
    const bool answersAgain = GetParam().answersAgain;
    TargetWindow window("Keep Busy At The End");
    Settings("[Properties]\nUpdateTime=0\nLog=monitor.log\n[Rule Busy]\nTitle=Keep Busy At The End\nAlpha=90\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return window.Opacity() == 90; }, 5000));
    if (answersAgain)
        window.BusyFor(2000);
    else
        window.StopAnswering();
    CloseAndExpectExitZero();
    const std::string log = ReadBytes(scratch_.File("monitor.log"));
    EXPECT_EQ(window.Layered(), !answersAgain) << log;
    EXPECT_EQ(HasRecord(window.Handle()), !answersAgain);
    EXPECT_EQ(log.find("1 window does not answer: each keeps its record") != std::string::npos, !answersAgain) << log;
}

INSTANTIATE_TEST_SUITE_P(Table, BusyAtTheEnd,
                         testing::Values(BusyAtTheEndCase{"busy for two seconds", true},
                                         BusyAtTheEndCase{"never answers again", false}),
                         CaseName());

// Windows on one thread of the test, in numbers.
class Crowd {
public:
    explicit Crowd(int count) : thread_([this, count] { Run(count); })
    {
        WaitUntil([&] { return ready_.load(); }, 60000);
    }
    ~Crowd()
    {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    const std::vector<HWND>& Windows() const { return windows_; }
    // From now on the crowd's thread takes `ms` over each change of a
    // window's style, as a busy application does.
    void SlowDown(DWORD ms) const
    {
        for (const HWND window : windows_) SetWindowLongPtrA(window, GWLP_USERDATA, static_cast<LONG_PTR>(ms));
    }
    int Count(const std::function<bool(HWND)>& holds) const
    {
        int n = 0;
        for (const HWND window : windows_) n += holds(window);
        return n;
    }
    // The crowd's thread answers nothing for `ms` from now on, as an
    // application busy with work of its own does.
    void BusyFor(DWORD ms)
    {
        busy_ = false;
        PostThreadMessageA(threadId_, kBusyMessage, ms, 0);
        WaitUntil([&] { return busy_.load(); }, 10000);
    }

private:
    static constexpr UINT kBusyMessage = WM_APP + 1;

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_STYLECHANGING && wParam == static_cast<WPARAM>(GWL_EXSTYLE))
            Sleep(static_cast<DWORD>(GetWindowLongPtrA(window, GWLP_USERDATA)));
        return DefWindowProcA(window, message, wParam, lParam);
    }

    void Run(int count)
    {
        threadId_ = GetCurrentThreadId();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "OpaluneKeepCrowd";
        RegisterClassA(&wc);
        for (int i = 0; i < count; ++i)
            windows_.push_back(CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, ("Keep Crowd " + std::to_string(i)).c_str(),
                                               WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr, wc.hInstance, nullptr));
        ready_ = true;
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            if (msg.message == kBusyMessage && !msg.hwnd) {
                busy_ = true;
                Sleep(static_cast<DWORD>(msg.wParam));
            }
            DispatchMessageA(&msg);
        }
        for (const HWND window : windows_) DestroyWindow(window);
    }

    std::vector<HWND> windows_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> busy_{false};
    DWORD threadId_ = 0;
    std::thread thread_;
};

bool LayeredAt(HWND window, int alpha)
{
    BYTE value = 0;
    DWORD flags = 0;
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) && GetLayeredWindowAttributes(window, nullptr, &value, &flags) &&
           value == alpha;
}

// Many windows, and their application busy for a while just as the monitor
// closes: the first give-backs wait for it while the monitor still asks for
// the rest, and are not given up on for that.
struct ManyWindowsCase {
    const char* name;
    int count;
    DWORD busyAtTheCloseMs;
};

std::ostream& operator<<(std::ostream& out, const ManyWindowsCase& c) { return out << c.name; }

class ManyWindows : public Keeping, public testing::WithParamInterface<ManyWindowsCase> {};

TEST_P(ManyWindows, AreAllGivenBackWhenTheMonitorCloses)
{
    const int count = GetParam().count;
    Crowd crowd(count);
    // No passes: a crowd still busy with its windows' first drawing when the
    // first pass asks may not answer it in time, and is asked again soon.
    Settings("[Properties]\nUpdateTime=0\n[Rule Crowd]\nTitle=Keep Crowd *\nAlpha=100\n");
    Start();
    const auto atTheRule = [&] { return crowd.Count([](HWND w) { return LayeredAt(w, 100); }); };
    ASSERT_TRUE(WaitUntil([&] { return atTheRule() == count; }, 60000)) << atTheRule() << " of " << count << " at the rule";
    if (GetParam().busyAtTheCloseMs) crowd.BusyFor(GetParam().busyAtTheCloseMs);
    PostMessageA(form_, WM_CLOSE, 0, 0);
    ASSERT_TRUE(process_->WaitForExit(60000));
    EXPECT_EQ(crowd.Count([](HWND w) { return (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }), 0);
    EXPECT_EQ(crowd.Count(HasRecord), 0);
}

// Closed in the middle of its first pass over 1,100 windows: every change
// asked for, made or still on its way to a worker, is given back, the
// on-top state and the click-through bit with the rest.
TEST_F(Keeping, ClosedDuringItsFirstPassItGivesEveryWindowBack)
{
    Crowd crowd(1100);
    Settings("[Properties]\nUpdateTime=0\n[Rule Crowd]\nTitle=Keep Crowd *\nAlpha=100\nClickThrough=yes\nAlwaysOnTop=yes\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return crowd.Count([](HWND w) { return LayeredAt(w, 100); }) >= 100; }, 30000));
    PostMessageA(form_, WM_CLOSE, 0, 0);
    ASSERT_TRUE(process_->WaitForExit(60000));
    EXPECT_EQ(crowd.Count([](HWND w) { return (GetWindowLongA(w, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TRANSPARENT)) != 0; }), 0);
    EXPECT_EQ(crowd.Count(HasRecord), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ManyWindows,
                         testing::Values(ManyWindowsCase{"1000", 1000, 0}, ManyWindowsCase{"2000", 2000, 0},
                                         ManyWindowsCase{"2000 busy for a second at the close", 2000, 1000}),
                         CaseName());

// An application that answers, but slowly: giving its windows back takes
// longer than the end waits for a busy window (150 windows at 25 ms each,
// some 3.75 s against 2.5 s), and each of them still gets its look back.
TEST_F(Keeping, AllWindowsOfASlowApplicationAreGivenBackHoweverLongItTakes)
{
    constexpr int kWindows = 150;
    Crowd crowd(kWindows);
    Settings("[Properties]\nUpdateTime=0\n[Rule Crowd]\nTitle=Keep Crowd *\nAlpha=100\n");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return crowd.Count([](HWND w) { return LayeredAt(w, 100); }) == kWindows; }, 60000));
    crowd.SlowDown(25);
    const ULONGLONG closed = GetTickCount64();
    PostMessageA(form_, WM_CLOSE, 0, 0);
    ASSERT_TRUE(process_->WaitForExit(60000));
    const ULONGLONG took = GetTickCount64() - closed;
    EXPECT_EQ(crowd.Count([](HWND w) { return (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }), 0) << took << " ms";
    EXPECT_EQ(crowd.Count(HasRecord), 0);
    EXPECT_GT(took, WindowChanger::kPatientFinishMs) << "the crowd must take longer than the end's bound to show the fault";
}

// Without passes, Normal looks at the window against the rules as they are
// now: the edited rule's look, or the window as found when the rule is gone.
TEST_F(Keeping, NormalWithoutPassesTakesTheRulesAsTheyAreNow)
{
    TargetWindow target("Keep Normal");
    Settings("[Properties]\nUpdateTime=0\n[Rule Normal]\nTitle=Keep Normal\nAlpha=150\n" + std::string(kKeys));
    Start();
    WaitUntilHidden();
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 150; }, 3000));
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 134; }, 2000));
    EditSettings("[Properties]\nUpdateTime=0\n[Rule Normal]\nTitle=Keep Normal\nAlpha=100\n" + std::string(kKeys));
    Press(target, "ctrl+alt+0");
    EXPECT_TRUE(WaitUntil([&] { return target.Opacity() == 100; }, 3000)) << target.Opacity();
    Press(target, "ctrl+alt+Down");
    ASSERT_TRUE(WaitUntil([&] { return target.Opacity() == 84; }, 2000));
    EditSettings("[Properties]\nUpdateTime=0\n" + std::string(kKeys));
    Press(target, "ctrl+alt+0");
    EXPECT_TRUE(WaitUntil([&] { return !target.Layered(); }, 3000));
    CloseAndExpectExitZero();
}

// A key acts on the window in front when it was pressed, however busy the
// monitor is: here with a reload of 50,000 rule sections under way.
TEST_F(Keeping, AKeyActsOnTheWindowInFrontWhenItWasPressed)
{
    TargetWindow pressed("Keep Pressed");
    TargetWindow next("Keep Next");
    Settings(kKeys);
    Start();
    WaitUntilHidden();
    std::string many = kKeys;
    for (int i = 0; i < 50000; ++i) many += "[Rule " + std::to_string(i) + "]\nClass=Keep No Such " + std::to_string(i) + "\n";
    EditSettings(many);
    Press(pressed, "ctrl+alt+Down");
    next.Activate();
    EXPECT_TRUE(WaitUntil([&] { return pressed.Opacity() == 239; }, 10000));
    EXPECT_FALSE(next.Layered());
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(form_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer), 0);
    CloseAndExpectExitZero();
}

// The window a real click brings in front gets the rule's Alpha, the one
// it left its InactiveAlpha, though Wine reports no such click.
TEST_F(Keeping, TheFrontSwapsWithRealClicks)
{
    TargetWindow first("Keep Click 1");
    TargetWindow second("Keep Click 2");
    SetWindowPos(first.Handle(), nullptr, 100, 100, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(second.Handle(), nullptr, 400, 100, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
    Settings("[Properties]\nUpdateTime=0\n[Rule Click]\nTitle=Keep Click ?\nAlpha=230\nInactiveAlpha=160\n");
    Start();
    WaitUntilHidden();
    ASSERT_TRUE(WaitUntil([&] { return first.Layered() && second.Layered(); }, 3000));
    for (TargetWindow* front : {&second, &first, &second}) {
        const TargetWindow* back = front == &first ? &second : &first;
        RECT at{};
        GetWindowRect(front->Handle(), &at);
        ClickAt({(at.left + at.right) / 2, (at.top + at.bottom) / 2}, MouseButton::Left);
        EXPECT_TRUE(WaitUntil([&] { return front->Opacity() == 230 && back->Opacity() == 160; }, 2000))
            << front->Opacity() << " " << back->Opacity();
    }
    CloseAndExpectExitZero();
}

// Saving a file whose rule cannot be used, again and again, shows one box,
// and it says what the file says now: a newer problem takes its place, and
// the file mended closes it.
TEST_F(Keeping, TheOneProblemsBoxSaysWhatTheFileSaysNow)
{
    TargetWindow anchor("Keep Anchor");
    const auto file = [](int alpha, const char* misspelt) {
        return "[Properties]\nUpdateTime=0\n[Rule Anchor]\nTitle=Keep Anchor\nAlpha=" + std::to_string(alpha) +
               "\n[Rule Bad]\n" + misspelt + "=x\n";
    };
    Settings(file(10, "Titel"));
    Start();
    ASSERT_TRUE(WaitUntil([&] { return process_->VisibleBoxes() == 1; }, 5000));
    for (int alpha : {11, 12, 13}) {
        EditSettings(file(alpha, "Titel"));
        ASSERT_TRUE(WaitUntil([&] { return anchor.Opacity() == alpha; }, 3000)); // the reload has run
        EXPECT_EQ(process_->VisibleBoxes(), 1);
    }
    const auto saying = [&](const char* word) {
        const std::vector<std::string> texts = process_->VisibleBoxTexts();
        return texts.size() == 1 && texts[0].find(word) != std::string::npos;
    };
    EXPECT_TRUE(saying("Titel"));
    EditSettings(file(14, "Klass"));
    ASSERT_TRUE(WaitUntil([&] { return anchor.Opacity() == 14; }, 3000));
    EXPECT_TRUE(WaitUntil([&] { return saying("Klass"); }, 3000)) << process_->VisibleBoxes() << " boxes";
    EditSettings("[Properties]\nUpdateTime=0\n[Rule Anchor]\nTitle=Keep Anchor\nAlpha=15\n");
    ASSERT_TRUE(WaitUntil([&] { return anchor.Opacity() == 15; }, 3000));
    EXPECT_TRUE(WaitUntil([&] { return process_->VisibleBoxes() == 0; }, 3000)) << "the mended file's box stays";
    CloseAndExpectExitZero();
}

TEST_F(Keeping, RulesThatCanNeverMatchAreNamedInTheBox)
{
    Settings("[Properties]\nUpdateTime=0\n[Rule]\nTitle=x\n[Rule Folder]\nExe=C:\\Apps\\tool.exe\n");
    Start();
    const auto box = process_->WaitForMessageBox(5000);
    ASSERT_TRUE(box);
    EXPECT_NE(box->text.find("[Rule] has no name"), std::string::npos) << box->text;
    EXPECT_NE(box->text.find("[Rule Folder] Exe: names a folder"), std::string::npos) << box->text;
    CloseAndExpectExitZero();
}

// The count the next case reads can move: handles a process opens on
// purpose are in it, and go when it closes them.
TEST(KernelHandles, HandlesAProcessOpensAreCounted)
{
    const DWORD self = GetCurrentProcessId();
    const DWORD before = KernelHandlesOf(self);
    ASSERT_GT(before, 0u);
    std::vector<HANDLE> events;
    for (int i = 0; i < 40; ++i) events.push_back(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    EXPECT_GE(KernelHandlesOf(self), before + 40);
    for (const HANDLE event : events) CloseHandle(event);
    EXPECT_LT(KernelHandlesOf(self), before + 40);
}

// With no passes, the names of programs that came and went do not keep
// their processes' handles.
TEST_F(Keeping, ProcessesThatEndedLeaveNoHandlesWithoutPasses)
{
    Settings("[Properties]\nUpdateTime=0\n[Rule Programs]\nExe=keep*.exe\nAlpha=77\n");
    Start();
    const std::string program = scratch_.File("keepwindow.exe");
    ASSERT_TRUE(CopyFileA((BinDirectory() + "\\window.exe").c_str(), program.c_str(), TRUE));
    const auto runOne = [&](int i) {
        const std::string title = "Keep Program " + std::to_string(i);
        const OpaluneProcess run("\"" + program + "\" \"" + title + "\"", "", program);
        HWND window = nullptr;
        const bool changed = WaitUntil([&] { return (window = FindWindowA(nullptr, title.c_str())) && LayeredAt(window, 77); }, 5000);
        PostMessageA(window, WM_CLOSE, 0, 0);
        return run.WaitForExit(5000) && changed;
    };
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(runOne(i));
    const DWORD after10 = process_->HandleCount();
    for (int i = 10; i < 60; ++i) ASSERT_TRUE(runOne(i));
    EXPECT_LT(process_->HandleCount(), after10 + 15) << "from " << after10;
    CloseAndExpectExitZero();
}

} // namespace
