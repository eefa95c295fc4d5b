/*
 * Moves each window's requests from a pending slot through the ready queue to a worker, and steps
 * the fades kept beside them. Ask merges and queues, Take marks the slot as running, and Finished
 * either erases the slot or queues what was asked meanwhile. For fades, Steps computes what to
 * draw without changing anything, and Drawn then applies the results. The callbacks move along
 * with their change, from slot to worker or fade, until they are handed out to be told.
 */
#include "change_schedule.h"

#include <algorithm>

bool ChangeSchedule::Ask(Key window, const WindowChange& change, std::vector<ChangeDone> done, bool fades, std::uint64_t by)
{
    Slot& slot = slots_[window];
    // Zero means no deadline and wins over any other; otherwise the later one holds. Deadlines 500
    // and 800 give 800, while 500 and 0 give 0.
    slot.pendingBy = !slot.pending ? by : slot.pendingBy && by ? std::max(slot.pendingBy, by) : 0;
    slot.pending = slot.pending ? Combine(*slot.pending, change) : change;
    slot.pendingFades = fades;
    for (ChangeDone& each : done) slot.pendingDone.push_back(std::move(each));
    // A window is in ready_ at most once, and not while its change runs, so two workers never
    // change the same window together; Finished queues it later.
    if (slot.running || slot.queued) return false;
    slot.queued = true;
    ready_.push_back(window);
    return true;
}

std::optional<ChangeSchedule::Taken> ChangeSchedule::Take(std::uint64_t now, bool fading)
{
    if (ready_.empty()) return std::nullopt;
    const Key window = ready_.front();
    ready_.erase(ready_.begin()); // a few thousand at most: a short move
    Slot& slot = slots_[window];
    // The pending change exists here: Ask fills it before queueing, Finished queues only a slot
    // that has one, and TakeBack takes the window out of ready_ as well.
    Taken taken{window, *slot.pending, std::move(slot.pendingDone), slot.pendingFades && fading,
                slot.pendingBy && now > slot.pendingBy, false};
    slot.pending.reset();
    slot.pendingDone.clear();
    slot.pendingBy = 0;
    slot.queued = false;
    slot.running = true;
    slot.answered = false;
    slot.started = now;
    // A late change leaves a fade under way alone, but its slot is already running, so Finished is
    // still needed before the window can be queued again.
    if (taken.late) return taken;
    // A fade under way goes on when this change asks nothing new of the
    // window; otherwise it ends here, this change starts from the step the
    // window shows, and the fade's `done` waits for this one.
    const auto fade = fades_.find(window);
    if (fade == fades_.end()) return taken;
    const WindowChange combined = Combine(fade->second.whole, taken.change);
    taken.joined = taken.fades && combined == fade->second.whole;
    // The fade's list gathers everyone first: on a join they wait for its end, otherwise the whole
    // list goes back to the taken change.
    for (ChangeDone& each : taken.done) fade->second.done.push_back(std::move(each));
    taken.done.clear();
    if (!taken.joined) {
        taken.change = combined;
        taken.done = std::move(fade->second.done);
        fades_.erase(fade);
    }
    return taken;
}

void ChangeSchedule::Answered(Key window, std::uint64_t now)
{
    Slot& slot = slots_[window];
    slot.answered = true;
    // The clock starts afresh, so time spent waiting for the answer does not count against the
    // change itself.
    slot.started = now;
}

void ChangeSchedule::WaitedAgain(Key window, std::uint64_t now) { slots_[window].started = now; }

void ChangeSchedule::Finished(Key window)
{
    Slot& slot = slots_[window];
    slot.running = false;
    if (!slot.pending) {
        slots_.erase(window);
        return;
    }
    slot.queued = true;
    ready_.push_back(window);
}

std::pair<WindowChange, std::vector<ChangeDone>> ChangeSchedule::TakeBack(Key window)
{
    Slot& slot = slots_[window];
    std::pair<WindowChange, std::vector<ChangeDone>> back{slot.pending.value_or(WindowChange{}), std::move(slot.pendingDone)};
    std::erase(ready_, window);
    slots_.erase(window);
    return back;
}

void ChangeSchedule::StartFade(Key window, FadePlan plan, const WindowChange& whole, std::vector<ChangeDone> done)
{
    // Read before plan is moved from on the next line.
    const std::uint8_t first = plan.course.from;
    fades_[window] = Fade{std::move(plan), whole, std::move(done), first};
}

std::vector<FadeStep> ChangeSchedule::Steps(std::uint64_t now, bool toEnd) const
{
    std::vector<FadeStep> steps;
    for (const auto& [window, fade] : fades_) {
        FadeStep step;
        step.window = window;
        step.ended = toEnd || fade.plan.course.EndedAt(now);
        step.attributes = fade.plan.attributes;
        step.attributes.alpha = step.ended ? fade.plan.course.to : fade.plan.course.AlphaAt(now);
        step.draw = step.attributes.alpha != fade.shown || step.ended;
        steps.push_back(step);
    }
    return steps;
}

ChangeSchedule::AfterSteps ChangeSchedule::Drawn(const std::vector<FadeStep>& steps)
{
    AfterSteps after;
    for (const FadeStep& step : steps) {
        const auto fade = fades_.find(step.window);
        if (fade == fades_.end()) continue; // taken over meanwhile
        Fade& drawn = fade->second;
        // A failure midway does not end the fade while the window exists, as a later step brings
        // its own opacity.
        if (step.failed && (!step.exists || step.ended)) {
            after.told.emplace_back(std::move(drawn.done), step.exists ? *step.failed : ChangeOutcome::NotAnswered);
            fades_.erase(fade);
            continue;
        }
        if (step.draw) drawn.shown = step.attributes.alpha;
        if (!step.ended) continue;
        if (drawn.plan.then) {
            // The callbacks go with the follow-up change, so they are told only once that is done;
            // without a deadline it cannot be dropped as late.
            Ask(step.window, *drawn.plan.then, std::move(drawn.done), false);
            after.asked = true;
        } else {
            after.told.emplace_back(std::move(drawn.done), ChangeOutcome::Made);
        }
        fades_.erase(fade);
    }
    return after;
}

ChangeSchedule::Standing ChangeSchedule::StandingAt(std::uint64_t now, std::uint64_t changeBoundMs,
                                                    std::uint64_t answerBoundMs) const
{
    Standing standing;
    for (const auto& [window, slot] : slots_) {
        if (!slot.running) continue;
        // Until the window answers, the longer bound counts. With bounds of 2000 and 5000, a
        // change started at 1000 stalls at 6000; answered at 3000, it stalls at 5000.
        const std::uint64_t bound = slot.started + std::max(changeBoundMs, slot.answered ? 0 : answerBoundMs);
        if (now >= bound) {
            ++standing.stalled;
        } else {
            standing.inHand = true;
            standing.next = std::min(standing.next, bound);
        }
    }
    return standing;
}
