#include "ui/main/uSyncRunner.h"

#include "sync/uSyncAccountData.h"
#include "ui/main/uErrorDisplay.h"
#include "ui/main/uRefreshReport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <utility>

TSyncRunner::TSyncRunner(TReadingModel& model, QObject* parent)
    : QObject(parent)
    , FModel(model)
    , FModelAlive(&model)
    , FQueue(SyncQueuePath())
    , FBridge(model, FQueue)
    , FIntervalTimer(new QTimer(this))
    , FSendTimer(new QTimer(this))
{
    FWorker.setMaxThreadCount(1);
    FIntervalTimer->setObjectName("SyncIntervalTimer");
    connect(FIntervalTimer, &QTimer::timeout, this, &TSyncRunner::SyncNow);
    FSendTimer->setObjectName("SyncSendTimer");
    FSendTimer->setSingleShot(true);
    FSendTimer->setInterval(SendDelayMs);
    connect(FSendTimer, &QTimer::timeout, this, &TSyncRunner::SyncNow);
    connectModel();
}

TSyncRunner::~TSyncRunner()
{
    if (FModelAlive)
        FModel.SetMoveCheck(nullptr);
    FWorker.waitForDone();
}

void TSyncRunner::connectModel()
{
    connect(&FModel, &TReadingModel::ArticleStateChanged, this, [this](const TReadingChannel* channel, int index) {
        if (FBridge.Applying() || !InSyncedAccount(*channel))
            return;
        FBridge.NoteArticleState(*channel, index);
        noted();
    });
    connect(&FModel, &TReadingModel::ChildrenInserted, this, [this](const TReadingFolder* folder, int first, int last) {
        if (FBridge.Applying() || !InSyncedAccount(*folder))
            return;
        for (int row = first; row <= last; ++row)
            if (const TReadingNode* child = folder->ChildAt(row); child && child->IsChannel())
                FBridge.NoteChannelAdded(*static_cast<const TReadingChannel*>(child));
        noted();
    });
    connect(&FModel, &TReadingModel::ChildrenAboutToBeRemoved, this,
            [this](const TReadingFolder* folder, int first, int last) {
                if (FBridge.Applying() || !InSyncedAccount(*folder))
                    return;
                for (int row = first; row <= last; ++row)
                    if (const TReadingNode* child = folder->ChildAt(row); child && child->IsChannel())
                        FBridge.NoteChannelRemoved(*static_cast<const TReadingChannel*>(child));
                noted();
            });
    FModel.SetMoveCheck([this](const auto& folders, const auto& channels, const TReadingFolder& target) {
        return checkMove(folders, channels, target);
    });
}

bool TSyncRunner::checkMove(const std::vector<TReadingFolder*>& folders, const std::vector<TReadingChannel*>& channels,
                            const TReadingFolder& target)
{
    if (FBridge.Applying())
        return true;
    const QString refusal = SyncedMoveRefusal(folders, channels, target);
    if (refusal.isEmpty())
        return true;
    ShowErrorMessage(refusal);
    return false;
}

void TSyncRunner::NoteMarkRead(const TReadingChannel& channel)
{
    FBridge.NoteMarkRead(channel);
    if (InSyncedAccount(channel))
        noted();
}

void TSyncRunner::NoteMarkRead(const TReadingFolder& folder)
{
    FBridge.NoteMarkRead(folder);
    if (InSyncedAccount(folder) || SyncedAccountFolder(FModel))
        noted();
}

void TSyncRunner::noted()
{
    if (FAccount.Configured())
        FSendTimer->start();
}

void TSyncRunner::Start(int keptArticles)
{
    FKeptArticles = keptArticles;
    FBridge.Know(TSyncState::Load(SyncStatePath()));
    AccountChanged();
}

void TSyncRunner::AccountChanged()
{
    const bool hadAccount = FAccount.Configured();
    FAccount = LoadSyncAccountName();
    if (!FAccount.Configured()) {
        FIntervalTimer->stop();
        if (hadAccount)
            ForgetAccount();
        return;
    }
    FIntervalTimer->start(FAccount.IntervalMinutes * 60 * 1000);
    SyncNow();
}

void TSyncRunner::ForgetAccount()
{
    // A sync under way ends against a forgotten account: its outcome is not applied.
    FForgotten = FRunning;
    FBridge.ForgetAccount();
    QFile::remove(SyncStatePath());
}

void TSyncRunner::SyncNow()
{
    if (!FAccount.Configured())
        return;
    if (FRunning) {
        FAgain = true;
        return;
    }
    FRunning = true;
    FSendTimer->stop();
    const QList<TSyncChange> changes = FQueue.Changes();
    const QString statePath = SyncStatePath();
    FWorker.start([this, changes, statePath] {
        // The password comes from the keyring here, away from the window's thread.
        const TSyncJobResult result = RunSyncJob(LoadSyncAccount(), changes, statePath);
        QMetaObject::invokeMethod(this, [this, result] { finished(result); }, Qt::QueuedConnection);
    });
}

void TSyncRunner::SyncSoon()
{
    if (FAccount.Configured() && !FRunning)
        FSendTimer->start(0);
}

void TSyncRunner::finished(const TSyncJobResult& result)
{
    FRunning = false;
    if (std::exchange(FForgotten, false)) {
        QFile::remove(SyncStatePath()); // written by the sync as it ended
        if (std::exchange(FAgain, false))
            SyncNow(); // for an account set up meanwhile
        return;
    }
    try {
        FQueue.RemoveFirst(result.Sent);
    } catch (const std::exception& error) {
        ShowErrorMessage(QString::fromStdString(error.what()));
    }
    if (result.Ok)
        FBridge.Apply(result.State, FKeptArticles);
    TReadingFolder& folder = FBridge.AccountFolder();
    FModel.SetFolderFailureText(folder, result.Ok ? std::string() : result.Reason.toStdString());
    emit SyncEnded(result.Ok, SyncSummaryText(result));
    if (std::exchange(FAgain, false))
        SyncNow();
}

QString SyncSummaryText(const TSyncJobResult& result)
{
    if (!result.Ok)
        return QCoreApplication::translate("SyncRunner", "Tiny Tiny RSS sync failed: %1").arg(result.Reason);
    QString text = QCoreApplication::translate("SyncRunner", "Synchronized with Tiny Tiny RSS: ")
        + QCoreApplication::translate("SyncRunner", "%n channel(s)", nullptr, result.Summary.Feeds)
        + QStringLiteral(", ")
        + QCoreApplication::translate("SyncRunner", "%n new article(s)", nullptr, result.Summary.NewArticles);
    if (result.Summary.Sent > 0)
        text += QCoreApplication::translate("SyncRunner", ", changes sent: %1").arg(result.Summary.Sent);
    if (!result.Summary.Rejected.isEmpty())
        text += QCoreApplication::translate("SyncRunner", ", refused by the server: %1")
                    .arg(result.Summary.Rejected.join(QStringLiteral("; ")));
    return text;
}
