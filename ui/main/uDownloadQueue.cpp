#include "ui/main/uDownloadQueue.h"

#include "ui/main/uErrorDisplay.h"

#include <exception>

TDownloadQueue::TDownloadQueue(TRequest request, QObject* parent) : QObject(parent), FRequest(std::move(request))
{
    FTimer.setInterval(0);
    connect(&FTimer, &QTimer::timeout, this, &TDownloadQueue::RequestSlice);
}

void TDownloadQueue::Add(const std::string& address, std::int32_t id)
{
    // Within the current slice the request goes out at once, as a single addition expects.
    if (FWaiting.empty() && FRequestedInSlice < SliceSize) {
        ++FRequestedInSlice;
        FTimer.start(); // the next turn of the event loop opens a new slice
        FRequest(address, id);
        return;
    }
    FWaiting.push_back({address, id});
    FTimer.start();
}

void TDownloadQueue::RequestSlice()
{
    FRequestedInSlice = 0;
    while (!FWaiting.empty() && FRequestedInSlice < SliceSize) {
        const TWaiting next = std::move(FWaiting.front());
        FWaiting.pop_front();
        ++FRequestedInSlice;
        try {
            FRequest(next.Address, next.Id);
        } catch (const std::exception& error) {
            // A loader that cannot start: the ones behind it would fail alike. Their rows
            // stay dark until the next refresh.
            FWaiting.clear();
            ShowErrorMessage(QString::fromStdString(error.what()));
        }
    }
    if (FWaiting.empty())
        FTimer.stop();
}

void TDownloadQueue::Clear()
{
    FWaiting.clear();
}
