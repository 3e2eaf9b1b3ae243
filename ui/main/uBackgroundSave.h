#pragma once
// Writes data.xml while the window goes on: the channels are copied from the event loop a
// slice at a time (no pass of the loop copies for longer than about CopySliceMs), then
// the copies are encoded and written on a thread of its own. One save at a time: the
// document is the thread's alone until it has written the file.

#include "store/dmDesktop.h"
#include "store/tpChannel.h"
#include "store/tpFolder.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QTimer;

class TBackgroundSave : public QObject {
    Q_OBJECT
public:
    // The channel with this identifier as it is now, none when it is gone; position is
    // where it was when the save started.
    using TFindChannel = std::function<const TXMLChannel*(std::size_t position, std::int32_t id)>;

    TBackgroundSave(TDesktop& desktop, TFindChannel findChannel, QObject* parent = nullptr);
    // Drops a copy in progress and waits for a thread that writes: a file is never left
    // half-written by the program's end.
    ~TBackgroundSave() override;

    static constexpr int CopySliceMs = 8;

    // Copies the channels with these identifiers, in this order (one deleted meanwhile is
    // left out), and writes them with the folders as TDesktop::SaveDocument does. Only
    // when none runs.
    void Start(std::vector<std::int32_t> channelIds, std::vector<TFolderRecord> folders = {});
    // From Start until Finished has been emitted (or the copy was dropped).
    bool Running() const { return FRunning; }
    // While the channels are being copied, before the thread writes.
    bool Copying() const;
    // Blocks until a thread that writes has ended; Finished still follows from the event
    // loop. Afterwards the document may be used on this thread again.
    void WaitForWrite();
    // Drops a save whose channels are still being copied: nothing of it is written and no
    // Finished follows. A save already writing goes on.
    void DropCopy();

signals:
    // The save has ended; error is empty when the file was written.
    void Finished(const QString& error);

private:
    void copySlice();
    void write();
    void ended(const QString& error);

    TDesktop& FDesktop;
    TFindChannel FFindChannel;
    QTimer* FCopyTimer = nullptr;
    std::vector<std::int32_t> FIds;
    std::size_t FCopied = 0; // how many of FIds have been looked at
    std::vector<std::unique_ptr<TXMLChannel>> FCopies;
    std::vector<TFolderRecord> FFolders;
    std::thread FThread;
    bool FRunning = false;
};
