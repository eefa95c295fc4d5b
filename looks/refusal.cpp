/*
 * Turns a change's outcome into a refusal, and a refusal into text. The note and the report both
 * take their cause from Reason, so they agree; Tell adds a RefusalReport line to its growing text
 * for each new refusal.
 */
#include "refusal.h"

namespace {

const char* Reason(Refusal refusal)
{
    switch (refusal) {
    case Refusal::DrawsOwnTransparency: return "this window draws its own transparency";
    case Refusal::Administrator: return "this window belongs to a program running as administrator";
    case Refusal::Refused: return "this window would not take the change";
    case Refusal::NotRecorded: return "the look it was found in cannot be kept on it";
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return "";
}

} // namespace

std::optional<Refusal> RefusalOf(ChangeOutcome outcome)
{
    switch (outcome) {
    case ChangeOutcome::Denied: return Refusal::Administrator;
    case ChangeOutcome::Refused: return Refusal::Refused;
    case ChangeOutcome::Made:
    case ChangeOutcome::NotAnswered: break;
    }
    return std::nullopt;
}

std::string RefusalNote(Refusal refusal) { return std::string("Not changed: ") + Reason(refusal); }

std::string RefusalReport(Refusal refusal, const std::string& exe, const std::string& windowClass)
{
    std::string text = "Not changed: " + (exe.empty() ? std::string("a window") : exe) + ", class " + windowClass + ": " +
                       Reason(refusal);
    if (refusal == Refusal::Administrator) text += " (start the monitor as administrator to change it)";
    return text;
}

std::optional<std::string> RefusalsTold::Tell(Refusal refusal, const std::string& exe, const std::string& windowClass)
{
    // The insertion both tests and remembers: a triple already in the set is not inserted again,
    // and a repeat leaves the report untouched.
    if (!told_.emplace(refusal, exe, windowClass).second) return std::nullopt;
    report_ += (report_.empty() ? "" : "\n") + RefusalReport(refusal, exe, windowClass);
    return report_;
}
