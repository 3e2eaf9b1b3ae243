#include "store/uSaveSchedule.h"

#include <algorithm>
#include <chrono>

std::int64_t SteadyClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TSaveSchedule::TSaveSchedule(TSaveClock clock) : FClock(std::move(clock)) {}

void TSaveSchedule::Changed()
{
    const std::int64_t now = Now();
    if (!FFirstChange)
        FFirstChange = now;
    FLastChange = now;
}

void TSaveSchedule::RoutineChanged()
{
    if (!FFirstRoutine)
        FFirstRoutine = Now();
}

void TSaveSchedule::SaveRequested()
{
    // Only for what waits now: a later change waits for its quiet moment as usual.
    if (FFirstChange && !FRequestedAt)
        FRequestedAt = Now();
}

void TSaveSchedule::Started()
{
    FFirstChange.reset();
    FFirstRoutine.reset();
    FRequestedAt.reset();
    FFailedAt.reset();
}

void TSaveSchedule::Failed()
{
    const std::int64_t now = Now();
    FFailedAt = now;
    if (!FFirstChange)
        FFirstChange = now;
}

std::optional<std::int64_t> TSaveSchedule::DueAt() const
{
    if (!FFirstChange)
        return FFirstRoutine ? std::optional(*FFirstRoutine + RoutineMs) : std::nullopt;
    std::int64_t due = 0;
    if (FFailedAt) {
        // Not before the pause, unless something changes after the failure.
        due = *FFailedAt + RetryMs;
        if (FLastChange > *FFailedAt)
            due = std::min(due, FLastChange + QuietMs);
    } else {
        due = std::min(FLastChange + QuietMs, *FFirstChange + MostMs);
    }
    if (FFirstRoutine)
        due = std::min(due, *FFirstRoutine + RoutineMs);
    return FRequestedAt ? std::min(due, *FRequestedAt) : due;
}
