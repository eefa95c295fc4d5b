// Why the program leaves a window as it is, and how it says so: once, in the
// note, for a key or the wheel; once per program and class and reason, in
// the rules' box, for names and rules, so that a refusing window costs one
// message and never one at every pass. Pure, so the texts and the once are
// tested natively.
#pragma once

#include "looks/window_change.h"

#include <optional>
#include <set>
#include <string>
#include <tuple>

enum class Refusal {
    DrawsOwnTransparency, // per-pixel alpha (UpdateLayeredWindow): any change would freeze it
    Administrator,        // the system denied the change: the window's program runs elevated
    Refused,              // the window kept its look: its application would not have the change
    NotRecorded,          // the look it was found in could not be kept on it
};

// The refusal a change's outcome is, if any (not answering is not one: the
// window is tried again later).
std::optional<Refusal> RefusalOf(ChangeOutcome outcome);

// "Not changed: this window belongs to a program running as administrator".
std::string RefusalNote(Refusal refusal);
// A line of the rules' box, naming the window's program and class.
std::string RefusalReport(Refusal refusal, const std::string& exe, const std::string& windowClass);

// The refusals told so far. A report names every one of them, so that a
// newer report that takes the place of one still waiting to be shown loses
// none.
class RefusalsTold {
public:
    // The report to show when this refusal of this program and class is new;
    // nothing when it was told before.
    std::optional<std::string> Tell(Refusal refusal, const std::string& exe, const std::string& windowClass);

private:
    std::set<std::tuple<Refusal, std::string, std::string>> told_;
    std::string report_;
};
