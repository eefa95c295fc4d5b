#include "monitor_form.h"

#include "monitor/monitor_design.h"
#include "monitor/name_pass.h"
#include "monitor/settings_editor.h"
#include "monitor/sign_in_shortcut.h"
#include "rule_engine/rule_writer.h"
#include "settings/problems_text.h"
#include "settings/settings_rules.h"
#include "looks/alpha.h"
#include "transparency/transparency.h"
#include "transparency/window_properties.h"
#include "runtime/wide_text.h"

#include <algorithm>
#include <optional>

TOpaluneMonitor* OpaluneMonitor = nullptr;

namespace {

// A longer Fade is this long: a change that takes longer looks like none.
constexpr std::int32_t kLongestFadeMs = 5000;
// Posted by the mouse hook's thread: the system had dropped the hook.
constexpr UINT kHookReinstalled = WM_APP + 50;

} // namespace

TOpaluneMonitor::TOpaluneMonitor(FormHost& application)
    : TForm(application, monitor_design::kForm),
      Timer1(*this, monitor_design::kTimer1),
      Image1(*this, monitor_design::kImage1),
      Timer2(*this, monitor_design::kTimer2),
      RxTrayIcon1(*this, monitor_design::kRxTrayIcon1),
      looks_(std::make_shared<DesktopProperties>(), ThisMonitor()),
      giveBacks_(changer_, looks_)
{
    giveBacks_.OnOwed = [this](std::size_t owed) { Owed(owed); };
    // From the hook's thread: a post, which the log takes on this one.
    mouse_.OnReinstalled = [this] { PostMessageW(Handle(), kHookReinstalled, 0, 0); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
    Timer2.OnTimer = [this] { Timer2Timer(); };
    RxTrayIcon1.OnClick = [this](TRxTrayIcon& sender, TMouseButton button, TShiftState shift, int x, int y) {
        RxTrayIcon1Click(sender, button, shift, x, y);
    };
    PopupMenu1.OnPopup = [this] { return PopupMenu1Popup(); };
    namesMail_.OnRefused = [this](HWND window, Refusal refusal) {
        if (rules_) rules_->TellRefused(window, refusal);
    };
    namesMail_.OnLate = [this](const std::vector<HWND>& windows) {
        if (!paused_ && !peeking_) SetNamedWindows(&windows);
    };
    SetPopupMenu(&PopupMenu1);
}

void TOpaluneMonitor::FormCreate()
{
    settings_ = std::make_unique<TIniFile>(MonitorSettingsPath());
    firstRun_ = GetFileAttributesW(Widen(settings_->FileName()).c_str()) == INVALID_FILE_ATTRIBUTES &&
                GetLastError() == ERROR_FILE_NOT_FOUND;
    const IniDocument& settings = settings_->Read();
    StartLog(settings.Value("Properties", "Log", kValueBufferSize).value_or(""));
    if (log_.Enabled()) {
        Application().LogTo([this](const std::string& line) { log_.Write(line); });
        log_.Write("started: process " + std::to_string(GetCurrentProcessId()) + ", " + settings_->FileName());
    }
    names_ = std::make_unique<TStringList>();
    ReadSection(settings, "Windows", *names_);
    Timer1.SetInterval(static_cast<std::uint32_t>(ReadInteger(settings, "Properties", "UpdateTime", 10000)));
    changer_.SetFade(static_cast<DWORD>(std::clamp(ReadInteger(settings, "Properties", "Fade", 0), 0, kLongestFadeMs)));
    rules_ = MakeRules();
    if (settings.HasSection("Hotkeys")) hotkeys_ = MakeHotkeys(settings);
    Timer1Timer();
    TellFirstRun();
}

// Once the icon is there to say it from.
void TOpaluneMonitor::TellFirstRun()
{
    if (!firstRun_ || !RxTrayIcon1.EnsureShown()) return;
    firstRun_ = false;
    if (!RxTrayIcon1.Notify("Opalune", "No monitor.ini here. Right-click the picture and choose Choose a window\u2026, or Edit monitor.ini."))
        log_.Write("the notification area took no notification of the first run");
}

// A log that cannot be kept where Log= names it is refused in a box, and
// one whose lines cannot be written is told in a box once: a box is the
// only place left to hear of it.
void TOpaluneMonitor::StartLog(const std::string& path)
{
    const auto told = [this, path](const std::string& why) {
        Application().ShowNotice("Log=" + path + " cannot be written (" + why + "): the monitor keeps no log there.", "log");
    };
    log_ = MonitorLog(path, told);
    if (const std::string why = log_.Unusable(settings_->FileName()); !why.empty()) {
        log_ = MonitorLog();
        told(why);
    }
}

std::unique_ptr<RuleEngine> TOpaluneMonitor::MakeRules()
{
    return std::make_unique<RuleEngine>(RuleEngine::Args{
        .settings = *settings_,
        .changer = changer_,
        .looks = looks_,
        .giveBacks = giveBacks_,
        .mouse = mouse_,
        .heldElsewhere = [this](HWND window) { return KeysHold(window); },
        .report = [this](const std::string& text) { Application().ShowNotice(text, "rules"); },
        .read = [this](bool clean) {
            log_.Write("monitor.ini read");
            if (clean) Application().WithdrawNotice("rules");
        },
        .reportRefusals = [this](const std::string& text) { Application().ShowNotice(text, "refusals"); },
        .told = told_,
    });
}

std::unique_ptr<Hotkeys> TOpaluneMonitor::MakeHotkeys(const IniDocument& settings)
{
    const auto memo = std::make_shared<SettingsWriteMemo>(); // Remember's and Forget's, on the writer's one thread
    std::vector<HotkeyProblem> problems;
    auto hotkeys = std::make_unique<Hotkeys>(
        ReadHotkeySettings(settings.Entries("Hotkeys")),
        Hotkeys::Args{
            .changer = changer_,
            .looks = looks_,
            .giveBacks = giveBacks_,
            .mouse = mouse_,
            .released = [this](HWND window) {
                if (rules_) rules_->Check(window);
            },
            .remember = [path = settings_->FileName(), memo](HWND window, const WindowLook& found, const WindowLook& present) {
                return RememberInSettings(path, window, found, present, *memo);
            },
            .rulesWritten = [this](Callback<void()> then) {
                if (rules_)
                    rules_->Reload(std::move(then));
                else
                    then();
            },
            .forget = [path = settings_->FileName(), memo](HWND window) { return ForgetInSettings(path, window, *memo); },
            .named = [this](HWND window) { return NameFinds(window); },
            .failed = [this](const std::string& note) { log_.Write("error: " + note); },
            .peek = [this](bool asFound) { Peek(asFound); },
            .pause = [this] { return TogglePause(); },
            .tell = [this](HWND window, const std::string& note) { return panels_ && panels_->Tell(window, note); },
        },
        problems);
    if (!problems.empty()) Application().ShowNotice(ProblemsText("hotkeys", problems), "hotkeys");
    return hotkeys;
}

std::string TOpaluneMonitor::TogglePause()
{
    if (!paused_) {
        paused_ = true;
        // The keys' object outlives the pause, because its Pause key must be able to end it; the
        // rules are destroyed and made anew on resuming.
        if (hotkeys_) {
            hotkeys_->GiveBackAll();
            hotkeys_->SetPaused(true);
        }
        rules_.reset();
        NamedWindowsNormal();
        log_.Write("paused");
        return "Paused";
    }
    // The flag must be down before the tick below, which would otherwise return at once; the new
    // rules are made before it too, so that its pass reaches them.
    paused_ = false;
    if (hotkeys_) hotkeys_->SetPaused(false);
    log_.Write("resumed");
    rules_ = MakeRules();
    Timer1Timer();
    return "Resumed";
}

void TOpaluneMonitor::Peek(bool asFound)
{
    // Set before Timer1Timer is called, which returns while a peek lasts. When a peek ends during
    // a pause the tick still does nothing, so the named windows stay normal.
    peeking_ = asFound;
    if (rules_) rules_->ShowAsFound(asFound);
    if (asFound)
        NamedWindowsNormal();
    else
        Timer1Timer();
}

std::vector<TMenuItem> TOpaluneMonitor::PopupMenu1Popup()
{
    const std::string folder = Folder();
    return MonitorMenuItems({
        .paused = paused_,
        .held = HeldWindows(),
        .startsAtSignIn = StartsAtSignIn(folder),
        .pause = [this] { TogglePause(); },
        .chooseWindow = [this] { ChooseWindow(); },
        .openPanel = [this](HWND window) { OpenPanel(window); },
        .editSettings = [this] {
            if (const std::string problem = editor_.Edit(Handle(), settings_->FileName()); !problem.empty())
                Application().ShowNotice(problem, "menu");
        },
        .openFinder = [this, folder] {
            if (const std::string problem = StartFinder(folder); !problem.empty()) Application().ShowNotice(problem, "menu");
        },
        .toggleSignIn = [this, folder] {
            if (const std::string problem = SetStartsAtSignIn(folder, !StartsAtSignIn(folder)); !problem.empty())
                Application().ShowNotice("Start at sign-in: " + problem, "menu");
        },
        .exit = [this] {
            endReason_ = "Exit in its menu";
            Close();
        },
    });
}

// Each window once, with what decides it: the keys over the names over the rules.
std::vector<HeldWindow> TOpaluneMonitor::HeldWindows()
{
    std::vector<HeldWindow> held;
    const auto listed = [&](HWND window) {
        return std::any_of(held.begin(), held.end(), [&](const HeldWindow& each) { return each.window == window; });
    };
    if (hotkeys_)
        for (const HWND window : hotkeys_->HeldWindows()) held.push_back({window, "keys"});
    // named_ dates from the last pass, so a window in it may have closed since.
    for (const HWND window : named_)
        if (IsWindow(window) && !listed(window)) held.push_back({window, "[Windows] name"});
    // The section's first five characters give way to "rule ": one of seven characters shows its
    // last two. At five or fewer nothing would be left to show, so the plain word stands alone.
    if (rules_)
        for (const auto& [window, section] : rules_->HeldWindows())
            if (!listed(window)) held.push_back({window, section.size() > 5 ? "rule " + section.substr(5) : "rule"});
    return held;
}

void TOpaluneMonitor::ChooseWindow()
{
    if (!pick_) {
        pick_ = std::make_unique<WindowPick>();
        pick_->OnChosen = [this](HWND window) { OpenPanel(window); };
    }
    UpdateWindow(Handle()); // what the menu covered is drawn again before the pick's picture of the screen
    pick_->Start();
}

void TOpaluneMonitor::OpenPanel(HWND window)
{
    if (!panels_) panels_ = std::make_unique<WindowPanels>(Application(), MakePanelActions());
    panels_->Open(window);
}

Hotkeys& TOpaluneMonitor::Hand()
{
    if (!hotkeys_) {
        hotkeys_ = MakeHotkeys(IniDocument());
        hotkeys_->SetPaused(paused_);
    }
    return *hotkeys_;
}

PanelActions TOpaluneMonitor::MakePanelActions()
{
    return {
        .opacity = [this](HWND window, std::uint8_t alpha) { Hand().SetOpacity(window, alpha); },
        .command = [this](HWND window, PanelCommand command) {
            switch (command) {
            case PanelCommand::ClickThrough: Hand().Act(window, HotkeyAction::ClickThrough); break;
            case PanelCommand::OnTop: Hand().Act(window, HotkeyAction::AlwaysOnTop); break;
            case PanelCommand::Normal: Hand().Act(window, HotkeyAction::Normal); break;
            case PanelCommand::Remember: Hand().Act(window, HotkeyAction::Remember); break;
            case PanelCommand::Forget: Hand().Act(window, HotkeyAction::Forget); break;
            }
        },
        .look = [this](HWND window) {
            const Hotkeys::AskedLook asked = Hand().AskedOf(window);
            return PanelLook{asked.alpha, asked.clickThrough, asked.topmost};
        },
        .closed = nullptr, // the panels' own
    };
}

bool TOpaluneMonitor::KeysHold(HWND window) { return hotkeys_ && hotkeys_->Holds(window); }

// Whether a [Windows] name finds the window, held by the keys or not: the
// name decides it again once the keys let go, so no rule of it would hold.
bool TOpaluneMonitor::NameFinds(HWND window)
{
    const auto& names = names_->Items();
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return FindTargetWindow(name) == window; });
}

