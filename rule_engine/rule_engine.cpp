#include "rule_engine.h"

#include "desktop/desktop_window.h"
#include "rules/precedence.h"
#include "settings/file_bytes.h"
#include "settings/problems_text.h"
#include "settings/settings_rules.h"
#include "transparency/transparency.h"
#include "transparency/window_properties.h"
#include "vcl/top_level_windows.h"

#include <algorithm>
#include "runtime/wide_text.h"

#include <utility>

RuleEngine::RuleEngine(Args args)
    : args_(std::move(args)), watch_(args_.settings.FileName()),
      pass_([this](HWND window) { Check(window); }, [this](const std::vector<HWND>& windows) { LetGoOfClosed(windows); },
            [this] { PassEnded(); })
{
    mail_.OnRefused = [this](HWND window, Refusal refusal) { Refuse(window, refusal); };
    mail_.OnLate = [this](const std::vector<HWND>& windows) {
        for (const HWND window : windows) Check(window);
    };
    watch_.OnChanged = [this] { LoadSoon(); };
    watch_.OnUnreadable = [this] {
        if (args_.report)
            args_.report("monitor.ini cannot be read (" + FileErrorText(args_.settings.LastError()) +
                         "): the rules stay as they were read last, until it can be read again.");
    };
    // The rules of the file as it read last (at start, or before a pause);
    // a file changed since is read on the reader's thread, never here.
    if (Readable()) Apply(RuleSet(RuleSectionsOf(args_.settings.Current())));
    if (args_.settings.ChangedSinceRead()) LoadSoon();
}

// Runs while all members still exist, as giving back needs the ledger and the looks.
RuleEngine::~RuleEngine() { GiveBackAll(); }

void RuleEngine::LoadSoon()
{
    if (loading_) {
        loadAgain_ = true;
        return;
    }
    loading_ = true;
    afterThisLoad_ = std::exchange(afterNextLoad_, {});
    // A file the program wrote itself is whole: it is read at once.
    const unsigned stillMs = std::exchange(ownWrite_, false) ? 0 : kStillMs;
    const bool posted = reader_.Post([this, path = args_.settings.FileName(), known = rules_.Rules().size(), stillMs]() -> Callback<void()> {
        auto read = std::make_shared<IniFileRead>();
        auto rules = std::make_shared<std::optional<RuleSet>>();
        ReadWhenStill(path, stillMs, known, *read, *rules);
        return [this, read, rules] { Loaded(std::move(*read), std::move(*rules)); };
    }, [this](const std::string& what) { ReadFailed(what); });
    if (!posted) Loaded(TIniFile::ReadFromDisk(args_.settings.FileName()), std::nullopt); // no thread: here
}

// On the reader's thread: the file read once it has stood still, and its
// rules made. A read that would let windows go (fewer rules than `known`)
// or report problems is taken only when the file is still the same a
// moment later: an editor's save may have come in two parts after all.
void RuleEngine::ReadWhenStill(const std::string& path, unsigned stillMs, std::size_t known, IniFileRead& read,
                               std::optional<RuleSet>& rules)
{
    const std::wstring wide = Widen(path);
    for (int attempt = 0;; ++attempt) {
        if (stillMs) WaitUntilStill(wide, stillMs, kLongestStillWaitMs);
        const auto stamp = StampOfFile(wide);
        read = TIniFile::ReadFromDisk(path);
        rules.reset();
        if (!read.document) return;
        rules.emplace(RuleSectionsOf(*read.document));
        const bool doubtful = rules->Rules().size() < known || !rules->Problems().empty();
        if (!doubtful || attempt == kConfirmations) return;
        Sleep(kConfirmMs);
        if (StampOfFile(wide) == stamp) return;
    }
}

// The rules made on the reader's thread are those of the read; the file
// takes the read as itself unless it could not be read.
void RuleEngine::Loaded(IniFileRead read, std::optional<RuleSet> rules)
{
    loading_ = false;
    args_.settings.Take(std::move(read));
    std::vector<Callback<void()>> then = std::exchange(afterThisLoad_, {});
    if (Readable()) {
        if (!rules) rules.emplace(RuleSectionsOf(args_.settings.Current()));
        Apply(std::move(*rules));
        CheckAll();
        for (const auto& each : then) each();
    } else {
        // They wait for the read that succeeds, which the watch soon tries.
        afterNextLoad_.insert(afterNextLoad_.begin(), then.begin(), then.end());
    }
    if (std::exchange(loadAgain_, false)) LoadSoon();
}

