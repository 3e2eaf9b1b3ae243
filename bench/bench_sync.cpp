// Syncs of a Tiny Tiny RSS account, run by bench/sync_ttrss.sh against a throwaway server
// that it fills with feeds: the first sync of everything, and a sync with nothing new.
// Each reports the API calls it made and the articles it brought beside its time.
// The account comes from the settings of ZORVANE_HOME / XDG_CONFIG_HOME as the script
// stored it with zorvane-cli account.
#include "sync/uSyncAccountData.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

void Report(benchmark::State& state, const TSyncSummary& summary, int calls)
{
    state.counters["api_calls"] = calls;
    state.counters["feeds"] = summary.Feeds;
    state.counters["new_articles"] = summary.NewArticles;
}

bool HasAccount(benchmark::State& state, const TSyncAccount& account)
{
    if (!account.Configured())
        state.SkipWithError("no account stored: run bench/sync_ttrss.sh");
    return account.Configured();
}

void BM_FirstSync(benchmark::State& state)
{
    const TSyncAccount account = LoadSyncAccount();
    if (!HasAccount(state, account))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(SyncStatePath());
        state.ResumeTiming();
        int calls = 0;
        const TSyncSummary summary = SyncAccountNow(account, &calls);
        Report(state, summary, calls);
    }
}
BENCHMARK(BM_FirstSync)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SyncWithNothingNew(benchmark::State& state)
{
    const TSyncAccount account = LoadSyncAccount();
    if (!HasAccount(state, account))
        return;
    SyncAccountNow(account);
    for (auto _ : state) {
        int calls = 0;
        const TSyncSummary summary = SyncAccountNow(account, &calls);
        Report(state, summary, calls);
    }
}
BENCHMARK(BM_SyncWithNothingNew)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
