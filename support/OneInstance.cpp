#include "support/OneInstance.h"

#include "support/uRuntimeDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QDebug>
#include <QVariant>

namespace support {
namespace {

const QString AnotherInstanceText = QStringLiteral(
    "Another instance of this application appears to be running. You must \r\n"
    "close any previous instances before continuing. ");
const QString AnotherInstanceWarning =
    QStringLiteral("Another instance of this application appears to be running!");
const QString VerifyPrefix = QStringLiteral("Unable to verify that Mutex already exists!");
const QString CreatePrefix = QStringLiteral("Unable to create Mutex!");
const QString ClosePrefix = QStringLiteral("Unable to close Mutex!");

constexpr int SocketTimeoutMs = 1000;
constexpr qint64 MaxRequestSize = 64 * 1024;

bool HoldsGuard(const QObject* owner)
{
    return owner && !owner->findChildren<TOneInstance*>(Qt::FindDirectChildrenOnly).isEmpty();
}

} // namespace

TOneInstance::TOneInstance(QObject* owner)
{
    if (HoldsGuard(owner))
        throw EOneInstance(("OneInstance component duplicated in " + owner->objectName()).toStdString());
    setParent(owner);
    Terminate = true;
}

TOneInstance::~TOneInstance()
{
    // The owner is already partly destroyed: a request still in transit must not reach it.
    blockSignals(true);
    if (server_)
        for (QLocalSocket* socket : server_->findChildren<QLocalSocket*>())
            socket->disconnect(this);
    if (isFirstInstance_)
        CloseInstanceMutex();
    else
        ActivatePriorInstance();
}

QString TOneInstance::ApplicationTitle()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return {};
    const QVariant displayName = app->property("applicationDisplayName");
    return displayName.isValid() ? displayName.toString() : QCoreApplication::applicationName();
}

QString TOneInstance::FailureText(const QString& prefix, const QString& message)
{
    return prefix + QStringLiteral(" An Exception was raised ") + QStringLiteral("with the message : ") + message;
}

QString TOneInstance::InstanceName() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString TOneInstance::Folder() const
{
    return LockFolder.isEmpty() ? RuntimeFolder() : LockFolder;
}

QString TOneInstance::LockFilePath() const
{
    return Folder() + u'/' + InstanceName() + QStringLiteral(".lock");
}

QString TOneInstance::ServerName() const
{
#ifdef Q_OS_WIN
    if (LockFolder.isEmpty())
        return InstanceName();
#endif
    return Folder() + u'/' + InstanceName();
}

void TOneInstance::Loaded()
{
    priorTitle_ = ApplicationTitle();
    if (MutexExists()) {
        isFirstInstance_ = false;
        emit ApplicationExists(this);
        if (Terminate) {
            if (InformUser)
                ReportError(AnotherInstanceText);
            RequestApplicationEnd();
        } else if (InformUser) {
            ShowWarning(AnotherInstanceWarning);
        }
        return;
    }
    CreateInstanceMutex();
    isFirstInstance_ = true;
}

// Tests for a running first instance and, in the same atomic step, takes the lock when
// there is none. A lock left by a process that no longer runs counts as free.
bool TOneInstance::MutexExists()
{
    try {
        QDir().mkpath(Folder());
        auto lock = std::make_unique<QLockFile>(LockFilePath());
        lock->setStaleLockTime(0); // held for the whole run: only a dead owner makes it stale
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            return false;
        }
        switch (lock->error()) {
        case QLockFile::LockFailedError:
            return true;
        case QLockFile::PermissionError:
            return false; // no access: run as the first instance, without the lock
        default:
            throw EOneInstance(("The lock file " + LockFilePath() + " cannot be created.").toStdString());
        }
    } catch (const std::exception& error) {
        ReportFailure(VerifyPrefix, error);
        return true;
    }
}

void TOneInstance::CreateInstanceMutex()
{
    if (!lock_)
        return;
    try {
        server_ = std::make_unique<QLocalServer>();
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(ServerName()); // a socket left by a first instance that was killed
        if (!server_->listen(ServerName()))
            throw EOneInstance(server_->errorString().toStdString());
        connect(server_.get(), &QLocalServer::newConnection, this, &TOneInstance::AcceptRequests);
    } catch (const std::exception& error) {
        server_.reset();
        lock_.reset();
        ReportFailure(CreatePrefix, error);
    }
}

void TOneInstance::CloseInstanceMutex()
{
    try {
        server_.reset();
        if (!lock_)
            return;
        lock_->unlock();
        lock_.reset();
        if (QFileInfo::exists(LockFilePath()))
            throw EOneInstance(("The lock file " + LockFilePath() + " cannot be removed.").toStdString());
    } catch (const std::exception& error) {
        ReportFailure(ClosePrefix, error);
    }
}

// The request is one line per item, UTF-8: first this instance's title captured at
// loading (empty when no raise is asked for), then the Arguments. The first instance comes
// forward only when its own title still equals the title.
QByteArray TOneInstance::PriorInstanceRequest() const
{
    const bool raise = RaisePriorInstance && !priorTitle_.isEmpty();
    QByteArray request = raise ? priorTitle_.toUtf8() : QByteArray();
    for (const QString& argument : Arguments)
        if (!argument.contains(u'\n') && !argument.contains(u'\r'))
            request += '\n' + argument.toUtf8();
    return request;
}

void TOneInstance::ActivatePriorInstance()
{
    const QByteArray request = PriorInstanceRequest();
    if (request.isEmpty())
        return;
    QString serverName;
    try {
        serverName = ServerName();
    } catch (const ERuntimeFolder&) {
        return; // no safe folder, so no first instance could listen there either
    }
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(SocketTimeoutMs))
        return;
    socket.write(request);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(SocketTimeoutMs)) {
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(SocketTimeoutMs);
}

void TOneInstance::AcceptRequests()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            ReadRequest(socket);
            socket->deleteLater();
        });
        ReadRequest(socket);
    }
}

// A request is complete when the second instance closes its end.
void TOneInstance::ReadRequest(QLocalSocket* socket)
{
    if (socket->property("handled").toBool())
        return;
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    if (request.size() > MaxRequestSize) {
        socket->setProperty("handled", true);
        socket->abort();
        return;
    }
    socket->setProperty("request", request);
    if (socket->state() != QLocalSocket::UnconnectedState)
        return;
    socket->setProperty("handled", true);
    QStringList lines = QString::fromUtf8(request).split(u'\n');
    const QString title = lines.takeFirst();
    if (!title.isEmpty() && title == ApplicationTitle())
        emit RaiseRequested();
    lines.removeAll(QString());
    if (!lines.isEmpty())
        emit ArgumentsReceived(lines);
}

void TOneInstance::RequestApplicationEnd()
{
    // exit(), not quit(): a second instance must not close (and so save) its windows.
    // Queued, because the event loop is not running yet while the owner is created.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TOneInstance::ReportFailure(const QString& prefix, const std::exception& error)
{
    const EOneInstance failure(FailureText(prefix, QString::fromStdString(error.what())).toStdString());
    ReportError(QString::fromStdString(failure.what()));
}

void TOneInstance::ReportError(const QString& text)
{
    if (OnReportError)
        OnReportError(text);
    else
        qWarning().noquote() << text;
}

void TOneInstance::ShowWarning(const QString& text)
{
    if (OnWarning)
        OnWarning(text);
    else
        qWarning().noquote() << text;
}

} // namespace support