// A read that went wrong leaves the rules as they are and is told; the next
// save is read again, and what waited for this read waits for that one.
void RuleEngine::ReadFailed(const std::string& what)
{
    loading_ = false;
    afterNextLoad_.insert(afterNextLoad_.begin(), afterThisLoad_.begin(), afterThisLoad_.end());
    afterThisLoad_.clear();
    if (args_.report)
        args_.report("monitor.ini could not be read (" + what +
                     "): the rules stay as they were read last, and the file is read again when it is next saved.");
    if (std::exchange(loadAgain_, false)) LoadSoon();
}

// A file that cannot be read for now leaves the rules as they are, and is
// tried again soon.
bool RuleEngine::Readable()
{
    if (args_.settings.Unreadable()) {
        watch_.ReadFailed();
        return false;
    }
    watch_.ReadSucceeded();
    return true;
}

void RuleEngine::Apply(RuleSet rules)
{
    rules_ = std::move(rules);
    refused_.clear();
    if (args_.read) args_.read(rules_.Problems().empty());
    if (!rules_.Problems().empty() && args_.report) args_.report(ProblemsText("rules", rules_.Problems()));
    if (rules_.Empty()) {
        events_.reset();
        return;
    }
    if (!events_) {
        try {
            events_ = std::make_unique<WindowEvents>(args_.mouse);
        } catch (const Exception& e) {
            // The passes still apply the rules, at their interval.
            if (args_.report) args_.report(e.Message() + ": new windows get their rules at the next pass.");
            return;
        }
        events_->OnWindow = [this](HWND window) { Check(window); };
        events_->OnForeground = [this](HWND now) {
            const HWND before = foreground_;
            foreground_ = now;
            Check(before);
            Check(now);
        };
        events_->OnPointer = [this](POINT at) { PointerAt(at); };
        events_->OnProblem = args_.report;
    }
    foreground_ = GetForegroundWindow();
    events_->WatchForeground(rules_.AsksForForeground());
    events_->WatchPointer(rules_.AsksForHover());
    events_->WatchMoves(rules_.AsksForFullscreen());
    if (!rules_.AsksForHover()) hovered_ = nullptr;
}

void RuleEngine::Reload(Callback<void()> then)
{
    watch_.Resync();
    ownWrite_ = true;
    if (then) afterNextLoad_.push_back(std::move(then));
    LoadSoon();
}

void RuleEngine::Pass(std::vector<HWND> named)
{
    named_ = std::set<HWND>(named.begin(), named.end());
    processNames_.ForgetEnded();
    if (std::exchange(firstPass_, false)) orphansAfterPass_ = true;
    CheckAll();
}

// The rules let go of the windows they hold that a pass's list does not
// have and that no longer exist: only those are asked, not every window
// the rules hold.
void RuleEngine::LetGoOfClosed(std::vector<HWND> windows)
{
    std::sort(windows.begin(), windows.end());
    for (const WindowProperties::Window key : args_.looks.HeldBy(Holder::Rules)) {
        const HWND window = WindowOfKey(key);
        if (!std::binary_search(windows.begin(), windows.end(), window) && !IsWindow(window)) Forget(window);
    }
}

// Once the first pass has claimed what the rules hold, what ended monitors
// left goes back.
void RuleEngine::PassEnded()
{
    if (std::exchange(orphansAfterPass_, false)) GiveBackOrphans();
}

// What monitors that have ended left changed, and no name or rule of this
// one claims, goes back as they found it.
void RuleEngine::GiveBackOrphans()
{
    std::vector<WindowProperties::Window> windows;
    for (const HWND window : TopLevelWindows()) windows.push_back(WindowKey(window));
    const auto claimed = [this](WindowProperties::Window window) { return named_.count(WindowOfKey(window)) != 0; };
    for (const auto& [key, found] : args_.looks.TakeOrphans(windows, claimed)) {
        const HWND window = WindowOfKey(key);
        args_.giveBacks.Request(window, GiveBackChange(found, LookOf(window)), GiveBack{found});
    }
}

// The rules let go of the window, and nothing is given back.
void RuleEngine::Forget(HWND window)
{
    ledger_.Forget(WindowKey(window));
    args_.looks.Drop(WindowKey(window), Holder::Rules);
}

// The rules let go of the window, which looks like `now`, and it gets back
// what they changed.
void RuleEngine::GiveBackWindow(HWND window, const WindowLook& now)
{
    const auto key = WindowKey(window);
    const auto back = args_.looks.Release(key, Holder::Rules);
    if (!back) {
        ledger_.Forget(key); // the keys hold it too, and give it back
        return;
    }
    args_.giveBacks.Request(window, ledger_.Release(key, back->found, now, back->shared), *back);
}

