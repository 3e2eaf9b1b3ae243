// A minimal diagnostic viewer that a client starts from the registered command line.
// Usage: support_test_viewer --log FILE [arguments...]. It writes to FILE:
//   ARGS <pid> <every argument after FILE, separated by '|'>
//   PACKET <kind> <source index> <text with CR LF as \r\n>
//   LEAVE
// and ends when the client leaves, or after 30 s at the latest.

#include "support/uDbgIntf.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace {

QFile g_log;

void Write(const QString& line)
{
    g_log.write(line.toUtf8() + '\n');
    g_log.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || args.takeFirst() != QStringLiteral("--log"))
        return 2;
    g_log.setFileName(args.takeFirst());
    if (!g_log.open(QIODevice::Append))
        return 2;
    Write(QStringLiteral("ARGS %1 %2").arg(QCoreApplication::applicationPid()).arg(args.join(u'|')));

    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(support::ViewerEndpointName());
    if (!server.listen(support::ViewerEndpointName()))
        return 3;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            auto* link = new support::TNxViewerConnection(socket, QCoreApplication::applicationPid(), &server);
            QObject::connect(link, &support::TNxViewerConnection::PacketReceived,
                             [](const support::TNxDebugPacket& packet, const QByteArray&) {
                                 QString text = QString::fromStdString(packet.Text);
                                 text.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n"));
                                 Write(QStringLiteral("PACKET %1 %2 %3").arg(packet.Kind).arg(packet.SourceIndex).arg(text));
                             });
            QObject::connect(link, &support::TNxViewerConnection::MessageReceived,
                             [](const QByteArray& name, qint64 command, qint64) {
                                 if (name == support::ViewerMessageName && command == support::vcClientLeaves) {
                                     Write(QStringLiteral("LEAVE"));
                                     QCoreApplication::exit(0);
                                 }
                             });
        }
    });
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(1); });
    return app.exec();
}
