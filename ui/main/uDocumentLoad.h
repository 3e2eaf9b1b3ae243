#pragma once
// Reads data.xml on a thread of its own and hands its channels over in the file's order, so
// that the window can show the first of them while the rest are still being read.

#include "store/dmDesktop.h"
#include "store/tpChannel.h"

#include <QObject>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class TDocumentLoad : public QObject {
    Q_OBJECT
public:
    // The thread uses desktop until the load has ended: nobody else may touch it before.
    explicit TDocumentLoad(TDesktop& desktop, QObject* parent = nullptr);
    // Waits for the end of the file: a load is never cut short, it could not tell an
    // unreadable file from a cancelled one.
    ~TDocumentLoad() override;

    void Start();
    // Blocks until more than `count` channels have been read in all, or the load has ended.
    void WaitForMoreThan(std::size_t count);
    // Blocks until the file was read to its end or found unreadable.
    void WaitForEnd();

    struct TTaken {
        std::vector<std::unique_ptr<TXMLChannel>> Channels;
        bool Last = false; // the load has ended and no channel is left
    };
    // Up to `most` of the channels read and not yet taken, in the file's order. When some
    // are left, another Progress follows.
    TTaken TakeRead(std::size_t most);
    // Why the file could not be read, once the load has ended; nothing when it could. The
    // channels read before that are not to be used.
    std::optional<std::string> Error() const;

signals:
    // Channels were read or the load has ended. Emitted on the thread the object lives
    // in, and never again before the previous one was delivered.
    void Progress();

private:
    void run();
    void channelRead(std::unique_ptr<TXMLChannel> channel);
    void ended(std::optional<std::string> error);
    // With FMutex held: wakes the waiters and posts one Progress.
    void notifyLocked();

    TDesktop& FDesktop;
    std::thread FThread;
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<std::unique_ptr<TXMLChannel>> FRead;
    std::size_t FReadInAll = 0;
    bool FEnded = false;
    bool FProgressPosted = false;
    std::optional<std::string> FError;
};
