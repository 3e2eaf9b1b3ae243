#pragma once
// Looking for the feed behind an address the user typed, before it becomes a channel. The
// address is downloaded on a loader thread (with the proxy values and user agent of every
// download), read as a refresh reads it, and when it is a web page, the feed the page
// announces is downloaded next. A check is bounded in time and can be called off at once.

#include "decode/dmFeedDecoder.h"
#include "net/tpDownload.h"
#include "store/tpChannel.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class THttpLoaderList;
class TProbeDispatcher;

// How a check ended.
enum class TProbeVerdict {
    Found,
    InvalidAddress,     // not an http or https address with a host
    AlreadySubscribed,  // a channel has this feed address already
    LoginRequired,      // the server answered 401 or 403
    HttpStatus,         // the server answered with another error status
    NoConnection,       // the host could not be resolved or refused the connection
    TimedOut,           // no answer within the receive time-out or the check's time limit
    TransferBroken,     // the transfer broke off
    NoFeed,             // neither a feed nor a web page announcing one
    AnnouncedNotAFeed,  // the address a page announced holds no feed either
};

struct TProbeResult {
    TProbeVerdict Verdict = TProbeVerdict::Found;
    // The address the verdict is about: the feed's address when found, else the address
    // whose download or document failed (empty for an invalid address).
    std::string Address;
    // Address was announced by the web page at the typed address.
    bool Announced = false;
    long HttpStatus = 0;         // with HttpStatus and LoginRequired
    QString SubscribedTitle;     // with AlreadySubscribed: the name of that channel
    // With LoginRequired, when the server offered a login method we can answer: the
    // address that asked and the realm it named.
    std::string LoginAddress;
    std::string LoginRealm;
    std::unique_ptr<TXMLChannel> Channel; // Found: the decoded feed, its RssLink = Address
    TValidators Validators;      // Found: those of the feed's response

    bool Found() const { return Verdict == TProbeVerdict::Found; }
};

// Why a check refused the address, as the user reads it; empty when the feed was found.
QString ProbeRefusalText(const TProbeResult& result);

// The web address the user means by typed: the text itself when it is an absolute http or
// https address with a host, else the address a browser would make of it (a host name
// alone becomes http://host); empty when there is none.
std::string TypedWebAddress(const QString& typed);

class TFeedProbe : public QObject {
    Q_OBJECT
public:
    // The name of the channel that has this feed address already; empty when none has it.
    using TSubscribedTitle = std::function<QString(const std::string& feedAddress)>;
    // Receives the end of a check on the probe's thread.
    using TDone = std::function<void(TProbeResult&& result)>;
    // The login a download of the address goes with; an empty one for none.
    using TLoginFor = std::function<THttpLogin(const std::string& address)>;

    static constexpr std::chrono::milliseconds DefaultTimeLimit{30000};
    static constexpr std::chrono::milliseconds ReceiveTimeout{20000};

    explicit TFeedProbe(QObject* parent = nullptr);
    // Calls off a check that runs; its transfer ends on its own thread.
    ~TFeedProbe() override;

    void SetSubscribedTitle(TSubscribedTitle lookup) { FSubscribedTitle = std::move(lookup); }
    void SetLoginFor(TLoginFor lookup) { FLoginFor = std::move(lookup); }
    // The longest a whole check may take, both downloads together.
    void SetTimeLimit(std::chrono::milliseconds limit) { FDeadline.setInterval(limit); }

    // Calls off the check that runs and starts checking typed. done runs once, unless the
    // check is called off first (Cancel, another Start, the probe's end): from the event
    // loop after a download, or before Start returns when the address is refused without
    // one (not a web address, or a channel has it already).
    void Start(const QString& typed, TDone done);
    // Calls off the check that runs, if any; its done never runs. Returns at once.
    void Cancel();
    bool Running() const { return static_cast<bool>(FDone); }

private:
    void Download(const std::string& address, bool announced);
    void CollectFinished();
    void ReadDownload(TDownloadResult download);
    void Refuse(TProbeVerdict verdict, long httpStatus = 0);
    void RefuseForLogin(const TDownloadOutcome& outcome);
    // Whether a channel has address already; when one has, the check ends with that.
    bool RefusedAsSubscribed(const std::string& address, bool announced);
    void Finish(TProbeResult result);

    std::unique_ptr<TProbeDispatcher> FDispatcher;
    std::unique_ptr<THttpLoaderList> FLoaders;
    TFeedDecoder FDecoder;
    QTimer FDeadline;
    TSubscribedTitle FSubscribedTitle;
    TLoginFor FLoginFor;
    TDone FDone;
    int FDownloadId = 0;      // of the download that runs; earlier ones are abandoned
    std::string FAddress;     // the address being downloaded
    bool FAnnounced = false;  // FAddress was announced by the page at the typed address
};
