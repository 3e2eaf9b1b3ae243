// The refresh cycle of the main window: requesting downloads from the loader pool (by
// command and by each channel's update interval), applying finished downloads on the
// ticks of UpdateTimer (as many as fit into a short stretch of work per tick), the
// channels' error lamps, the status bar's summary after a refresh, the message about new
// articles while the window is away, and the download indicator of the status bar.

#include "ui/main/frmRssMain.h"

#include "decode/uDownloadedFeed.h"
#include "net/thHttp.h"
#include "settings/dm.h"
#include "settings/uProxySettings.h"
#include "ui/main/uDownloadQueue.h"
#include "ui/main/uErrorDisplay.h"
#include "ui/main/uFeedLogins.h"
#include "ui/main/uPageProxy.h"
#include "ui/main/uQueueGauge.h"
#include "ui/main/uSyncRunner.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace {

TValidators ValidatorsOf(const TXMLChannel& channel)
{
    return {channel.ETag(), channel.LastModified()};
}

int NewArticleCount(const TXMLChannel& channel)
{
    int count = 0;
    for (int i = 0; i < channel.ArticleCount(); ++i)
        count += channel.Article(i)->Status() == asNew ? 1 : 0;
    return count;
}

} // namespace

void TfRssMain::ApplyProxyValues()
{
    ::ApplyProxyValues(FData);
    ApplyPageProxy(ProxyValuesFromSettings(FData));
}

void TfRssMain::RequestChannel(TReadingChannel& channel)
{
    if (SyncedChannel(channel)) {
        SyncRunner->SyncSoon(); // its articles come with the account's sync
        return;
    }
    Reading->SetPending(channel, true);
    RequestDownload(channel.Channel().RssLink(), channel.Id(), ValidatorsOf(channel.Channel()));
}

void TfRssMain::RequestDownload(const std::string& address, std::int32_t id, const TValidators& validators)
{
    FLoaders->AddLoader(address, id, validators, FeedLogins->LoginFor(id, address));
}

void TfRssMain::CreateFeedLogins()
{
    TFeedLogins::THooks hooks;
    hooks.Feed = [this](std::int32_t id) -> std::optional<TFeedLogins::TFeed> {
        const TReadingChannel* channel = FindChannel(id);
        if (!channel)
            return std::nullopt;
        return TFeedLogins::TFeed{channel->Channel().RssLink(), QString::fromStdString(channel->Channel().ShownTitle())};
    };
    hooks.Fetch = [this](std::int32_t id, const std::string& address, const THttpLogin& login) {
        const TReadingChannel* channel = FindChannel(id);
        const TValidators validators = channel ? ValidatorsOf(channel->Channel()) : TValidators{};
        FLoaders->AddLoader(address, id, validators, login);
        UpdateTimer->setInterval(BusyTickMs);
    };
    hooks.Apply = [this](std::int32_t id, TDownloadResult result) { ApplyReceived(id, std::move(result)); };
    FeedLogins = new TFeedLogins(this, std::move(hooks));
    FeedLogins->setObjectName("FeedLogins");
}

void TfRssMain::RefreshAllChannels()
{
    ApplyProxyValues();
    // Every row is requested below, the new ones still waiting in the queue too.
    DownloadQueue->Clear();
    FLoaders->StopAll();
    for (TReadingChannel* channel : Reading->ChannelsInTreeOrder())
        RequestChannel(*channel);
    UpdateTimer->setInterval(BusyTickMs);
}

void TfRssMain::AcRefreshExecute()
{
    FeedLogins->ForgetDeclined();
    RefreshAllChannels();
    SyncRunner->SyncNow();
    QueueGauge->setEnabled(true);
}

