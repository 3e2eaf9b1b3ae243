#include "net/uDispatcher.h"

void TQueuedDispatcher::Post(std::function<void()> fn)
{
    {
        std::lock_guard lock(FMutex);
        FQueue.push_back(std::move(fn));
    }
    FPosted.notify_all();
}

int TQueuedDispatcher::RunPending()
{
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(FMutex);
        batch.swap(FQueue);
    }
    int ran = 0;
    while (!batch.empty()) {
        auto fn = std::move(batch.front());
        batch.pop_front();
        try {
            fn();
        } catch (...) {
            // Keep the functions that have not run, ahead of anything posted meanwhile.
            std::lock_guard lock(FMutex);
            FQueue.insert(FQueue.begin(), std::make_move_iterator(batch.begin()),
                          std::make_move_iterator(batch.end()));
            throw;
        }
        ++ran;
    }
    return ran;
}

int TQueuedDispatcher::WaitAndRunPending(std::chrono::milliseconds bound)
{
    {
        std::unique_lock lock(FMutex);
        FPosted.wait_for(lock, bound, [this] { return !FQueue.empty(); });
    }
    return RunPending();
}
