#include "store/uSaveSchedule.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr std::int64_t T0 = 5'000'000;
constexpr std::int64_t Quiet = TSaveSchedule::QuietMs;
constexpr std::int64_t Most = TSaveSchedule::MostMs;
constexpr std::int64_t Retry = TSaveSchedule::RetryMs;
constexpr std::int64_t RoutineBound = TSaveSchedule::RoutineMs;

enum class TEvent { Change, Routine, Request, Start, Fail };

struct TStep {
    std::int64_t At;
    TEvent Event;
};

struct TCase {
    const char* What;
    std::vector<TStep> Steps;
    std::optional<std::int64_t> Due;
};

std::optional<std::int64_t> DueAfter(const std::vector<TStep>& steps)
{
    std::int64_t now = 0;
    TSaveSchedule schedule([&] { return now; });
    for (const TStep& step : steps) {
        now = step.At;
        switch (step.Event) {
        case TEvent::Change: schedule.Changed(); break;
        case TEvent::Routine: schedule.RoutineChanged(); break;
        case TEvent::Request: schedule.SaveRequested(); break;
        case TEvent::Start: schedule.Started(); break;
        case TEvent::Fail: schedule.Failed(); break;
        }
    }
    return schedule.DueAt();
}

// Changes every `step` ms from `from` up to and including `to`.
std::vector<TStep> ChangesEvery(std::int64_t step, std::int64_t from, std::int64_t to)
{
    std::vector<TStep> steps;
    for (std::int64_t t = from; t <= to; t += step)
        steps.push_back({t, TEvent::Change});
    return steps;
}

std::vector<TStep> operator+(std::vector<TStep> a, const std::vector<TStep>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(SaveSchedule, WhenTheNextSaveIsDue)
{
    using enum TEvent;
    const TCase cases[] = {
        {"nothing changed", {}, std::nullopt},
        {"a request without changes", {{T0, Request}}, std::nullopt},
        {"one change: the quiet moment after it", {{T0, Change}}, T0 + Quiet},
        {"each change moves the quiet moment", {{T0, Change}, {T0 + 1500, Change}}, T0 + 1500 + Quiet},
        {"a stream of changes: the bound after the first one",
         ChangesEvery(1000, T0, T0 + Most), T0 + Most},
        {"a request saves what waits at once", {{T0, Change}, {T0 + 100, Request}}, T0 + 100},
        {"a request counts once, for the changes before it",
         {{T0, Change}, {T0 + 100, Request}, {T0 + 200, Start}, {T0 + 5000, Change}}, T0 + 5000 + Quiet},
        {"a started save takes the changes", {{T0, Change}, {T0 + Quiet, Start}}, std::nullopt},
        {"a change during the save waits for the next one",
         {{T0, Change}, {T0 + Quiet, Start}, {T0 + Quiet + 10, Change}}, T0 + Quiet + 10 + Quiet},
        {"the bound counts from the first change after the save started",
         ChangesEvery(1000, T0, T0 + 3000) + std::vector<TStep>{{T0 + 3500, Start}} +
             ChangesEvery(1000, T0 + 4000, T0 + 4000 + Most),
         T0 + 4000 + Most},
        {"a failed save is tried again after the pause",
         {{T0, Change}, {T0 + Quiet, Start}, {T0 + Quiet + 50, Fail}}, T0 + Quiet + 50 + Retry},
        {"a change during the failed save does not hurry the retry",
         {{T0, Change}, {T0 + Quiet, Start}, {T0 + Quiet + 10, Change}, {T0 + Quiet + 50, Fail}},
         T0 + Quiet + 50 + Retry},
        {"a change after the failure: its quiet moment comes first",
         {{T0, Change}, {T0 + 2000, Start}, {T0 + 2100, Fail}, {T0 + 9000, Change}}, T0 + 9000 + Quiet},
        {"a change just before the retry: the retry stays",
         {{T0, Change}, {T0 + 2000, Start}, {T0 + 2100, Fail}, {T0 + 2100 + Retry - 500, Change}},
         T0 + 2100 + Retry},
        {"a stream after the failure still meets the retry",
         std::vector<TStep>{{T0, Change}, {T0 + 2000, Start}, {T0 + 2100, Fail}} +
             ChangesEvery(1000, T0 + 3000, T0 + 60000),
         T0 + 2100 + Retry},
        {"a save after the failure that works leaves nothing",
         {{T0, Change}, {T0 + 2000, Start}, {T0 + 2100, Fail}, {T0 + 2100 + Retry, Start}}, std::nullopt},
        {"a request after the failure does not wait for the pause",
         {{T0, Change}, {T0 + 2000, Start}, {T0 + 2100, Fail}, {T0 + 4000, Change}, {T0 + 4100, Request}},
         T0 + 4100},
        {"routine bookkeeping alone waits long", {{T0, Routine}, {T0 + 100, Routine}}, T0 + RoutineBound},
        {"routine bookkeeping alone ignores a request", {{T0, Routine}, {T0 + 100, Request}}, T0 + RoutineBound},
        {"routine bookkeeping goes with a change's save", {{T0, Routine}, {T0 + 100, Change}}, T0 + 100 + Quiet},
        {"a change's request saves the routine too",
         {{T0, Routine}, {T0 + 100, Change}, {T0 + 200, Request}}, T0 + 200},
        {"a save takes the routine bookkeeping",
         {{T0, Routine}, {T0 + 100, Change}, {T0 + 200, Request}, {T0 + 300, Start}}, std::nullopt},
        {"a change long after routine bookkeeping: the routine bound stays",
         {{T0, Routine}, {T0 + RoutineBound - 100, Change}}, T0 + RoutineBound},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DueAfter(c.Steps), c.Due) << c.What;
}

TEST(SaveSchedule, PendingUntilASaveStarts)
{
    std::int64_t now = T0;
    TSaveSchedule schedule([&] { return now; });
    EXPECT_FALSE(schedule.Pending());
    schedule.Changed();
    EXPECT_TRUE(schedule.Pending());
    now += Quiet;
    schedule.Started();
    EXPECT_FALSE(schedule.Pending());
    now += 10;
    schedule.Failed();
    EXPECT_TRUE(schedule.Pending()) << "the failed save's changes still wait";
    now += 10;
    schedule.Started();
    schedule.RoutineChanged();
    EXPECT_TRUE(schedule.Pending()) << "the close saves routine bookkeeping too";
}
