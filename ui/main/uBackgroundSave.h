#pragma once
// Writes data.xml on a thread of its own from copies of the channels, so that the window
// goes on while the document is encoded and written. One save at a time: the document is
// the thread's alone until the save has ended.

#include "store/dmDesktop.h"
#include "store/tpChannel.h"

#include <QObject>
#include <QString>

#include <memory>
#include <thread>
#include <vector>

class TBackgroundSave : public QObject {
    Q_OBJECT
public:
    explicit TBackgroundSave(TDesktop& desktop, QObject* parent = nullptr);
    // Waits for a running save: a file is never left half-written by the program's end.
    ~TBackgroundSave() override;

    // Writes the channels, in this order, as TDesktop::SaveDocument does. Only when no
    // save is running.
    void Start(std::vector<std::unique_ptr<TXMLChannel>> channels);
    // From Start until Finished has been emitted.
    bool Running() const { return FRunning; }
    // Blocks until the thread has written the file or given up; Finished still follows
    // from the event loop. Afterwards the document may be used again.
    void WaitForEnd();

signals:
    // The save has ended; error is empty when the file was written.
    void Finished(const QString& error);

private:
    void ended(const QString& error);

    TDesktop& FDesktop;
    std::thread FThread;
    bool FRunning = false;
};
