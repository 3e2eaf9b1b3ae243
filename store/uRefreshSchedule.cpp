#include "store/uRefreshSchedule.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace {

// Minutes of the codes 1..9 ("5 minut" ... "1 denně").
constexpr std::array<std::int64_t, 9> IntervalMinutes = {5, 10, 20, 30, 60, 120, 300, 720, 1440};

} // namespace

std::int64_t SystemClockSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<std::int64_t> AutoLoadIntervalSeconds(std::int32_t code)
{
    if (code < 1 || code > static_cast<std::int32_t>(IntervalMinutes.size()))
        return std::nullopt;
    return IntervalMinutes[static_cast<std::size_t>(code - 1)] * 60;
}

TRefreshScheduler::TRefreshScheduler(TSchedulerClock clock)
    : FClock(std::move(clock)), FStart(FClock())
{
}

std::int64_t TRefreshScheduler::SpreadOffset(std::int32_t id)
{
    // Knuth's multiplicative hash scatters neighbouring identifiers over the whole spread.
    const auto mixed = static_cast<std::uint32_t>(id) * 2654435761u;
    return static_cast<std::int64_t>(mixed % static_cast<std::uint32_t>(StartSpreadSeconds));
}

std::optional<std::int64_t> TRefreshScheduler::DueAt(const TScheduledChannel& channel) const
{
    const auto interval = AutoLoadIntervalSeconds(channel.AutoLoad != 0 ? channel.AutoLoad : FDefaultAutoLoad);
    if (!interval)
        return std::nullopt;
    return std::max(channel.LastRefresh + *interval, FStart + SpreadOffset(channel.Id));
}

std::vector<std::int32_t> TRefreshScheduler::DueChannels(const std::vector<TScheduledChannel>& channels,
                                                         std::int64_t now) const
{
    std::vector<std::int32_t> due;
    for (const TScheduledChannel& channel : channels) {
        const auto at = DueAt(channel);
        if (at && *at <= now)
            due.push_back(channel.Id);
    }
    return due;
}
