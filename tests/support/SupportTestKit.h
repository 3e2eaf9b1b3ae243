#pragma once
// Helpers of the support tests: a private runtime and configuration folder per test, the
// test host as a child process, and a diagnostic viewer living in the test process.

#include "support/uDbgIntf.h"

#include <QLocalServer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace supporttest {

constexpr int WaitMs = 10000;

// Runs the event loop until `done` holds or `timeoutMs` passes; returns `done()`.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = WaitMs);

// Folders of one test: run/ (XDG_RUNTIME_DIR: locks and sockets) and config/ (XDG_CONFIG_HOME).
class TestFolders {
public:
    TestFolders();
    QString Root() const { return dir_.path(); }
    QString Run() const { return dir_.path() + "/run"; }
    QString Config() const { return dir_.path() + "/config"; }
    QString ViewerEndpoint() const { return Run() + "/NxDbgViewer"; }
    QString ViewerStoreFile() const { return Config() + "/Delphree/Nexus.conf"; }
    QProcessEnvironment Environment() const;

private:
    QTemporaryDir dir_;
};

// The test host (or a copy of it) as a child process, its output collected line by line.
class HostProcess {
public:
    HostProcess(const TestFolders& folders, const QStringList& args = {}, const QString& program = {});
    ~HostProcess();

    bool WaitForLine(const QString& line, int timeoutMs = WaitMs);
    bool HasLine(const QString& line) const { return lines_.contains(line); }
    QStringList LinesStartingWith(const QString& prefix) const;
    const QStringList& Lines() const { return lines_; }
    void Send(const QString& command);
    // Sends a marker command and waits for its echo: everything the host received before has been handled.
    bool RoundTrip();
    // The exit code, or -1 when the process did not end in time.
    int WaitForExit(int timeoutMs = WaitMs);
    void Kill();
    qint64 Pid() const { return pid_; } // also after the process has ended
    QString Program() const { return process_.program(); }

private:
    void ReadOutput();

    QProcess process_;
    QByteArray pending_;
    QStringList lines_;
    int roundTrips_ = 0;
    qint64 pid_ = 0;
};

QString HostProgram();
QString ViewerProgram();

struct ReceivedPacket {
    support::TNxDebugPacket Packet;
    QByteArray Raw;
};

struct ReceivedMessage {
    QByteArray Name;
    qint64 Command = 0;
    qint64 Argument = 0;
};

// A viewer listening on the test folders' viewer endpoint; it keeps everything it receives.
class TestViewer {
public:
    static constexpr qint64 Window = 4242;

    explicit TestViewer(const TestFolders& folders);
    bool Listening() const { return server_.isListening(); }

    // Sends a command to the latest client and waits for its answer.
    std::optional<qint64> Command(qint64 command, qint64 argument);
    std::vector<ReceivedPacket> PacketsOfKind(std::int32_t kind) const;
    std::vector<ReceivedMessage> MessagesWith(qint64 command) const;

    std::vector<ReceivedPacket> packets;
    std::vector<ReceivedMessage> messages;
    std::vector<qint64> answers;
    int connections = 0;

private:
    QLocalServer server_;
    std::vector<support::TNxViewerConnection*> links_;
};

} // namespace supporttest
