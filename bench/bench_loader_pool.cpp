// 200 downloads from a local server through one loader pool. The server holds every
// request for a fixed time, so the ideal wall time is 100 rounds of that delay (two
// transfers at a time). Reports the wall time against that ideal, the loader threads
// created, the most running at once, the most requests the server served at once, and
// the process's peak resident memory.

#include "net/thHttp.h"
#include "tests/net/uTestHttpServer.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int RequestCount = 200;

double PeakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void BM_LoaderPool200Requests(benchmark::State& state)
{
    const auto delay = std::chrono::milliseconds(state.range(0));
    const std::size_t bodyBytes = static_cast<std::size_t>(state.range(1));
    testnet::TTestHttpServer server;
    testnet::TEndpoint feed = testnet::Body(std::string(bodyBytes, 'r'));
    feed.Delay = delay;
    server.Add("/feed", feed);
    SetProxyValues(TProxyValues{});

    const auto threadsBefore = LoaderStats().ThreadsStarted;
    int mostRunning = 0;
    std::size_t bytes = 0;
    double wallTotal = 0;
    for (auto _ : state) {
        TQueuedDispatcher mainThread;
        THttpLoaderList pool(mainThread);
        const auto start = Clock::now();
        for (int id = 0; id < RequestCount; ++id)
            pool.AddLoader(server.Url("/feed"), id);
        mostRunning = std::max(mostRunning, LoaderStats().ThreadsRunning);
        int collected = 0;
        const auto giveUp = start + 120s;
        while (collected < RequestCount && Clock::now() < giveUp) {
            mainThread.WaitAndRunPending(5ms);
            int id = -1;
            std::string text;
            for (pool.GetNextFinishedText(id, text); id != -1; pool.GetNextFinishedText(id, text)) {
                bytes += text.size();
                ++collected;
            }
        }
        const std::chrono::duration<double> wall = Clock::now() - start;
        state.SetIterationTime(wall.count());
        wallTotal += wall.count();
        if (collected != RequestCount)
            state.SkipWithError("not every download was delivered within 120 s");
        WaitForLoaderThreads(10s);
    }
    const double ideal = std::chrono::duration<double>(delay).count() * RequestCount /
                         THttpLoaderList::TransferSlotCount;
    state.counters["ideal_s"] = ideal;
    if (ideal > 0)
        state.counters["wall_over_ideal"] = wallTotal / static_cast<double>(state.iterations()) / ideal;
    state.counters["threads_created"] = benchmark::Counter(
        static_cast<double>(LoaderStats().ThreadsStarted - threadsBefore) / static_cast<double>(state.iterations()));
    state.counters["threads_running_max"] = mostRunning;
    state.counters["server_concurrent_max"] = server.PeakActive();
    state.counters["peak_rss_MiB"] = PeakResidentMiB();
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// Arguments: server delay per request in ms, body size in bytes.
BENCHMARK(BM_LoaderPool200Requests)
    ->Args({10, 20000})
    ->Args({50, 20000})
    ->Args({0, 20000})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
