/*
 * Turns each sync failure kind into a translated sentence for the user. ESyncError carries the
 * kind and the server's detail, and uses that sentence as its what() text.
 */
#include "sync/uSyncError.h"

#include <QCoreApplication>

QString SyncFailureText(TSyncFailure failure, const QString& detail)
{
    switch (failure) {
    case TSyncFailure::WrongLogin:
        return QCoreApplication::translate("SyncError",
                                           "Login refused: the server does not know this name or password.");
    case TSyncFailure::ApiDisabled:
        return QCoreApplication::translate("SyncError",
                                           "The server has access through the API switched off for this user "
                                           "(switch it on in the account's settings on the server).");
    case TSyncFailure::NoServer:
        return QCoreApplication::translate("SyncError", "No server answers at this address.");
    case TSyncFailure::NotSyncServer:
        return QCoreApplication::translate("SyncError", "There is no Tiny Tiny RSS server at this address.");
    case TSyncFailure::TimedOut:
        return QCoreApplication::translate("SyncError", "The server did not answer in time.");
    case TSyncFailure::ServerError:
        return QCoreApplication::translate("SyncError", "The server reported an error: %1").arg(detail);
    }
    // Reached only for a value outside the enumeration, which gives an empty text.
    return {};
}

// The what() text is fixed when the error is built, while Reason() builds the text again on each
// call.
ESyncError::ESyncError(TSyncFailure failure, const QString& detail)
    : std::runtime_error(SyncFailureText(failure, detail).toStdString())
    , FFailure(failure)
    , FDetail(detail)
{
}
