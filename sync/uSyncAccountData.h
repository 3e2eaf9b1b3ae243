#pragma once
// The synced account's files in the program folder (beside data.xml) and the steps the
// settings dialog, the window and the command line share: storing the account, and one
// sync of the stored account with its queue and its state.

#include "settings/uSyncAccount.h"
#include "sync/uTtRssSync.h"

#include <QString>

// The queue of changes waiting for the server, and what is known of the account.
QString SyncQueuePath();
QString SyncStatePath();

// Stores the account. When its server or user differs from the stored one, what was
// synced from the old account and the changes still waiting for it are dropped: they
// belong to another server.
TPasswordPlace StoreSyncAccount(const TSyncAccount& account);

// "Vyzkoušet spojení": logs in with the account as given; empty when that works, else the
// Czech reason (wrong login, API off, no server, not the server, time-out).
QString TestSyncConnection(const TSyncAccount& account);

// One sync of the account with the queue and state of its files; the state file is
// rewritten only when the sync got through. Throws ESyncError (ServerError as well for
// an account of a kind this build cannot sync) and ESyncQueueError.
TSyncSummary SyncAccountNow(const TSyncAccount& account, int* apiCalls = nullptr);
