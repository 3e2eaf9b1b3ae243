#pragma once
// One sync of the stored account as the window runs it on a worker thread: the changes
// waiting at its start are sent from a copy, so that the window may queue more meanwhile;
// afterwards the window takes the sent ones off its queue. A crash in between leaves them
// in the queue, and sending them again changes nothing on the server.

#include "settings/uSyncAccount.h"
#include "sync/uTtRssSync.h"

#include <QList>
#include <QString>

struct TSyncJobResult {
    bool Ok = false;
    QString Reason;        // the reason when it failed, in the language of the texts
    TSyncSummary Summary;
    TSyncState State;      // what the server has, when it got through
    qsizetype Sent = 0;    // how many of the changes from the front are off the queue now (also after a failure)
};

// Touches no file of the program but the state file, which it rewrites when the sync got
// through. Never throws.
TSyncJobResult RunSyncJob(const TSyncAccount& account, const QList<TSyncChange>& changes, const QString& statePath);
