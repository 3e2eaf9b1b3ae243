/*
 * Implements the test helpers around the Qt event loop: WaitUntil runs the loop until a condition
 * holds, and every waiting call here goes through it, so child output and viewer signals are
 * handled only while some wait is running. HostProcess starts the host with the private folders'
 * environment, splits its standard output into lines as it arrives and answers queries from those
 * lines. TestViewer listens on the folders' viewer endpoint and records the packets, messages and
 * answers of every connection.
 */
#include "SupportTestKit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace supporttest {

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    // Without the timer, WaitForMoreEvents could block until some unrelated event arrives, so a
    // condition that turns true, or a deadline that passes, with no event at all would go
    // unnoticed.
    QTimer tick; // wakes the loop regularly so the condition is checked
    tick.start(10);
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Signals such as readyReadStandardOutput are delivered only here, so lines_ and the
        // viewer's vectors grow only while a wait runs.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

TestFolders::TestFolders()
{
    QDir().mkpath(Run());
    // Owner-only access on run/, as Qt expects of XDG_RUNTIME_DIR and warns about otherwise.
    QFile::setPermissions(Run(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(Config());
}

QProcessEnvironment TestFolders::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each child gets this test's folders, so its locks, sockets and settings stay inside the
    // temporary directory; offscreen lets the host run without a display.
    env.insert("XDG_RUNTIME_DIR", Run());
    env.insert("XDG_CONFIG_HOME", Config());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

QString HostProgram()
{
    // The path is a string literal from a preprocessor definition set at build time.
    return QStringLiteral(SUPPORT_TEST_HOST);
}

QString ViewerProgram()
{
    return QStringLiteral(SUPPORT_TEST_VIEWER);
}

HostProcess::HostProcess(const TestFolders& folders, const QStringList& args, const QString& program)
{
    process_.setProcessEnvironment(folders.Environment());
    // The child's stderr goes straight to the test's stderr, leaving stdout only for the event
    // lines parsed by ReadOutput.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { ReadOutput(); });
    process_.start(program.isEmpty() ? HostProgram() : program, args);
    process_.waitForStarted(WaitMs);
    // Read right after starting because processId() gives 0 once the process has ended; it stays 0
    // if the start failed.
    pid_ = process_.processId();
}

HostProcess::~HostProcess()
{
    Kill();
}

void HostProcess::ReadOutput()
{
    // A read can end mid-line; the tail without '\n' waits in pending_. Example: chunks "REA" and
    // "DY first=1\n" yield the single line "READY first=1".
    pending_.append(process_.readAllStandardOutput());
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        lines_.append(QString::fromUtf8(pending_.left(end)));
        pending_.remove(0, end + 1);
    }
}

bool HostProcess::WaitForLine(const QString& line, int timeoutMs)
{
    // Compares whole lines and also sees lines that arrived before the call, so waiting for an
    // event already printed returns at once.
    return WaitUntil([&] { return lines_.contains(line); }, timeoutMs);
}

QStringList HostProcess::LinesStartingWith(const QString& prefix) const
{
    QStringList found;
    for (const QString& line : lines_)
        if (line.startsWith(prefix))
            found.append(line);
    return found;
}

void HostProcess::Send(const QString& command)
{
    process_.write(command.toUtf8() + '\n');
}

bool HostProcess::RoundTrip()
{
    // A fresh counter value per call keeps an earlier echo from satisfying this one: the first
    // call sends "ping roundtrip-1" and waits for "PONG roundtrip-1".
    const QString marker = QStringLiteral("roundtrip-%1").arg(++roundTrips_);
    Send("ping " + marker);
    return WaitForLine("PONG " + marker);
}

int HostProcess::WaitForExit(int timeoutMs)
{
    // Gives -1 when the process still runs after timeoutMs, and also when it crashed or was
    // killed.
    if (process_.state() != QProcess::NotRunning
        && !WaitUntil([&] { return process_.state() == QProcess::NotRunning; }, timeoutMs))
        return -1;
    // Output written just before the exit may not have been handled by a readyRead signal yet.
    ReadOutput();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

void HostProcess::Kill()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(WaitMs);
}

TestViewer::TestViewer(const TestFolders& folders)
{
    server_.listen(folders.ViewerEndpoint());
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            ++connections;
            auto* link = new support::TNxViewerConnection(socket, Window, &server_);
            links_.push_back(link);
            QObject::connect(link, &support::TNxViewerConnection::PacketReceived,
                             [this](const support::TNxDebugPacket& packet, const QByteArray& raw) {
                                 packets.push_back({packet, raw});
                             });
            QObject::connect(link, &support::TNxViewerConnection::MessageReceived,
                             [this](const QByteArray& name, qint64 command, qint64 argument) {
                                 messages.push_back({name, command, argument});
                             });
            QObject::connect(link, &support::TNxViewerConnection::Answered,
                             [this](qint64 result) { answers.push_back(result); });
        }
    });
}

std::optional<qint64> TestViewer::Command(qint64 command, qint64 argument)
{
    if (links_.empty())
        return std::nullopt;
    // Counting first means only an answer arriving after this command ends the wait; the newest
    // answer is then taken as the result.
    const size_t before = answers.size();
    links_.back()->SendCommand(command, argument);
    if (!WaitUntil([&] { return answers.size() > before; }))
        return std::nullopt;
    return answers.back();
}

std::vector<ReceivedPacket> TestViewer::PacketsOfKind(std::int32_t kind) const
{
    std::vector<ReceivedPacket> found;
    for (const auto& received : packets)
        if (received.Packet.Kind == kind)
            found.push_back(received);
    return found;
}

std::vector<ReceivedMessage> TestViewer::MessagesWith(qint64 command) const
{
    std::vector<ReceivedMessage> found;
    for (const auto& message : messages)
        if (message.Command == command)
            found.push_back(message);
    return found;
}

} // namespace supporttest
