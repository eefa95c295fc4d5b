#include "looks/change_schedule.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr ChangeSchedule::Key kA = 0xA0;
constexpr ChangeSchedule::Key kB = 0xB0;

WindowChange Alpha(std::uint8_t alpha)
{
    WindowChange change;
    change.setBits = kLayeredFlag;
    change.attributes = LayeredAttributes{0, alpha, kAlphaAttribute};
    return change;
}

// A `done` that writes down what it was told.
struct Told {
    std::vector<ChangeOutcome> outcomes;
    ChangeDone Done()
    {
        return [this](ChangeOutcome outcome) { outcomes.push_back(outcome); };
    }
};

void TellAll(std::vector<ChangeDone>& done, ChangeOutcome outcome)
{
    for (const ChangeDone& each : done) each(outcome);
}

TEST(ChangeSchedule, RequestsWhileOneIsUnderWayBecomeOnePendingChangeToldTogether)
{
    ChangeSchedule schedule;
    Told first, second, third;
    EXPECT_TRUE(schedule.Ask(kA, Alpha(200), {first.Done()}, false));
    auto running = schedule.Take(0, false);
    ASSERT_TRUE(running);
    EXPECT_FALSE(schedule.Ask(kA, Alpha(150), {second.Done()}, false)) << "ready while its change is under way";
    EXPECT_FALSE(schedule.Ask(kA, Alpha(100), {third.Done()}, false));
    EXPECT_FALSE(schedule.Take(1, false)) << "taken twice at once";
    TellAll(running->done, ChangeOutcome::Made);
    schedule.Finished(kA);
    auto pending = schedule.Take(2, false);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->change.attributes->alpha, 100); // the newest, as one change
    EXPECT_EQ(pending->done.size(), 2u);
    TellAll(pending->done, ChangeOutcome::NotAnswered);
    schedule.Finished(kA);
    EXPECT_EQ(first.outcomes, std::vector{ChangeOutcome::Made});
    EXPECT_EQ(second.outcomes, std::vector{ChangeOutcome::NotAnswered});
    EXPECT_EQ(third.outcomes, std::vector{ChangeOutcome::NotAnswered});
    EXPECT_FALSE(schedule.Take(3, false));
    EXPECT_EQ(schedule.StandingAt(3, 500, 850).inHand, false) << "a slot left behind";
}

TEST(ChangeSchedule, WindowsAreTakenInTheOrderTheyBecameReady)
{
    ChangeSchedule schedule;
    schedule.Ask(kB, Alpha(1), {}, false);
    schedule.Ask(kA, Alpha(2), {}, false);
    schedule.Ask(kB, Alpha(3), {}, false); // combined into B's, which keeps its place
    EXPECT_EQ(schedule.ReadyCount(), 2u);
    EXPECT_EQ(schedule.Take(0, false)->window, kB);
    EXPECT_EQ(schedule.Take(0, false)->window, kA);
}

// A change that must start by a time is dropped once it has passed; a
// combined change is dropped only when every part of it may be.
TEST(ChangeSchedule, AChangeNotStartedInTimeIsLateUnlessAPartOfItMayWait)
{
    struct Case {
        const char* what;
        std::uint64_t firstBy;
        std::optional<std::uint64_t> secondBy; // a second request, combined with the first
        std::uint64_t takenAt;
        bool late;
    };
    for (const Case& c : {Case{"in time", 500, std::nullopt, 400, false}, Case{"late", 500, std::nullopt, 501, true},
                          Case{"with one that may wait", 500, 0, 9000, false}, Case{"the later of two", 500, 800, 700, false},
                          Case{"past both", 500, 800, 801, true}}) {
        ChangeSchedule schedule;
        schedule.Ask(kA, Alpha(200), {}, false, c.firstBy);
        if (c.secondBy) schedule.Ask(kA, Alpha(190), {}, false, *c.secondBy);
        const auto taken = schedule.Take(c.takenAt, false);
        ASSERT_TRUE(taken) << c.what;
        EXPECT_EQ(taken->late, c.late) << c.what;
    }
}

// A fade from 255 to 55 over 200 ms, started at 1000.
FadePlan Fade255To55()
{
    return FadePlan{{255, 55, 1000, 200}, LayeredAttributes{0, 55, kAlphaAttribute}, std::nullopt};
}

TEST(ChangeSchedule, FadeStepsFollowTheCourseAndTheLastIsToldAsMade)
{
    ChangeSchedule schedule;
    Told told;
    schedule.StartFade(kA, Fade255To55(), Alpha(55), {told.Done()});
    std::vector<FadeStep> steps = schedule.Steps(1000, false);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].attributes.alpha, 255);
    EXPECT_FALSE(steps[0].draw) << "the window shows it already";
    schedule.Drawn(steps);
    steps = schedule.Steps(1100, false);
    EXPECT_EQ(steps[0].attributes.alpha, 155);
    EXPECT_TRUE(steps[0].draw);
    EXPECT_FALSE(steps[0].ended);
    EXPECT_TRUE(schedule.Drawn(steps).told.empty());
    steps = schedule.Steps(1200, false);
    EXPECT_TRUE(steps[0].ended);
    EXPECT_EQ(steps[0].attributes.alpha, 55);
    ChangeSchedule::AfterSteps after = schedule.Drawn(steps);
    ASSERT_EQ(after.told.size(), 1u);
    TellAll(after.told[0].first, after.told[0].second);
    EXPECT_EQ(told.outcomes, std::vector{ChangeOutcome::Made});
    EXPECT_FALSE(schedule.Fading());
}