// The window the user sees under the pointer, a click-through one the rules
// hold included, takes its rule's HoverAlpha; the one it left, its look again.
void RuleEngine::PointerAt(POINT at)
{
    const HWND under =
        SeenWindowAt(at, [this](HWND window) { return args_.looks.Holds(WindowKey(window), Holder::Rules); }, cloaking_);
    if (under == hovered_) return;
    const HWND before = std::exchange(hovered_, under);
    Check(before);
    Check(under);
}

void RuleEngine::Refuse(HWND window, Refusal refusal)
{
    refused_.insert(window);
    Forget(window); // a claim that failed may have ended the hold already
    TellRefused(window, refusal);
}

void RuleEngine::TellRefused(HWND window, Refusal refusal)
{
    const auto names = OthersWindowExactNames(window, processNames_);
    if (!names || !args_.reportRefusals) return;
    if (const auto report = args_.told.Tell(refusal, names->exe, names->windowClass)) args_.reportRefusals(*report);
}

void RuleEngine::ShowAsFound(bool asFound)
{
    if (showingFound_ == asFound) return;
    // Set before the loop, since it makes Check return at once and so keeps events from undoing
    // the peek.
    showingFound_ = asFound;
    for (const RuleLedger::Key key : ledger_.Windows()) {
        const HWND window = WindowOfKey(key);
        const auto found = args_.looks.FoundLookOf(key);
        if (!found || !IsWindow(window)) continue;
        if (asFound)
            args_.changer.Request(window, ledger_.ShowFound(key, *found));
        else if (const auto change = ledger_.ShowAsked(key, *found))
            args_.changer.Request(window, *change, mail_.For(window));
    }
    // Catches up with what Check ignored during the peek: new windows, and ones that stopped
    // matching.
    if (!asFound) CheckAll();
}

// The rule is looked up again from the window's present facts, so a held window that no longer
// matches is left out.
std::vector<std::pair<HWND, std::string>> RuleEngine::HeldWindows()
{
    std::vector<std::pair<HWND, std::string>> held;
    for (const RuleLedger::Key key : ledger_.Windows()) {
        const HWND window = WindowOfKey(key);
        const auto facts = OthersWindowFoldedFacts(window, rules_.AsksForExe() ? &processNames_ : nullptr);
        if (!facts) continue;
        if (const Rule* rule = rules_.FirstMatch(*facts)) held.emplace_back(window, rule->section);
    }
    return held;
}

void RuleEngine::CheckAll()
{
    std::erase_if(refused_, [](HWND window) { return !IsWindow(window); });
    if (rules_.Empty() && args_.looks.HeldBy(Holder::Rules).empty() && !pass_.Running()) {
        PassEnded();
        return;
    }
    pass_.Start();
}

void RuleEngine::Check(HWND window)
{
    if (showingFound_ || !window || !IsWindowVisible(window)) return;
    const auto facts = OthersWindowFoldedFacts(window, rules_.AsksForExe() ? &processNames_ : nullptr);
    if (!facts) return;
    const Rule* rule = rules_.FirstMatch(*facts);
    const auto key = WindowKey(window);
    const bool held = args_.looks.Holds(key, Holder::Rules);
    const Decider decider = WhoDecides({.heldByKeys = args_.heldElsewhere && args_.heldElsewhere(window),
                                        .foundByName = named_.count(window) != 0,
                                        .ruleMatches = rule != nullptr});
    if (decider == Decider::Keys) return;
    if (decider == Decider::Name) {
        if (held) Forget(window);
        return;
    }
    if (decider == Decider::Nobody) {
        if (held) GiveBackWindow(window, LookOf(window));
        return;
    }
    if (refused_.count(window)) return;
    const WindowLook now = LookOf(window);
    if (!held && DrawsItsOwnTransparency(window, now)) {
        Refuse(window, Refusal::DrawsOwnTransparency);
        return;
    }
    // A window whose record cannot be kept is not changed; one another
    // running monitor held first is left to it.
    const auto claimed = args_.looks.Claim(key, Holder::Rules, now);
    if (!claimed) {
        Refuse(window, Refusal::NotRecorded);
        return;
    }
    if (!claimed->decides) return;
    const bool fullscreen = rule->fullscreenAlpha && CoversItsMonitor(window);
    if (const auto change = ledger_.Match(key, claimed->found, now, rule->LookFor(window == foreground_, window == hovered_, fullscreen)))
        args_.changer.Request(window, *change, mail_.For(window));
}

// A closed window has no look to return to, so only its records are dropped.
void RuleEngine::GiveBackAll()
{
    for (const WindowProperties::Window key : args_.looks.HeldBy(Holder::Rules)) {
        const HWND window = WindowOfKey(key);
        if (IsWindow(window))
            GiveBackWindow(window, LookOf(window));
        else
            Forget(window);
    }
}
