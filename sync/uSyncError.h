#pragma once
// Why talking to a sync server failed, as a kind the program can act on and as the Czech
// reason the settings dialog, the account's folder and the command line show.

#include <QString>

#include <stdexcept>

enum class TSyncFailure {
    WrongLogin,     // the server does not know this user name and password
    ApiDisabled,    // the user exists, but the server's API access is off for them
    NoServer,       // nothing answers at the address
    NotSyncServer,  // something answers, but not a server of the account's kind
    TimedOut,       // the server took too long to answer
    ServerError,    // the server answered a request with an error of its own
};

// The Czech reason for a failure; detail (the server's own error word) is added to
// ServerError only.
QString SyncFailureText(TSyncFailure failure, const QString& detail = {});

class ESyncError : public std::runtime_error {
public:
    ESyncError(TSyncFailure failure, const QString& detail = {});
    TSyncFailure Failure() const { return FFailure; }
    QString Reason() const { return SyncFailureText(FFailure, FDetail); }
    QString Detail() const { return FDetail; }

private:
    TSyncFailure FFailure;
    QString FDetail;
};
