#pragma once
// Download requests handed to the loader pool a slice at a time: starting a loader takes
// a moment, and thousands of new channels at once (an import) would otherwise keep the
// window from responding. The pool serves only a few transfers at a time, so nothing
// finishes later for it.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

class TDownloadQueue : public QObject {
    Q_OBJECT
public:
    // request starts the download of a channel's address for its row identifier.
    using TRequest = std::function<void(const std::string& address, std::int32_t id)>;
    explicit TDownloadQueue(TRequest request, QObject* parent = nullptr);

    // Queues a download; the first slice is requested at once, the rest from the event loop.
    void Add(const std::string& address, std::int32_t id);
    // Requests the next slice now (also run by the queue's own timer).
    void RequestSlice();
    // Drops every request not handed over yet.
    void Clear();
    int Waiting() const { return static_cast<int>(FWaiting.size()); }

    static constexpr int SliceSize = 50;

private:
    struct TWaiting {
        std::string Address;
        std::int32_t Id;
    };
    TRequest FRequest;
    std::deque<TWaiting> FWaiting;
    QTimer FTimer;
    int FRequestedInSlice = 0;
};