// The folder the monitor runs in, where its monitor.ini is.
std::string TOpaluneMonitor::Folder() const
{
    return FolderOf(settings_->FileName());
}

// A name's window keeps no record of how it was found: normal it is.
void TOpaluneMonitor::NamedWindowsNormal()
{
    // named_ keeps its entries here; the next full pass of Timer1Timer replaces them.
    for (const HWND window : named_)
        if (IsWindow(window)) RestoreWindow(changer_, window);
}

void TOpaluneMonitor::Timer1Timer()
{
    if (paused_ || peeking_) return;
    SetNamedWindows(nullptr);
}

// The values are the file's as it is now, for all the names: the rules'
// watch reads it again on its reader's thread whenever it changes. With
// `only`, just those windows are set again (they did not answer in time);
// without it, this is the pass, and the rules then check every other window.
void TOpaluneMonitor::SetNamedWindows(const std::vector<HWND>* only)
{
    const IniDocument& settings = settings_->Current();
    const NamePass pass = PlanNamePass(names_->Items(), {
        .find = [](const std::string& name) -> std::optional<std::uintptr_t> {
            const HWND window = FindTargetWindow(name);
            return window ? std::optional(reinterpret_cast<std::uintptr_t>(window)) : std::nullopt;
        },
        .heldByKeys = [this](std::uintptr_t window) { return KeysHold(reinterpret_cast<HWND>(window)); },
        .alphaOf = [&](const std::string& name) { return ReadInteger(settings, "Windows", name, kRestoreAlpha); },
    });
    for (const NameChange& change : pass.changes) {
        const HWND window = reinterpret_cast<HWND>(change.window);
        if (only && std::find(only->begin(), only->end(), window) == only->end()) continue;
        const auto refusal = change.alpha == kRestoreAlpha ? RestoreWindow(changer_, window, namesMail_.For(window))
                                                           : ApplyAlpha(changer_, window, change.alpha, namesMail_.For(window));
        if (refusal && rules_) rules_->TellRefused(window, *refusal);
    }
    if (only) return;
    named_.clear();
    for (const std::uintptr_t window : pass.named) named_.push_back(reinterpret_cast<HWND>(window));
    if (rules_) rules_->Pass(named_);
}

