#pragma once
// The synced account while the window runs: a sync at the start, at the account's
// interval, on request (F5) and shortly after the user changed something of the account;
// each on a worker thread, the window never waiting for the server. What a sync brings
// goes into the reading model through the bridge; a failure puts the Czech reason on the
// account's folder. The user's changes to the account's articles and channels are queued
// in the data folder until a sync gets them to the server.

#include "settings/uSyncAccount.h"
#include "sync/uSyncJob.h"
#include "sync/uSyncModelBridge.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

class QTimer;

class TSyncRunner : public QObject {
    Q_OBJECT
public:
    // A change of the user's goes to the server this long after the last one.
    static constexpr int SendDelayMs = 3000;

    explicit TSyncRunner(TReadingModel& model, QObject* parent = nullptr);
    // Waits for a sync still running (each request of it is bounded by the client's time-out).
    ~TSyncRunner() override;

    // Reads the stored account (its password is read by the sync itself) and what the last
    // sync brought; with an account, the first sync starts and the interval's timer runs.
    void Start(int keptArticles);
    // The settings changed the account: syncs the new one, or stops syncing; a removed
    // account's folder stays as an ordinary folder of the user's own channels.
    void AccountChanged();
    void SetKeptArticles(int keptArticles) { FKeptArticles = keptArticles; }
    // Starts a sync; while one runs, another follows it.
    void SyncNow();
    // A sync once the events waiting now are handled, unless one runs: many asks, one sync.
    void SyncSoon();

    bool Configured() const { return FAccount.Configured(); }
    bool Running() const { return FRunning; }
    TSyncQueue& Queue() { return FQueue; }
    TSyncModelBridge& Bridge() { return FBridge; }

    // Before the articles of a channel or of every channel below a folder are marked read.
    void NoteMarkRead(const TReadingChannel& channel);
    void NoteMarkRead(const TReadingFolder& folder);

signals:
    // A sync has ended and its outcome is in the model: the status bar's text.
    void SyncEnded(bool ok, const QString& text);

private:
    void connectModel();
    // The user changed something of the account: queued, sent soon.
    void noted();
    bool checkMove(const std::vector<TReadingFolder*>& folders, const std::vector<TReadingChannel*>& channels,
                   const TReadingFolder& target);
    void finished(const TSyncJobResult& result);
    void ForgetAccount();

    TReadingModel& FModel;
    QPointer<TReadingModel> FModelAlive; // the window may end the model first
    TSyncQueue FQueue;
    TSyncModelBridge FBridge;
    TSyncAccount FAccount; // without its password
    int FKeptArticles = 51;
    bool FRunning = false;
    bool FAgain = false;
    bool FForgotten = false; // the account went while its sync ran
    QTimer* FIntervalTimer = nullptr;
    QTimer* FSendTimer = nullptr;
    QThreadPool FWorker;
};

// The status bar's text after a sync.
QString SyncSummaryText(const TSyncJobResult& result);