void TfRssMain::AcActualizeChannelExecute()
{
    TReadingChannel* channel = RssTree->ChannelOf(RssTree->FirstSelectedIndex());
    if (!channel)
        return;
    ApplyProxyValues();
    FeedLogins->ForgetDeclined(channel->Id());
    RequestChannel(*channel);
    QueueGauge->setEnabled(true);
    UpdateTimer->setInterval(BusyTickMs);
}

// Requests the channels whose update interval has passed. Downloads already in the pool,
// the user's among them, are left alone: nothing here abandons a download.
void TfRssMain::ScheduleTimerTimer()
{
    std::vector<TScheduledChannel> channels;
    for (const TReadingChannel* channel : Reading->ChannelsInTreeOrder())
        if (!FLoaders->Contains(channel->Id()) && !FeedLogins->Waiting(channel->Id()) && !SyncedChannel(*channel))
            channels.push_back({channel->Id(), channel->Channel().AutoLoad(), channel->Channel().LastRefresh()});
    const std::vector<std::int32_t> due = Scheduler.DueChannels(channels, Scheduler.Now());
    if (due.empty())
        return;
    ApplyProxyValues();
    for (std::int32_t id : due)
        if (TReadingChannel* channel = FindChannel(id))
            RequestChannel(*channel);
    UpdateTimer->setInterval(BusyTickMs);
}

void TfRssMain::UpdateTimerTimer()
{
    UpdateTimer->stop();
    bool moreFinished = false;
    try {
        moreFinished = ApplyFinishedDownloads();
    } catch (const std::exception& error) {
        // The result has left the pool and is not retried; the next tick comes as usual.
        UpdateTimer->start();
        ShowErrorMessage(QString::fromStdString(error.what()));
        return;
    }
    const int count = FLoaders->Count();
    // A channel waiting for its login belongs to the refresh that asked.
    const int busy = count + FeedLogins->WaitingCount();
    QueueGauge->setEnabled(busy > 0);
    ShowQueueStatus(QString::asprintf("%d L %d T", count, FLoaders->ThreadCount()));
    if (busy == 0)
        FinishRefreshRound();
    // Results left over by the time limit come at the next turn of the event loop, after
    // the events that waited meanwhile.
    UpdateTimer->setInterval(moreFinished ? 0 : count > 0 ? BusyTickMs : IdleTickMs);
    UpdateTimer->start();
}

bool TfRssMain::ApplyFinishedDownloads()
{
    QElapsedTimer work;
    work.start();
    do {
        int id = -1;
        std::optional<TDownloadResult> result = FLoaders->GetNextFinishedResult(id);
        if (!result)
            return false;
        ApplyDownload(id, std::move(*result));
    } while (work.elapsed() < TickWorkMs);
    return true;
}

void TfRssMain::ApplyDownload(std::int32_t id, TDownloadResult result)
{
    if (!FeedLogins->TakeResult(id, result))
        ApplyReceived(id, std::move(result));
}

void TfRssMain::ApplyReceived(std::int32_t id, TDownloadResult result)
{
    // A channel deleted while its download ran does not come back.
    TReadingChannel* channel = FindChannel(id);
    if (!channel)
        return;
    TRefreshError error = RefreshErrorOf(result.Outcome);
    std::unique_ptr<TXMLChannel> received;
    if (!error.Failed() && !result.Outcome.NotModified()) {
        TDownloadedFeed download = ReadDownload(*channel, result.Text);
        if (!download.AnnouncedAddress.empty()) {
            FollowAnnouncedFeed(*channel, download.AnnouncedAddress);
            return;
        }
        received = std::move(download.Channel);
        if (!received)
            error = RefreshErrorOf(download.Problem);
    }
    const bool articlesMerged = received != nullptr;
    if (received)
        channel = UpdateChannelNode(id, std::move(received));
    Reading->SetPending(*channel, false);
    Reading->SetFailureText(*channel, error.Failed() ? RefreshErrorText(error).toStdString() : std::string());
    Reading->ChangeChannel(*channel, [&](TXMLChannel& stored) {
        stored.SetLastRefresh(Scheduler.Now());
        // A 304 without validators of its own keeps the ones that asked for it.
        if (!error.Failed() && (!result.Outcome.NotModified() || !result.Outcome.Validators.Empty()))
            stored.SetValidators(result.Outcome.Validators.ETag, result.Outcome.Validators.LastModified);
    });
    if (error.Failed()) {
        ++FRound.Failed;
    } else {
        ++FRound.Updated;
        if (const int fresh = result.Outcome.NotModified() ? 0 : NewArticleCount(channel->Channel()))
            FRound.NewArticles.push_back({QString::fromStdString(channel->Channel().ShownTitle()), fresh, id});
    }
    // The time of the refresh and the validators alone are routine: losing them costs one
    // full download, not worth rewriting the whole file at once.
    if (articlesMerged)
        DataChanged();
    else
        RoutineDataChanged();
}

