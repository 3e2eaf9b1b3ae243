#pragma once
// A small HTTP server on 127.0.0.1 with an ephemeral port, on a thread of its own (the
// dialogs fetch synchronously on the main thread). Every response closes its connection.

#include <QByteArray>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <QThread>

#include <atomic>

class TLocalHttpServer : public QThread {
public:
    // Starts listening; Port() is 0 when that failed within the bound.
    TLocalHttpServer();
    ~TLocalHttpServer() override;

    quint16 Port() const { return FPort; }
    QString BaseUrl() const;

    // The response to every request from now on.
    void Respond(int status, const QByteArray& body);
    // Closes every connection without a response from now on.
    void DropConnections();

    QStringList RequestedTargets() const;

protected:
    void run() override;

private:
    QByteArray Response(const QByteArray& target);

    QSemaphore FListening;
    std::atomic<quint16> FPort = 0;
    mutable QMutex FMutex;
    int FStatus = 200;
    QByteArray FBody;
    bool FDrop = false;
    QStringList FTargets;
};
