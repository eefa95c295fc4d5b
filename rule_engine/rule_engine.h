// RuleEngine: keeps every visible top-level window of other applications
// that a rule of monitor.ini matches at the rule's opacity, from the moment
// it appears, and gives each window back as it was found when it stops
// matching and when the engine goes. The rules are read when the engine is
// made and again whenever the file changes on disk, then on a thread of its
// own (a large file never holds the monitor's window); rules it cannot use are
// reported, each time, by `report`. The look a window was found in is the
// one its owner gives (FoundLooks), so that a window is given back as it
// was before any monitor changed it, and never while another running
// monitor holds it; a window another running monitor held first is left to
// it; at its first pass the engine gives back what monitors that have
// ended left changed. A window that the [Windows] names found
// in the last pass is theirs, and one that `heldElsewhere` claims is left
// alone. A window that draws its own transparency, or refuses a change
// (a program running as administrator), is left as it is and named once
// in reportRefusals. Every change goes through the changer, so nothing here
// waits on another application; a window too busy to answer one is looked
// at again a moment later, until it takes its look. Window events,
// follow-ups and the foreground watch run only while there is a rule; the
// pointer is watched only while a rule has a HoverAlpha, which the window
// under it takes.
#pragma once

#include "desktop/cloaking.h"
#include "desktop/process_names.h"
#include "desktop/window_events.h"
#include "settings/ini_file.h"
#include "rule_engine/sliced_pass.h"
#include "settings/settings_watch.h"
#include "rules/rule_ledger.h"
#include "rules/rule_set.h"
#include "looks/found_looks.h"
#include "transparency/give_backs.h"
#include "transparency/refusal_mail.h"
#include "transparency/window_changer.h"
#include "vcl/serial_worker.h"
#include "text/callback.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class RuleEngine {
public:
    struct Args {
        TIniFile& settings;
        WindowChanger& changer;
        FoundLooks& looks;
        GiveBacks& giveBacks;
        MouseHooks& mouse;
        Callback<bool(HWND)> heldElsewhere;
        Callback<void(const std::string&)> report;
        // The file was read; `clean`: its rules have nothing to report
        // (`report` tells the others, after this).
        Callback<void(bool clean)> read;
        // The windows left as they are, each program, class and reason once
        // for as long as `told` lives (the monitor's whole run, pauses too).
        Callback<void(const std::string&)> reportRefusals;
        RefusalsTold& told;
    };

    explicit RuleEngine(Args args);
    RuleEngine(const RuleEngine&) = delete;
    RuleEngine& operator=(const RuleEngine&) = delete;
    ~RuleEngine();

    // After a pass over the [Windows] names, which found `named`: every
    // other window is checked against the rules.
    void Pass(std::vector<HWND> named);

    // Looks at one window again, as after an event or when another holder,
    // such as a key, lets go of it.
    void Check(HWND window);

    // Reads the rules again at once, after the program wrote the file
    // itself, and checks every window against them; then `then` runs.
    void Reload(Callback<void()> then);

    // Tells, once per program, class and reason, why a window was left as
    // it is; for the [Windows] names too.
    void TellRefused(HWND window, Refusal refusal);

    // A peek: while on, every window the rules changed shows as found, and
    // the rules change nothing; when off, each gets the rule's look again.
    void ShowAsFound(bool asFound);

    // The windows the rules keep at their look, each with its rule's
    // section name.
    std::vector<std::pair<HWND, std::string>> HeldWindows();

private:
    // Reads the file on the reader's thread, then Loaded; one asked for
    // while a read is under way comes after it.
    void LoadSoon();
    void Loaded(IniFileRead read, std::optional<RuleSet> rules);
    void ReadFailed(const std::string& what);
    static void ReadWhenStill(const std::string& path, unsigned stillMs, std::size_t known, IniFileRead& read,
                              std::optional<RuleSet>& rules);
    // A save is read once the file has stood still this long, within a
    // second of the save (the watch looks twice a second); a doubtful read
    // is confirmed after kConfirmMs, at most twice.
    static constexpr unsigned kStillMs = 400;
    static constexpr unsigned kLongestStillWaitMs = 3000;
    static constexpr unsigned kConfirmMs = 450;
    static constexpr int kConfirmations = 2;
    bool Readable();
    void Apply(RuleSet rules);
    // Every window, listed on a thread of its own and looked at in slices
    // of the GUI thread's time (SlicedPass): the pass is under way when it
    // returns.
    void CheckAll();
    void LetGoOfClosed(std::vector<HWND> windows);
    void PassEnded();
    void GiveBackAll();
    void GiveBackOrphans();
    void Forget(HWND window);
    void GiveBackWindow(HWND window, const WindowLook& now);
    // The window is left as it is, and not tried again until the rules are
    // read again: it draws its own transparency, or refused a change.
    void Refuse(HWND window, Refusal refusal);
    void PointerAt(POINT at);

    Args args_;
    RuleSet rules_;
    RuleLedger ledger_;
    ProcessNames processNames_;
    Cloaking cloaking_; // a cloaked window is never the one under the pointer
    std::set<HWND> named_;
    std::set<HWND> refused_;
    RefusalMail mail_;
    HWND foreground_ = nullptr;
    HWND hovered_ = nullptr; // the window under the pointer, while a rule has HoverAlpha
    bool firstPass_ = true;
    bool orphansAfterPass_ = false; // the first pass is under way: orphans go back at its end
    bool showingFound_ = false;
    bool loading_ = false;
    bool loadAgain_ = false;
    bool ownWrite_ = false; // the next read is of the program's own write
    std::vector<Callback<void()>> afterNextLoad_; // for a load yet to start
    std::vector<Callback<void()>> afterThisLoad_; // for the load under way
    SettingsWatch watch_;
    std::unique_ptr<WindowEvents> events_;
    SlicedPass pass_; // over every window, in slices between the program's messages
    // Goes first: no read comes back to an engine half gone. A read owns
    // what it uses and has nothing to finish: the engine never waits for it.
    SerialWorker reader_{0};
};
