// The refresh cycle of the main window: requesting downloads from the loader pool,
// collecting one finished download per tick of UpdateTimer, decoding it and applying it
// to its channel row, and the download indicator of the status bar.

#include "ui/main/frmRssMain.h"

#include "decode/dmRss1Decoder.h"
#include "net/thHttp.h"
#include "settings/dm.h"
#include "settings/uProxySettings.h"
#include "ui/main/uDownloadQueue.h"
#include "ui/main/uErrorDisplay.h"
#include "ui/main/uPageProxy.h"
#include "ui/main/uQueueGauge.h"

#include <QTimer>

#include <exception>
#include <string>

void TfRssMain::ApplyProxyValues()
{
    ::ApplyProxyValues(FData);
    ApplyPageProxy(ProxyValuesFromSettings(FData));
}

void TfRssMain::RefreshAllChannels()
{
    ApplyProxyValues();
    // Every row is requested below, the new ones still waiting in the queue too.
    DownloadQueue->Clear();
    FLoaders->StopAll();
    IterateNodes(false, [this](QTreeWidgetItem* item) {
        TRssChannel& record = static_cast<TChannelRow*>(item)->Record;
        record.Pending = true;
        if (record.Channel)
            FLoaders->AddLoader(record.Channel->RssLink(), record.Id);
        return true;
    });
    RssTree->viewport()->update();
}

void TfRssMain::AcRefreshExecute()
{
    RefreshAllChannels();
    QueueGauge->setEnabled(true);
}

void TfRssMain::AcActualizeChannelExecute()
{
    const TNodeClass node = ClassifyNode(RssTree->FirstSelectedRow());
    if (node.Kind == TNodeKind::None)
        return;
    ApplyProxyValues();
    node.Channel->Pending = true;
    if (node.Channel->Channel)
        FLoaders->AddLoader(node.Channel->Channel->RssLink(), node.Channel->Id);
    QueueGauge->setEnabled(true);
    RssTree->viewport()->update();
}

void TfRssMain::UpdateTimerTimer()
{
    UpdateTimer->stop();
    int id = -1;
    std::string text;
    try {
        FLoaders->GetNextFinishedText(id, text);
        if (id != -1 && !text.empty()) {
            std::unique_ptr<TXMLChannel> received;
            FDecoder.Decode(text, received);
            // A channel deleted while its download ran gets no row back.
            if (received && FindChannelNode(id))
                UpdateChannelNode(id, std::move(received));
        }
    } catch (const std::exception& error) {
        // The result has left the pool and is not retried; the next tick comes as usual.
        UpdateTimer->start();
        ShowErrorMessage(QString::fromStdString(error.what()));
        return;
    }
    QueueGauge->setEnabled(FLoaders->Count() > 0);
    ShowQueueStatus(QString::asprintf("%d L %d T", FLoaders->Count(), FLoaders->ThreadCount()));
    UpdateTimer->start();
}

void TfRssMain::ShowQueueStatus(const QString& text)
{
    QueueGauge->SetQueueText(text);
}
