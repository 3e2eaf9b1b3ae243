#pragma once
// When the user's changes are written to data.xml while the program runs: a short quiet
// moment after the last change, but never later than a bound after the first change that
// is not saved yet, so that a steady stream of changes is still saved regularly; at once
// when asked to (a refresh round has ended). A save that failed is tried again after the
// next change or after a pause, whichever comes first. Routine bookkeeping (when each
// channel was last refreshed, also when the refresh failed) is worth keeping but not worth
// rewriting the whole file for: it goes with the next save of a change, and at the latest
// RoutineMs after it. The clock is given from outside, so that tests need not wait.

#include <cstdint>
#include <functional>
#include <optional>

// Milliseconds of a clock that never goes back.
using TSaveClock = std::function<std::int64_t()>;
std::int64_t SteadyClockMs();

class TSaveSchedule {
public:
    static constexpr std::int64_t QuietMs = 2000;   // after the last change
    static constexpr std::int64_t MostMs = 30000;   // after the first change not saved
    static constexpr std::int64_t RetryMs = 30000;  // after a failed save
    static constexpr std::int64_t RoutineMs = 600000; // after the first routine change

    explicit TSaveSchedule(TSaveClock clock = SteadyClockMs);

    std::int64_t Now() const { return FClock(); }
    void SetClock(TSaveClock clock) { FClock = std::move(clock); }

    // Something the data file holds has changed.
    void Changed();
    // Routine bookkeeping has changed (see above).
    void RoutineChanged();
    // What has changed is to be saved without waiting for the quiet moment (routine
    // bookkeeping alone still waits).
    void SaveRequested();
    // A save took the data as it is now: the changes so far are in it, later ones are not.
    void Started();
    // The save that was started has failed: its changes wait for the next try.
    void Failed();

    // Whether changes wait for a save (those a running save writes do not).
    bool Pending() const { return FFirstChange.has_value() || FFirstRoutine.has_value(); }
    // When the next save is due (it may have passed already); none when nothing waits.
    std::optional<std::int64_t> DueAt() const;

private:
    TSaveClock FClock;
    std::optional<std::int64_t> FFirstChange; // the first change not in a save started since
    std::optional<std::int64_t> FFirstRoutine; // the same for routine bookkeeping
    std::int64_t FLastChange = 0;
    std::optional<std::int64_t> FRequestedAt;
    std::optional<std::int64_t> FFailedAt; // the last save failed then
};
