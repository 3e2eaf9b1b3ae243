/*
 * Runs a small HTTP responder on its own thread for the dialog tests. The constructor starts the
 * thread and waits for run() to bind a loopback port. Each request read in run() is answered by
 * Response() with whatever Respond() or DropConnections() set last. Status, body, drop flag and
 * requested targets are shared between the test thread and the server thread under FMutex, and the
 * port is published through an atomic.
 */
#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>

TLocalHttpServer::TLocalHttpServer()
{
    start();
    // Waits up to five seconds for run() to finish its listen attempt; on a timeout or a failed
    // bind Port() stays 0.
    FListening.tryAcquire(1, 5000);
}

TLocalHttpServer::~TLocalHttpServer()
{
    // quit() ends the exec() loop in run(), so the server and its sockets are destroyed on the
    // thread that owns them.
    quit();
    wait(5000);
}

QString TLocalHttpServer::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(Port());
}

void TLocalHttpServer::Respond(int status, const QByteArray& body)
{
    QMutexLocker lock(&FMutex);
    FStatus = status;
    FBody = body;
    FDrop = false;
}

void TLocalHttpServer::DropConnections()
{
    QMutexLocker lock(&FMutex);
    FDrop = true;
}

QStringList TLocalHttpServer::RequestedTargets() const
{
    QMutexLocker lock(&FMutex);
    return FTargets;
}

// The whole answer to a request for target, or nothing when the connection is to be dropped.
QByteArray TLocalHttpServer::Response(const QByteArray& target)
{
    QMutexLocker lock(&FMutex);
    // The target is logged before the drop check, so a dropped request still shows up in
    // RequestedTargets().
    FTargets << QString::fromLatin1(target);
    if (FDrop)
        return {};
    // Content-Length is the body's byte count; any status other than 200 gets the phrase "Error",
    // e.g. "HTTP/1.1 500 Error".
    return "HTTP/1.1 " + QByteArray::number(FStatus) + (FStatus == 200 ? " OK" : " Error") +
           "\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(FBody.size()) +
           "\r\nConnection: close\r\n\r\n" + FBody;
}

void TLocalHttpServer::run()
{
    QTcpServer server;
    if (server.listen(QHostAddress::LocalHost, 0))
        FPort = server.serverPort();
    // Released even when listen failed, so the constructor never waits out the full timeout.
    FListening.release();
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // A request can arrive over several readyRead signals, so the bytes are collected
                // in a property on the socket until the blank line ending the headers appears.
                const QByteArray received = socket->property("received").toByteArray() + socket->readAll();
                socket->setProperty("received", received);
                if (!received.contains("\r\n\r\n"))
                    return;
                // The second space-separated field of the request line is the target: "GET /a
                // HTTP/1.1" gives "/a"; value(1) is empty when there is no space.
                const QList<QByteArray> requestLine = received.left(received.indexOf("\r\n")).split(' ');
                const QByteArray answer = Response(requestLine.value(1));
                if (answer.isEmpty()) {
                    // An empty answer means the connection is dropped, so abort closes it without
                    // sending a byte.
                    socket->abort();
                    socket->deleteLater();
                    return;
                }
                socket->write(answer);
                socket->disconnectFromHost();
            });
        }
    });
    exec();
}
