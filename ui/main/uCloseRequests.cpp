#include "ui/main/uCloseRequests.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#ifndef Q_OS_WIN
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifndef Q_OS_WIN
// The signal handler only writes one byte into this pair; the event loop reads it.
int signalPipe[2] = {-1, -1};
struct sigaction previousTerm {};
struct sigaction previousInt {};

extern "C" void onTerminationSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
    errno = savedErrno;
}

bool installHandlers()
{
    if (signalPipe[0] >= 0)
        return true; // caught since start-up
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    for (int fd : signalPipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &previousTerm);
    ::sigaction(SIGINT, &action, &previousInt);
    return true;
}

void removeHandlers()
{
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    ::sigaction(SIGINT, &previousInt, nullptr);
    for (int& fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
#endif

} // namespace

void TCloseRequests::CatchSignalsEarly()
{
#ifndef Q_OS_WIN
    installHandlers();
#endif
}

TCloseRequests::TCloseRequests(QWidget* window, QObject* parent) : QObject(parent), FWindow(window)
{
#ifndef Q_OS_WIN
    if (installHandlers()) {
        FNotifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
        connect(FNotifier, &QSocketNotifier::activated, this, &TCloseRequests::signalArrived);
    }
#endif
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &TCloseRequests::commitData,
                Qt::DirectConnection);
    }
}

TCloseRequests::~TCloseRequests()
{
#ifndef Q_OS_WIN
    if (FNotifier) {
        FNotifier->setEnabled(false);
        removeHandlers();
    }
#endif
}

void TCloseRequests::signalArrived()
{
#ifndef Q_OS_WIN
    char buffer[16];
    while (::read(signalPipe[1], buffer, sizeof buffer) > 0) {
    }
#endif
    requestClose();
}

void TCloseRequests::commitData(QSessionManager& manager)
{
    // A close that fails (data.xml cannot be written) keeps the session from ending
    // when the session manager lets the program say so.
    if (!requestClose() && manager.allowsInteraction()) {
        manager.cancel();
        manager.release();
    }
}

bool TCloseRequests::requestClose()
{
    ++FRequests;
    return !FWindow || FWindow->close();
}
