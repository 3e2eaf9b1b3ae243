// zorvane-cli fetch URL...: downloads every URL through one loader pool, as the main
// window refreshes its channels, and prints "ID LENGTH" for each result as it is
// collected (LENGTH: bytes of the body after trimming).

#include "CliCommands.h"

#include "net/thHttp.h"
#include "settings/uProxySettings.h"

#include <chrono>
#include <iostream>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto CollectInterval = 50ms;
constexpr auto GiveUpAfter = 300s;

// Copies the five proxy values from the stored settings, as the main window does before
// a refresh.
void ApplyStoredProxyValues()
{
    TData data;
    data.RestoreStoredValues();
    ApplyProxyValues(data);
}

// Runs the work the loaders hand over until the next tick is due.
void RunHandedOverWorkUntil(TQueuedDispatcher& mainThread, Clock::time_point tick)
{
    for (auto now = Clock::now(); now < tick; now = Clock::now())
        mainThread.WaitAndRunPending(std::chrono::duration_cast<std::chrono::milliseconds>(tick - now) + 1ms);
}

// Collects one result per tick; false when not every URL delivered within GiveUpAfter.
bool CollectAll(THttpLoaderList& pool, TQueuedDispatcher& mainThread, std::size_t expected)
{
    const auto deadline = Clock::now() + GiveUpAfter;
    auto tick = Clock::now();
    std::size_t collected = 0;
    while (collected < expected) {
        if (Clock::now() >= deadline)
            return false;
        tick += CollectInterval;
        RunHandedOverWorkUntil(mainThread, tick);
        int id = -1;
        std::string text;
        pool.GetNextFinishedText(id, text);
        if (id == -1)
            continue;
        std::cout << id << ' ' << text.size() << std::endl;
        ++collected;
    }
    return true;
}

int Fetch(const cli::Args& urls)
{
    if (urls.empty()) {
        std::cerr << "usage: zorvane-cli fetch URL...\n";
        return 2;
    }
    ApplyStoredProxyValues();
    TQueuedDispatcher mainThread;
    bool allDelivered = false;
    {
        THttpLoaderList pool(mainThread);
        for (std::size_t id = 0; id < urls.size(); ++id)
            pool.AddLoader(urls[id], static_cast<int>(id));
        allDelivered = CollectAll(pool, mainThread, urls.size());
    }
    // Abandoned loaders end within about a second; let them go before the process does.
    WaitForLoaderThreads(10s);
    if (!allDelivered) {
        std::cerr << "zorvane-cli fetch: not every download ended within 300 s\n";
        return 1;
    }
    return 0;
}

const cli::CliRegistration registration("fetch", "fetch URL...", Fetch);

} // namespace
