#include "sync/uSyncError.h"

QString SyncFailureText(TSyncFailure failure, const QString& detail)
{
    switch (failure) {
    case TSyncFailure::WrongLogin:
        return QStringLiteral("Přihlášení odmítnuto: server nezná toto jméno nebo heslo.");
    case TSyncFailure::ApiDisabled:
        return QStringLiteral("Server má pro tohoto uživatele vypnutý přístup přes API "
                              "(zapněte ho v nastavení účtu na serveru).");
    case TSyncFailure::NoServer:
        return QStringLiteral("Na této adrese žádný server neodpovídá.");
    case TSyncFailure::NotSyncServer:
        return QStringLiteral("Na této adrese není server Tiny Tiny RSS.");
    case TSyncFailure::TimedOut:
        return QStringLiteral("Server neodpověděl včas.");
    case TSyncFailure::ServerError:
        return QStringLiteral("Server ohlásil chybu: %1").arg(detail);
    }
    return {};
}

ESyncError::ESyncError(TSyncFailure failure, const QString& detail)
    : std::runtime_error(SyncFailureText(failure, detail).toStdString())
    , FFailure(failure)
    , FDetail(detail)
{
}