// A change asking nothing new joins the fade, and is told with it; any
// other takes over from it, combined, and is told for both.
TEST(ChangeSchedule, AChangeJoinsAFadeThatDrawsItOrTakesItOver)
{
    ChangeSchedule schedule;
    Told fade, same, other;
    schedule.StartFade(kA, Fade255To55(), Alpha(55), {fade.Done()});
    schedule.Ask(kA, Alpha(55), {same.Done()}, true);
    const auto joined = schedule.Take(1050, true);
    ASSERT_TRUE(joined);
    EXPECT_TRUE(joined->joined);
    EXPECT_TRUE(joined->done.empty());
    schedule.Finished(kA);
    EXPECT_TRUE(schedule.Fading());

    WindowChange onTop;
    onTop.topmost = true;
    schedule.Ask(kA, onTop, {other.Done()}, true);
    auto over = schedule.Take(1100, true);
    ASSERT_TRUE(over);
    EXPECT_FALSE(over->joined);
    EXPECT_FALSE(schedule.Fading()) << "the fade goes on under the new change";
    EXPECT_EQ(over->change.attributes->alpha, 55);
    EXPECT_EQ(over->change.topmost, std::optional(true));
    EXPECT_EQ(over->done.size(), 3u);
    TellAll(over->done, ChangeOutcome::Made);
    EXPECT_EQ(fade.outcomes.size() + same.outcomes.size() + other.outcomes.size(), 3u);

    // A change that may not fade never joins one.
    schedule.StartFade(kB, Fade255To55(), Alpha(55), {});
    schedule.Ask(kB, Alpha(55), {}, false);
    EXPECT_FALSE(schedule.Take(1100, true)->joined);
}

// A fade to full opacity that then takes the layered flag away asks that
// change once its last step is drawn; a step that does not land ends the
// fade when its window is gone or it was the last, told as it went.
TEST(ChangeSchedule, AnEndedFadeAsksWhatComesNextAndAFailedStepIsTold)
{
    ChangeSchedule schedule;
    Told told;
    FadePlan out{{100, 255, 0, 100}, LayeredAttributes{0, 100, kAlphaAttribute}, RestoreChange()};
    schedule.StartFade(kA, out, RestoreChange(), {told.Done()});
    ChangeSchedule::AfterSteps after = schedule.Drawn(schedule.Steps(100, false));
    EXPECT_TRUE(after.asked);
    EXPECT_TRUE(after.told.empty());
    auto then = schedule.Take(100, true);
    ASSERT_TRUE(then);
    EXPECT_EQ(then->change, RestoreChange());
    EXPECT_FALSE(then->fades);
    EXPECT_EQ(then->done.size(), 1u);

    struct Case {
        const char* what;
        std::uint64_t at;
        bool exists;
        std::size_t told;
        ChangeOutcome outcome;
    };
    for (const Case& c : {Case{"midway, the window there", 1100, true, 0, ChangeOutcome::Made},
                          Case{"midway, the window gone", 1100, false, 1, ChangeOutcome::NotAnswered},
                          Case{"the last step", 1200, true, 1, ChangeOutcome::Refused}}) {
        ChangeSchedule fading;
        fading.StartFade(kB, Fade255To55(), Alpha(55), {told.Done()});
        std::vector<FadeStep> steps = fading.Steps(c.at, false);
        steps[0].failed = ChangeOutcome::Refused;
        steps[0].exists = c.exists;
        after = fading.Drawn(steps);
        ASSERT_EQ(after.told.size(), c.told) << c.what;
        if (c.told) {
            EXPECT_EQ(after.told[0].second, c.outcome) << c.what;
        }
        EXPECT_EQ(fading.Fading(), c.told == 0) << c.what;
    }
}

// For a finish: a change under way past its bound is stalled; one not
// answered yet gets the answer's bound.
TEST(ChangeSchedule, AChangeUnderWayPastItsBoundIsStalled)
{
    ChangeSchedule schedule;
    schedule.Ask(kA, Alpha(1), {}, false);
    schedule.Ask(kB, Alpha(2), {}, false);
    schedule.Take(0, false);   // A: not answered yet
    schedule.Take(100, false); // B
    schedule.Answered(kB, 100);
    ChangeSchedule::Standing standing = schedule.StandingAt(600, 500, 850);
    EXPECT_EQ(standing.stalled, 1); // B, answered at 100, bound 600
    EXPECT_TRUE(standing.inHand);
    EXPECT_EQ(standing.next, 850u); // A, waiting for its answer
    schedule.WaitedAgain(kA, 800);
    EXPECT_EQ(schedule.StandingAt(900, 500, 850).next, 1650u);
    EXPECT_EQ(schedule.StandingAt(1650, 500, 850).stalled, 2);
}

} // namespace