TOpaluneMonitor::~TOpaluneMonitor()
{
    // The destructor's body runs before the members are destroyed, so the changer, the looks and
    // the log are still there for this.
    GiveBackEverything();
    log_.Write("ended: " + endReason_);
}

// The session ends once this returns, before the message loop would: what
// the keys and the rules changed is given back now.
void TOpaluneMonitor::OnEndSession()
{
    GiveBackEverything();
    log_.Write("ended: the session ends");
    log_ = MonitorLog(); // the process may end at any moment from here
}

// What the keys changed first, then what the rules did, and the last of it
// waited for, busy windows too, within the changer's bound; the log names
// how many did not answer within it.
void TOpaluneMonitor::GiveBackEverything()
{
    // Letting go of thousands of windows takes a while: a window busy when
    // the first give-backs reach it is waited for meanwhile, not given up on.
    changer_.StartPatientFinish();
    pick_.reset();
    panels_.reset();
    hotkeys_.reset();
    rules_.reset();
    changer_.FinishPatiently();
    if (const std::size_t left = giveBacks_.OwedAtTheEnd())
        log_.Write(std::to_string(left) + (left == 1 ? " window does" : " windows do") +
                   " not answer: each keeps its record, and the next monitor, or 256, gives its look back");
}

// A window too busy to take its look back is asked again until it does: the
// log says how many wait, and while paused so does the pause's note.
void TOpaluneMonitor::Owed(std::size_t owed)
{
    const std::string waiting = std::to_string(owed) + (owed == 1 ? " window does" : " windows do") + " not answer yet";
    log_.Write(owed ? waiting + ": each gets its look back as soon as it answers" : "every window has its look back");
    if (paused_ && hotkeys_) hotkeys_->TellPaused(owed ? "Paused; " + waiting : "Paused");
}

