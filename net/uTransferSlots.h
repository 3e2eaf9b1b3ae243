#pragma once
// Transfer slots of a loader pool: at most a few transfers to one host at a time and a
// bound on all of them together. Waiting loaders can be called off all at once.

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

// The host a transfer counts against: scheme, host name in lower case and port, so that
// http://a.cz/x and http://A.cz:80/y share one; an address that does not parse is its own.
std::string TransferHostKey(const std::string& url);

class TTransferSlots {
public:
    TTransferSlots(int perHost, int total) : FPerHost(perHost), FTotal(total) {}

    // Waits until host has a free slot and the pool too; false, without a slot, once the
    // slots are called off or the waiter is abandoned.
    bool Acquire(const std::string& host, const std::atomic<bool>& abandoned);
    void Release(const std::string& host);
    // Wakes every waiter; none gets a slot afterwards.
    void Cancel();

    // Transfers holding a slot now.
    int InUse() const;

private:
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    const int FPerHost;
    const int FTotal;
    int FInUse = 0;
    std::map<std::string, int> FByHost;
    bool FCancelled = false;
};

// Holds one slot of host for a scope.
class TSlotHeld {
public:
    TSlotHeld(TTransferSlots& slots, std::string host) : FSlots(slots), FHost(std::move(host)) {}
    ~TSlotHeld() { FSlots.Release(FHost); }
    TSlotHeld(const TSlotHeld&) = delete;
    TSlotHeld& operator=(const TSlotHeld&) = delete;

private:
    TTransferSlots& FSlots;
    std::string FHost;
};
