#pragma once
// Keeps one copy of the program running. The first instance holds a lock file named after
// the executable's file name in the per-user runtime folder and listens on a local socket
// of the same name; a second instance finds the lock, asks the application to end and,
// when its guard is destroyed, asks the first instance to bring its window forward and
// hands it its Arguments (the addresses given on its command line).
//
// The owner (the main window) creates the guard, sets its options and hooks, calls
// Loaded() before the rest of its creation, connects RaiseRequested() to a slot that
// restores and raises the window, and destroys the guard with itself at exit.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

class QLockFile;
class QLocalServer;
class QLocalSocket;

namespace support {

class EOneInstance : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TOneInstance : public QObject {
    Q_OBJECT
public:
    // Raises EOneInstance ("OneInstance component duplicated in " and the owner's object
    // name) when `owner` already holds a guard.
    explicit TOneInstance(QObject* owner);
    ~TOneInstance() override;

    bool Terminate = true;           // a second instance ends itself
    bool InformUser = false;         // tell the user about the second instance
    bool RaisePriorInstance = false; // a second instance brings the first one forward at exit
    QString LockFolder;              // where lock and socket live; empty: the runtime folder
    // What a second instance hands to the first when its guard is destroyed, one line of
    // text each (an argument holding a line break is not handed over).
    QStringList Arguments;

    // The application's standard error report and a warning box with an OK button. Unset,
    // the texts go to the warning log.
    std::function<void(const QString&)> OnReportError;
    std::function<void(const QString&)> OnWarning;

    // The owner's layout is loaded: capture the application title, then find a running
    // first instance or become it.
    void Loaded();

    bool IsFirstInstance() const { return isFirstInstance_; }
    const QString& PriorTitle() const { return priorTitle_; }

    QString InstanceName() const;   // the executable's file name
    // In the lock folder; both throw ERuntimeFolder when the runtime folder is not safe.
    QString LockFilePath() const;
    QString ServerName() const;

    // The application title: the display name of a GUI application, else the application name.
    static QString ApplicationTitle();
    // The text ReportFailure shows: prefix, " An Exception was raised ", "with the message : ", message.
    static QString FailureText(const QString& prefix, const QString& message);

signals:
    // In a second instance, when the first one has been found.
    void ApplicationExists(support::TOneInstance* guard);
    // In the first instance, when a second one asks it to come forward.
    void RaiseRequested();
    // In the first instance, when a second one hands over its Arguments (after its
    // request to come forward, when it makes one).
    void ArgumentsReceived(const QStringList& arguments);

private:
    bool MutexExists();
    void CreateInstanceMutex();
    void CloseInstanceMutex();
    void ActivatePriorInstance();
    QByteArray PriorInstanceRequest() const;
    void RequestApplicationEnd();
    void ReportFailure(const QString& prefix, const std::exception& error);
    void ReportError(const QString& text);
    void ShowWarning(const QString& text);
    void AcceptRequests();
    void ReadRequest(QLocalSocket* socket);
    QString Folder() const;

    std::unique_ptr<QLockFile> lock_;      // held by the first instance
    std::unique_ptr<QLocalServer> server_; // takes the second instances' requests
    bool isFirstInstance_ = false;
    QString priorTitle_;
};

} // namespace support
