#pragma once
// Running work on the thread that owns an object (the main thread of the program).
// Workers hand a function over with Post; the owning thread runs it when it next
// processes its queue. The user interface supplies a dispatcher built on its event
// loop; command-line tools and tests use TQueuedDispatcher and pump it themselves.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class TMainThreadDispatcher {
public:
    virtual ~TMainThreadDispatcher() = default;

    // Queues fn to run later on the owning thread and returns at once; callable from
    // any thread. It must never run fn before returning, and it runs queued functions
    // in the order they were posted. An exception thrown by fn reaches whoever pumps
    // the queue on the owning thread.
    virtual void Post(std::function<void()> fn) = 0;
};

// A dispatcher whose queue the owning thread pumps explicitly.
class TQueuedDispatcher final : public TMainThreadDispatcher {
public:
    void Post(std::function<void()> fn) override;

    // Runs every function queued so far on the calling thread; returns how many ran.
    // When one throws, the exception propagates and the functions after it stay queued.
    int RunPending();

    // Waits at most `bound` for the queue to become non-empty, then runs what is queued.
    int WaitAndRunPending(std::chrono::milliseconds bound);

private:
    std::mutex FMutex;
    std::condition_variable FPosted;
    std::deque<std::function<void()>> FQueue;
};
