/*
 * Runs one sync from a queue file in a scratch folder, which the QTemporaryDir deletes when the
 * function returns, so the window's own queue file is never touched. ESyncError failures put their
 * translated reason into Reason, and other standard exceptions put their what() text there.
 */
#include "sync/uSyncJob.h"

#include <QCoreApplication>
#include <QTemporaryDir>

TSyncJobResult RunSyncJob(const TSyncAccount& account, const QList<TSyncChange>& changes, const QString& statePath)
{
    TSyncJobResult result;
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        result.Reason =
            QCoreApplication::translate("SyncJob", "The temporary folder for the sync cannot be created: %1")
                .arg(scratch.errorString());
        return result;
    }
    try {
        TSyncQueue sending(scratch.filePath(QStringLiteral("sending.json")));
        for (const TSyncChange& change : changes)
            sending.Append(change);
        TSyncState state = TSyncState::Load(statePath);
        TTtRssApi api({QString::fromStdString(account.ServerUrl), QString::fromStdString(account.User),
                       QString::fromStdString(account.Password)});
        TTtRssSync sync(api, sending, state);
        try {
            result.Summary = sync.Run();
        } catch (...) {
            // Counts as sent the changes no longer in the copy's queue: with 5 changes and 2 left,
            // Sent is 3. The rethrow then fills Reason.
            result.Sent = changes.size() - sending.Changes().size();
            throw;
        }
        result.Sent = changes.size();
        state.Save(statePath);
        result.State = std::move(state);
        result.Ok = true;
    } catch (const ESyncError& error) {
        result.Reason = error.Reason();
    } catch (const std::exception& error) {
        result.Reason = QString::fromStdString(error.what());
    }
    return result;
}
