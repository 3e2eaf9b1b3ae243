#include "ui/dialogs/uFeedProbe.h"

#include "decode/uDownloadedFeed.h"
#include "net/thHttp.h"
#include "net/uDispatcher.h"
#include "store/uOpml.h"

#include <QMetaObject>
#include <QUrl>

#include <exception>
#include <optional>
#include <utility>

// Runs the loader pool's completion handlers on the probe's thread and looks for a
// finished download after each of them.
class TProbeDispatcher final : public TMainThreadDispatcher {
public:
    explicit TProbeDispatcher(TFeedProbe& probe, std::function<void()> afterEach)
        : FProbe(probe), FAfterEach(std::move(afterEach))
    {
    }

    void Post(std::function<void()> fn) override
    {
        // Queued on the probe: when the probe is gone first, the function is dropped unrun,
        // and the pool has abandoned its loader by then anyway.
        QMetaObject::invokeMethod(
            &FProbe,
            [this, fn = std::move(fn)] {
                try {
                    fn();
                } catch (const std::exception&) {
                    // The entry was taken away meanwhile: nothing of it is wanted.
                }
                FAfterEach();
            },
            Qt::QueuedConnection);
    }

private:
    TFeedProbe& FProbe;
    std::function<void()> FAfterEach;
};

namespace {

TProbeVerdict VerdictOf(const TDownloadOutcome& outcome)
{
    switch (outcome.Failure) {
    case TDownloadFailure::None:
        break;
    case TDownloadFailure::NoConnection:
        return TProbeVerdict::NoConnection;
    case TDownloadFailure::TimedOut:
        return TProbeVerdict::TimedOut;
    case TDownloadFailure::Broken:
    case TDownloadFailure::Cancelled:
        return TProbeVerdict::TransferBroken;
    }
    if (outcome.Succeeded())
        return TProbeVerdict::Found;
    if (outcome.StatusCode == 401 || outcome.StatusCode == 403)
        return TProbeVerdict::LoginRequired;
    return TProbeVerdict::HttpStatus;
}

} // namespace

QString ProbeRefusalText(const TProbeResult& result)
{
    switch (result.Verdict) {
    case TProbeVerdict::Found:
        return {};
    case TProbeVerdict::InvalidAddress:
        return TFeedProbe::tr("The address is not valid.");
    case TProbeVerdict::AlreadySubscribed:
        return TFeedProbe::tr("You follow this channel already: \"%1\".").arg(result.SubscribedTitle);
    case TProbeVerdict::LoginRequired:
        return TFeedProbe::tr("The channel needs a login.");
    case TProbeVerdict::HttpStatus:
        return TFeedProbe::tr("The server answered with HTTP error %1.").arg(result.HttpStatus);
    case TProbeVerdict::NoConnection:
        return TFeedProbe::tr("The server cannot be reached.");
    case TProbeVerdict::TimedOut:
        return TFeedProbe::tr("The server did not answer in time.");
    case TProbeVerdict::TransferBroken:
        return TFeedProbe::tr("The transfer of data broke off.");
    case TProbeVerdict::NoFeed:
        return TFeedProbe::tr("The page has no RSS, Atom or JSON Feed channel.");
    case TProbeVerdict::AnnouncedNotAFeed:
        return TFeedProbe::tr("The page links to a channel, but there is no channel at its address.");
    }
    return {};
}

std::string TypedWebAddress(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    if (text.contains(QLatin1String("://")))
        return IsWebAddress(text.toStdString()) && QUrl(text, QUrl::StrictMode).isValid() ? text.toStdString()
                                                                                          : std::string();
    const std::string made = QUrl::fromUserInput(text).toString(QUrl::FullyEncoded).toStdString();
    return IsWebAddress(made) ? made : std::string();
}

TFeedProbe::TFeedProbe(QObject* parent)
    : QObject(parent),
      FDispatcher(std::make_unique<TProbeDispatcher>(*this, [this] { CollectFinished(); })),
      FLoaders(std::make_unique<THttpLoaderList>(*FDispatcher))
{
    FLoaders->SetReceiveTimeout(ReceiveTimeout);
    FDeadline.setSingleShot(true);
    FDeadline.setInterval(DefaultTimeLimit);
    connect(&FDeadline, &QTimer::timeout, this, [this] {
        FLoaders->StopAll();
        Refuse(TProbeVerdict::TimedOut);
    });
}