LRESULT TOpaluneMonitor::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kHookReinstalled) {
        log_.Write("the system had dropped the mouse hook (it answered too slowly): it is installed again");
        return 0;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}

// Without its icon the hidden monitor could not be reached: it stays shown,
// and tries again at the next tick, until the notification area has it.
void TOpaluneMonitor::Timer2Timer()
{
    if (!RxTrayIcon1.EnsureShown()) {
        if (!toldNoIcon_) log_.Write("the notification area took no icon: the window stays shown and tries again");
        toldNoIcon_ = true;
        return;
    }
    Timer2.SetEnabled(false);
    TellFirstRun();
    SetWindowState(TWindowState::wsMinimized);
    Hide();
}

void TOpaluneMonitor::RxTrayIcon1Click(TRxTrayIcon&, TMouseButton, TShiftState shift, int, int)
{
    // The shift state picks the actions, not the button argument. They run in the order given, and
    // each `break` leaves only the switch, so one click can carry out several.
    for (const TrayAction action : TrayActionsFor(shift)) {
        switch (action) {
        case TrayAction::CloseWindow:
            endReason_ = "closed from its tray icon";
            Close();
            break;
        case TrayAction::ShowNormal:
            Show();
            SetWindowState(TWindowState::wsNormal);
            break;
        case TrayAction::HideMinimized:
            SetWindowState(TWindowState::wsMinimized);
            Hide();
            break;
        }
    }
}
