// The synced account in the window: its runner created with the window and started once
// data.xml has been read, its outcome in the status bar, F5 and the refresh of one of its
// channels as a sync, and the commands that mark its articles read at once.

#include "ui/main/frmRssMain.h"

#include "store/dmDesktop.h"
#include "ui/main/uSyncRunner.h"

#include <QLabel>

void TfRssMain::CreateSyncRunner()
{
    SyncRunner = new TSyncRunner(*Reading, this);
    SyncRunner->setObjectName("SyncRunner");
    connect(SyncRunner, &TSyncRunner::SyncEnded, this, [this](bool, const QString& text) {
        StatusText->setText(text);
        SaveChangesSoon();
    });
}

void TfRssMain::StartSync()
{
    SyncRunner->Start(FDesktop.KeptArticles());
}

bool TfRssMain::SyncedChannel(const TReadingChannel& channel) const
{
    return InSyncedAccount(channel);
}

void TfRssMain::SyncAfterSetup(bool accountChanged)
{
    SyncRunner->SetKeptArticles(FDesktop.KeptArticles());
    if (accountChanged)
        SyncRunner->AccountChanged();
}
