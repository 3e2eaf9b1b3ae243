/*
 * Keeps the synced account's queue and state files in the program folder and runs one sync of the
 * stored account against them. Storing an account with another service, server address or user
 * deletes both files before saving it, so one account's data never reaches another. A sync loads
 * the queue and the state, runs the Tiny Tiny RSS sync over one API object, and saves the state
 * only once Run has returned.
 */
#include "sync/uSyncAccountData.h"

#include "platform/uProgramDir.h"

#include <QFile>

QString SyncQueuePath()
{
    return QString::fromStdString(platform::ProgramDir()) + QStringLiteral("sync-queue.json");
}

QString SyncStatePath()
{
    return QString::fromStdString(platform::ProgramDir()) + QStringLiteral("sync-state.json");
}

TPasswordPlace StoreSyncAccount(const TSyncAccount& account)
{
    const TSyncAccount stored = LoadSyncAccount();
    if (stored.Service != account.Service || stored.ServerUrl != account.ServerUrl || stored.User != account.User) {
        QFile::remove(SyncStatePath());
        QFile::remove(SyncQueuePath());
    }
    return SaveSyncAccount(account);
}

namespace {

TTtRssApi ApiOf(const TSyncAccount& account)
{
    // Any other service is refused as ServerError, with the service name as the detail.
    if (account.Service != TtRssService)
        throw ESyncError(TSyncFailure::ServerError, QString::fromStdString(account.Service));
    return TTtRssApi({QString::fromStdString(account.ServerUrl), QString::fromStdString(account.User),
                      QString::fromStdString(account.Password)});
}

} // namespace

QString TestSyncConnection(const TSyncAccount& account)
{
    try {
        ApiOf(account).Login();
        return {};
    } catch (const ESyncError& error) {
        return error.Reason();
    }
}

TSyncSummary SyncAccountNow(const TSyncAccount& account, int* apiCalls)
{
    TTtRssApi api = ApiOf(account);
    TSyncQueue queue(SyncQueuePath());
    TSyncState state = TSyncState::Load(SyncStatePath());
    // The destructor writes the API's call count, so apiCalls is filled even when Run throws.
    struct TCountCalls {
        const TTtRssApi& Api;
        int* Out;
        ~TCountCalls()
        {
            if (Out)
                *Out = Api.CallCount();
        }
    } countCalls{api, apiCalls};
    const TSyncSummary summary = TTtRssSync(api, queue, state).Run();
    state.Save(SyncStatePath());
    return summary;
}
