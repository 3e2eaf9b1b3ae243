#pragma once
// Turns the outside requests to end the program into a close request of the main window,
// so that the close saves exactly as a click on the window's close box does: SIGTERM and
// SIGINT (on POSIX systems) and the end of the desktop session.

#include <QObject>
#include <QPointer>
#include <QWidget>

class QSessionManager;
class QSocketNotifier;

class TCloseRequests : public QObject {
    Q_OBJECT
public:
    // Only one may exist at a time: it owns the process's SIGTERM and SIGINT handlers.
    explicit TCloseRequests(QWidget* window, QObject* parent = nullptr);
    ~TCloseRequests() override;

    // Catches SIGTERM and SIGINT from now on, before the window exists: a request that
    // arrives during start-up waits, and closes the window once a TCloseRequests watches.
    static void CatchSignalsEarly();

    // How many close requests have arrived so far.
    int RequestCount() const { return FRequests; }

private:
    void signalArrived();
    void commitData(QSessionManager& manager);
    bool requestClose();

    QPointer<QWidget> FWindow;
    QSocketNotifier* FNotifier = nullptr;
    int FRequests = 0;
};
