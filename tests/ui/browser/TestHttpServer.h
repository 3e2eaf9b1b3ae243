#pragma once

// A small HTTP server on 127.0.0.1 for the browser tests: fixed answers per path,
// a count of requests per path. It runs on the test's own event loop.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class TTestHttpServer : public QObject {
public:
    TTestHttpServer();

    // Serves `body` at `path` (the path with its query, as requested).
    void Route(const QString& path, const QByteArray& body,
               const QByteArray& contentType = "text/html; charset=utf-8");
    QUrl Url(const QString& path) const;
    int Hits(const QString& path) const { return hits_.value(path); }
    quint16 Port() const { return server_.serverPort(); }

private:
    struct TAnswer {
        QByteArray Body;
        QByteArray ContentType;
    };

    void Accept();
    void Answer(class QTcpSocket* socket);

    QTcpServer server_;
    QHash<QString, TAnswer> routes_;
    QHash<QString, int> hits_;
};

// A port on 127.0.0.1 that nothing listens on.
quint16 UnusedLoopbackPort();
