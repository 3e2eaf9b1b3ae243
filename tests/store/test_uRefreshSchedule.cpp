#include "store/uRefreshSchedule.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr std::int64_t Minute = 60;
constexpr std::int64_t T0 = 1'800'000'000;  // the schedule's start

TRefreshScheduler StartedAt(std::int64_t start)
{
    TRefreshScheduler scheduler([start] { return start; });
    scheduler.Start();
    return scheduler;
}

} // namespace

TEST(RefreshSchedule, IntervalsOfTheCodes)
{
    const std::pair<int, std::optional<std::int64_t>> table[] = {
        {0, std::nullopt}, {1, 5 * Minute}, {2, 10 * Minute}, {3, 20 * Minute}, {4, 30 * Minute},
        {5, 60 * Minute}, {6, 120 * Minute}, {7, 300 * Minute}, {8, 720 * Minute}, {9, 1440 * Minute},
        {10, std::nullopt}, {-3, std::nullopt}, {15, std::nullopt},
    };
    for (const auto& [code, seconds] : table)
        EXPECT_EQ(AutoLoadIntervalSeconds(code), seconds) << "code " << code;
}

TEST(RefreshSchedule, DueWhenTheIntervalHasPassedSinceTheLastRefresh)
{
    const TRefreshScheduler scheduler = StartedAt(T0);
    // Last refreshed after the start, so the start's spread plays no part.
    const std::int64_t last = T0 + 2 * Minute;
    struct TCase {
        const char* what;
        TScheduledChannel channel;
        std::int64_t now;
        bool due;
    };
    const TCase cases[] = {
        {"5 minutes not yet passed", {1, 1, last}, last + 5 * Minute - 1, false},
        {"5 minutes passed", {1, 1, last}, last + 5 * Minute, true},
        {"1 hour, 59 minutes later", {2, 5, last}, last + 59 * Minute, false},
        {"1 hour, long after", {2, 5, last}, last + 600 * Minute, true},
        {"once a day, 23 hours later", {3, 9, last}, last + 23 * 60 * Minute, false},
        {"off", {4, 0, last}, last + 100000 * Minute, false},
        {"off, never refreshed", {4, 0, 0}, T0 + 100000 * Minute, false},
        {"code outside the table", {5, 15, last}, last + 100000 * Minute, false},
    };
    for (const TCase& c : cases) {
        const auto due = scheduler.DueChannels({c.channel}, c.now);
        EXPECT_EQ(!due.empty(), c.due) << c.what;
    }
}

TEST(RefreshSchedule, ChannelsOverdueAtStartAreSpreadOverTheFirstMinute)
{
    const TRefreshScheduler scheduler = StartedAt(T0);
    std::vector<TScheduledChannel> overdue;
    for (int id = 1; id <= 120; ++id)
        overdue.push_back({id, 1 + id % 9, id % 2 ? 0 : T0 - 3 * 1440 * Minute});

    std::set<std::int64_t> dueTimes;
    for (const auto& channel : overdue) {
        const auto at = scheduler.DueAt(channel);
        ASSERT_TRUE(at);
        EXPECT_GE(*at, T0);
        EXPECT_LT(*at, T0 + TRefreshScheduler::StartSpreadSeconds);
        dueTimes.insert(*at);
    }
    EXPECT_GE(dueTimes.size(), 40u) << "not all start at once";
    EXPECT_LT(scheduler.DueChannels(overdue, T0).size(), 10u);
    EXPECT_EQ(scheduler.DueChannels(overdue, T0 + TRefreshScheduler::StartSpreadSeconds).size(), overdue.size());
    // Every channel comes once within the spread: the due sets only grow.
    std::size_t before = 0;
    for (std::int64_t t = T0; t < T0 + TRefreshScheduler::StartSpreadSeconds; ++t) {
        const std::size_t now = scheduler.DueChannels(overdue, t).size();
        EXPECT_GE(now, before);
        before = now;
    }
}

TEST(RefreshSchedule, ChangedCodeCountsFromTheLastRefreshAtOnce)
{
    const TRefreshScheduler scheduler = StartedAt(T0);
    TScheduledChannel channel{7, 0, T0 + 10 * Minute};
    const std::int64_t now = T0 + 50 * Minute;
    EXPECT_TRUE(scheduler.DueChannels({channel}, now).empty());
    channel.AutoLoad = 4;  // 30 minutes: 40 have passed
    EXPECT_EQ(scheduler.DueChannels({channel}, now), std::vector<std::int32_t>{7});
    channel.AutoLoad = 5;  // 1 hour: not yet
    EXPECT_TRUE(scheduler.DueChannels({channel}, now).empty());
    channel.AutoLoad = 0;
    EXPECT_TRUE(scheduler.DueChannels({channel}, now + 100000 * Minute).empty());
}

TEST(RefreshSchedule, InjectedClockIsTheSchedulesTime)
{
    std::int64_t now = T0;
    TRefreshScheduler scheduler([&now] { return now; });
    scheduler.Start();
    EXPECT_EQ(scheduler.StartTime(), T0);
    now += 90;
    EXPECT_EQ(scheduler.Now(), T0 + 90);
    EXPECT_EQ(scheduler.StartTime(), T0);
}

TEST(RefreshSchedule, ChannelsWithoutTheirOwnIntervalFollowTheDefaultOne)
{
    TRefreshScheduler scheduler = StartedAt(T0);
    const std::int64_t last = T0 + 2 * Minute;
    const TScheduledChannel own{1, 9, last};     // once a day
    const TScheduledChannel without{2, 0, last}; // none of its own
    const std::int64_t hourLater = last + 60 * Minute;

    EXPECT_EQ(scheduler.DueChannels({own, without}, hourLater), std::vector<std::int32_t>{})
        << "no default: a channel without an interval is left to refreshes by hand";
    scheduler.SetDefaultAutoLoad(5); // 1 hour
    EXPECT_EQ(scheduler.DueChannels({own, without}, hourLater - 1), std::vector<std::int32_t>{});
    EXPECT_EQ(scheduler.DueChannels({own, without}, hourLater), std::vector<std::int32_t>{2})
        << "the default applies to code 0 only; a channel's own interval stays its own";
    EXPECT_EQ(scheduler.DueAt({3, 0, 0}), T0 + TRefreshScheduler::SpreadOffset(3))
        << "never refreshed: due in the start's spread";
}
