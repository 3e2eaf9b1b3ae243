#pragma once
// When channels are due for a refresh by their update-interval code: a pure function of
// the channels and the time, with the clock given from outside so that tests need not wait.
// Channels overdue when the schedule starts are spread over its first minute, so that a
// program started after a long pause does not ask for every feed at once.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Seconds since 1970-01-01 UTC.
using TSchedulerClock = std::function<std::int64_t()>;
std::int64_t SystemClockSeconds();

// The interval of an update-interval code 1..9 in seconds; none for 0 (off) and for
// codes outside the table.
std::optional<std::int64_t> AutoLoadIntervalSeconds(std::int32_t code);

struct TScheduledChannel {
    std::int32_t Id = 0;
    std::int32_t AutoLoad = 0;
    std::int64_t LastRefresh = 0;  // 0: never
};

class TRefreshScheduler {
public:
    // Overdue channels are spread over this many seconds after the start.
    static constexpr std::int64_t StartSpreadSeconds = 60;

    explicit TRefreshScheduler(TSchedulerClock clock = SystemClockSeconds);

    std::int64_t Now() const { return FClock(); }
    void SetClock(TSchedulerClock clock) { FClock = std::move(clock); }
    // The interval code of channels without one of their own (code 0); 0 leaves them to
    // refreshes by hand and at start-up.
    void SetDefaultAutoLoad(std::int32_t code) { FDefaultAutoLoad = code; }
    std::int32_t DefaultAutoLoad() const { return FDefaultAutoLoad; }
    // Starts the schedule at the clock's present time.
    void Start() { FStart = Now(); }
    std::int64_t StartTime() const { return FStart; }

    // When the channel is due: its interval (the default one for code 0) after its last refresh, but a channel that
    // would be due before the start waits for its place in the start's spread. None for
    // a channel that is never refreshed by the schedule.
    std::optional<std::int64_t> DueAt(const TScheduledChannel& channel) const;
    // The identifiers of the channels due at now, in the order given.
    std::vector<std::int32_t> DueChannels(const std::vector<TScheduledChannel>& channels, std::int64_t now) const;

    // A channel's place in the start's spread: 0 .. StartSpreadSeconds - 1.
    static std::int64_t SpreadOffset(std::int32_t id);

private:
    TSchedulerClock FClock;
    std::int64_t FStart = 0;
    std::int32_t FDefaultAutoLoad = 0;
};
