#include "rule_engine.h"

#include "desktop/desktop_window.h"

namespace {

RuleLedger::Key KeyOf(HWND window) { return reinterpret_cast<RuleLedger::Key>(window); }

} // namespace

RuleEngine::RuleEngine(Args args) : args_(std::move(args)), watch_(args_.settings.FileName())
{
    watch_.OnChanged = [this] {
        Load();
        CheckAll();
    };
    Load();
}

RuleEngine::~RuleEngine() { GiveBackAll(); }

void RuleEngine::Load()
{
    rules_ = RuleSet(RuleSectionsOf(args_.settings.Read()));
    if (!rules_.Problems().empty() && args_.report) args_.report(ProblemsText(rules_.Problems()));
    if (rules_.Empty()) {
        events_.reset();
        return;
    }
    if (!events_) {
        events_ = std::make_unique<WindowEvents>();
        events_->OnWindow = [this](HWND window) { Check(window); };
        events_->OnForeground = [this](HWND now) {
            const HWND before = foreground_;
            foreground_ = now;
            Check(before);
            Check(now);
        };
    }
    foreground_ = GetForegroundWindow();
    events_->WatchForeground(rules_.AsksForForeground());
}

void RuleEngine::Pass(std::vector<HWND> named)
{
    named_ = std::set<HWND>(named.begin(), named.end());
    processNames_.ForgetEnded();
    CheckAll();
}

void RuleEngine::CheckAll()
{
    for (const RuleLedger::Key key : ledger_.Windows())
        if (!IsWindow(reinterpret_cast<HWND>(key))) ledger_.Forget(key);
    if (rules_.Empty() && ledger_.Windows().empty()) return;
    EnumWindows(
        [](HWND window, LPARAM self) -> BOOL {
            reinterpret_cast<RuleEngine*>(self)->Check(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
}

void RuleEngine::Check(HWND window)
{
    if (!window || !IsWindowVisible(window)) return;
    const auto facts = OthersWindowFacts(window, rules_.AsksForExe() ? &processNames_ : nullptr);
    if (!facts || (args_.heldElsewhere && args_.heldElsewhere(window))) return;
    if (named_.count(window)) {
        ledger_.Forget(KeyOf(window));
        return;
    }
    const WindowLook now = LookOf(window);
    const Rule* rule = rules_.FirstMatch(*facts);
    const auto change = rule ? ledger_.Match(KeyOf(window), now, rule->AlphaFor(window == foreground_))
                             : ledger_.Unmatch(KeyOf(window), now);
    if (change) args_.changer.Request(window, *change);
}

void RuleEngine::GiveBackAll()
{
    for (const RuleLedger::Key key : ledger_.Windows()) {
        const HWND window = reinterpret_cast<HWND>(key);
        if (!IsWindow(window)) continue;
        if (const auto change = ledger_.Release(key)) args_.changer.Request(window, *change);
    }
}