// A feed of any format, or the feed address a web page announces. A page found at an
// address that a page announced is not followed again, so pages never lead on and on.
TDownloadedFeed TfRssMain::ReadDownload(const TReadingChannel& channel, const std::string& text)
{
    const std::string& address = channel.Channel().RssLink();
    const bool announced = !channel.AnnouncedRssLink().empty() && channel.AnnouncedRssLink() == address;
    return ReadDownloadedFeed(FDecoder, text, address, announced);
}

// The announced feed becomes the channel's address and is downloaded in the same refresh;
// the row stays pending until that download is applied.
void TfRssMain::FollowAnnouncedFeed(TReadingChannel& channel, const std::string& address)
{
    Reading->ChangeChannel(channel, [&](TXMLChannel& stored) {
        stored.SetRssLink(address);
        stored.SetValidators({}, {});
    });
    Reading->SetAnnouncedRssLink(channel, address);
    RequestDownload(address, channel.Id());
    DataChanged();
}

// Once the pool is empty after a refresh: the summary in the status bar, and the message
// about new articles when the window is minimized or in the notification area.
void TfRssMain::FinishRefreshRound()
{
    if (FRound.Updated == 0 && FRound.Failed == 0)
        return;
    SaveChangesSoon();
    TRefreshRound round = std::exchange(FRound, {});
    StatusText->setText(RefreshSummaryText(round.Updated, round.Failed));
    const bool inTray = !isVisible() && TrayIcon->isVisible();
    if (round.NewArticles.isEmpty() || !(isMinimized() || inTray))
        return;
    if (!FData.GetStoredValue("NotifyNewArticles").AsBoolean())
        return;
    PutInTreeOrder(round.NewArticles);
    int total = 0;
    for (const TNewArticlesByChannel& channel : round.NewArticles)
        total += channel.Count;
    const QString title = NewArticlesTitle(total);
    const QString text = NewArticlesText(round.NewArticles);
    TrayIcon->showMessage(title, text, QSystemTrayIcon::Information);
    emit NewArticlesAnnounced(title, text);
}

// Downloads end in any order; the message lists the channels as the tree shows them, and
// channels deleted since last.
void TfRssMain::PutInTreeOrder(QList<TNewArticlesByChannel>& channels) const
{
    QHash<std::int32_t, int> rowOfChannel;
    const std::vector<TReadingChannel*> inTreeOrder = Reading->ChannelsInTreeOrder();
    for (size_t i = 0; i < inTreeOrder.size(); ++i)
        rowOfChannel.insert(inTreeOrder[i]->Id(), static_cast<int>(i));
    const auto position = [&](const TNewArticlesByChannel& channel) {
        return rowOfChannel.value(channel.ChannelId, static_cast<int>(inTreeOrder.size()));
    };
    std::stable_sort(channels.begin(), channels.end(),
                     [&](const auto& a, const auto& b) { return position(a) < position(b); });
}

void TfRssMain::ShowQueueStatus(const QString& text)
{
    QueueGauge->SetQueueText(text);
}