TFeedProbe::~TFeedProbe()
{
    // The pool goes before the dispatcher it posts to.
    FLoaders.reset();
}

void TFeedProbe::Start(const QString& typed, TDone done)
{
    Cancel();
    FDone = std::move(done);
    FDeadline.start();
    FAddress = TypedWebAddress(typed);
    FAnnounced = false;
    if (FAddress.empty()) {
        Refuse(TProbeVerdict::InvalidAddress);
        return;
    }
    if (!RefusedAsSubscribed(FAddress, false))
        Download(FAddress, false);
}

void TFeedProbe::Cancel()
{
    FDeadline.stop();
    FLoaders->StopAll();
    FDone = nullptr;
}

void TFeedProbe::Download(const std::string& address, bool announced)
{
    FAddress = address;
    FAnnounced = announced;
    FLoaders->AddLoader(address, ++FDownloadId, {}, FLoginFor ? FLoginFor(address) : THttpLogin{});
}

void TFeedProbe::CollectFinished()
{
    if (!Running())
        return;
    int id = -1;
    std::optional<TDownloadResult> download = FLoaders->GetNextFinishedResult(id);
    if (download && id == FDownloadId)
        ReadDownload(std::move(*download));
}

void TFeedProbe::ReadDownload(TDownloadResult download)
{
    const TProbeVerdict failure = VerdictOf(download.Outcome);
    if (failure == TProbeVerdict::LoginRequired && download.Outcome.LoginAsked) {
        RefuseForLogin(download.Outcome);
        return;
    }
    if (failure != TProbeVerdict::Found) {
        Refuse(failure, download.Outcome.StatusCode);
        return;
    }
    TDownloadedFeed feed = ReadDownloadedFeed(FDecoder, download.Text, FAddress, FAnnounced);
    if (!feed.AnnouncedAddress.empty()) {
        if (!RefusedAsSubscribed(feed.AnnouncedAddress, true))
            Download(feed.AnnouncedAddress, true);
        return;
    }
    if (!feed.Channel) {
        Refuse(feed.Problem == TFeedProblem::AnnouncedNotAFeed ? TProbeVerdict::AnnouncedNotAFeed
                                                               : TProbeVerdict::NoFeed);
        return;
    }
    TProbeResult result;
    result.Address = FAddress;
    result.Announced = FAnnounced;
    result.Channel = std::move(feed.Channel);
    result.Channel->SetRssLink(FAddress);
    result.Validators = download.Outcome.Validators;
    Finish(std::move(result));
}

bool TFeedProbe::RefusedAsSubscribed(const std::string& address, bool announced)
{
    const QString title = FSubscribedTitle ? FSubscribedTitle(address) : QString();
    if (title.isEmpty())
        return false;
    TProbeResult result;
    result.Verdict = TProbeVerdict::AlreadySubscribed;
    result.Address = address;
    result.Announced = announced;
    result.SubscribedTitle = title;
    Finish(std::move(result));
    return true;
}

void TFeedProbe::Refuse(TProbeVerdict verdict, long httpStatus)
{
    TProbeResult result;
    result.Verdict = verdict;
    result.Address = FAddress;
    result.Announced = FAnnounced;
    result.HttpStatus = httpStatus;
    Finish(std::move(result));
}

void TFeedProbe::RefuseForLogin(const TDownloadOutcome& outcome)
{
    TProbeResult result;
    result.Verdict = TProbeVerdict::LoginRequired;
    result.Address = FAddress;
    result.Announced = FAnnounced;
    result.HttpStatus = outcome.StatusCode;
    result.LoginAddress = outcome.FinalUrl.empty() ? FAddress : outcome.FinalUrl;
    result.LoginRealm = outcome.LoginAsked->Realm;
    Finish(std::move(result));
}

void TFeedProbe::Finish(TProbeResult result)
{
    FDeadline.stop();
    // Taken first: done may start the next check.
    const TDone done = std::exchange(FDone, nullptr);
    if (done)
        done(std::move(result));
}
