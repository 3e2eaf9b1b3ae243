#pragma once
// Background HTTP downloads for the main window: a pool of loaders, one worker thread per
// request, at most two transfers to one host and eight in all at a time, one immediate
// retry unless the transfer timed out, conditional requests, results collected by
// polling. Also one synchronous GET, and the proxy values every HTTP request goes through.

#include "net/tpDownload.h"
#include "net/uDispatcher.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------
// Proxy values of the module

struct TProxyValues {
    bool UseProxy = false;  // false: the four values below are ignored, requests go direct
    std::string ProxyHost;  // empty: requests go direct
    std::string ProxyPort;  // decimal text; anything else leaves the port to the host text
    std::string ProxyUser;  // non-empty: basic proxy authentication
    std::string ProxyPwd;
};

// The values every client made by CreateHttpClient is configured from. Each client takes
// a copy of all five at once, so a concurrent SetProxyValues never mixes two sets.
TProxyValues GetProxyValues();
void SetProxyValues(const TProxyValues& values);

// ---------------------------------------------------------------------------------------
// HTTP client

struct TCurlEasyCleanup {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
struct TCurlSlistFree {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using TCurlEasy = std::unique_ptr<CURL, TCurlEasyCleanup>;
using TCurlSlist = std::unique_ptr<curl_slist, TCurlSlistFree>;

// One GET over libcurl. Follows redirects (at most 10, http and https only), accepts and
// decodes gzip and deflate, verifies TLS certificates, and ignores proxies set in the
// environment. Nothing is shared between clients: no connection, no cookies.
class THttpClient {
public:
    static constexpr std::size_t MaxBodyBytes = std::size_t{32} << 20;
    static constexpr std::chrono::milliseconds DefaultReceiveTimeout{90000};
    static constexpr std::chrono::milliseconds ConnectTimeout{15000};

    explicit THttpClient(const TProxyValues& proxy);
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // A transfer ends when nothing has been received for this long; the wait for the
    // connection and for the response counts too. Checked about once a second.
    void SetReceiveTimeout(std::chrono::milliseconds timeout) { FReceiveTimeout = timeout; }
    // A transfer in progress ends soon after *flag becomes true; the flag must outlive Get.
    void SetCancelFlag(const std::atomic<bool>* flag) { FCancel = flag; }
    // Sends If-None-Match / If-Modified-Since with the known validators (none when empty).
    void SetValidators(const TValidators& validators);
    // Answers a Basic or Digest challenge of the address's own server with this login
    // (none when empty). A redirect to another host, port or scheme does not carry it.
    void SetLogin(const THttpLogin& login);

    // True when a complete response arrived, whatever its status code. False when no
    // connection was made, the request could not be sent, or the transfer broke off
    // (reset, receive time-out, body over MaxBodyBytes, cancelled); the document is then empty.
    bool Get(const std::string& url);

    // The decoded body of the latest Get.
    const std::string& Document() const { return FDocument; }
    std::string TakeDocument() { return std::move(FDocument); }
    // The status code of the latest response, 0 when none arrived.
    long StatusCode() const { return FOutcome.StatusCode; }
    // How the latest Get ended, with the response's validators.
    const TDownloadOutcome& Outcome() const { return FOutcome; }

private:
    static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* client);
    static int OnProgress(void* client, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    void UseProxy(const TProxyValues& proxy);
    void UseRequestHeaders(const TValidators& validators);
    void NoteOutcome(CURLcode result);
    std::string ResponseHeader(const char* name) const;
    std::vector<std::string> ResponseHeaders(const char* name) const;

    TCurlEasy FHandle;
    TCurlSlist FHeaders;
    std::string FDocument;
    TDownloadOutcome FOutcome;
    bool FReceiveTimedOut = false;
    const std::atomic<bool>* FCancel = nullptr;
    std::chrono::milliseconds FReceiveTimeout = DefaultReceiveTimeout;
    std::chrono::steady_clock::time_point FLastReceived;
    curl_off_t FLastReceivedCount = 0;
};

// A new client configured from the module's proxy values.
std::unique_ptr<THttpClient> CreateHttpClient();

// Synchronous GET on the calling thread. Lines is replaced by the body split at CR LF, LF
// or CR (empty when nothing arrived); the result says whether a response arrived.
bool HttpGetLines(const std::string& url, std::vector<std::string>& lines);

// ---------------------------------------------------------------------------------------
// Loader pool

// Guards the entry table and running-loader list of every pool. Re-entrant; lives as
// long as the program. Worker threads never take it.
std::recursive_mutex& LoaderLock();

// "Chyba GS", "Chyba ISF " or "Chyba LT " followed by the identifier that has no entry.
class EHttpLoaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class THttpLoaderList;
class TTransferSlots;

// One download on its own worker thread: up to two attempts (a timed-out one is not
// repeated), each holding one of the owner's transfer slots for the url's host, a fresh
// client per attempt; then the owner's LoaderTerminated runs on the owner's thread while
// the worker waits. The loader lives until both the worker and the owner's handler are
// done with it.
class THttpLoader : public std::enable_shared_from_this<THttpLoader> {
public:
    // A loader of owner that has not started. Call on the owner's thread.
    THttpLoader(THttpLoaderList& owner, std::string url, int id, TValidators validators = {},
                THttpLogin login = {});
    THttpLoader(const THttpLoader&) = delete;
    THttpLoader& operator=(const THttpLoader&) = delete;

    const std::string& Url() const { return FUrl; }
    int Id() const { return FId; }
    // The host key whose transfer slots the loader takes (TransferHostKey of the url).
    const std::string& Host() const { return FHost; }
    THttpLoaderList& Owner() const { return FOwner; }

    // The document of the latest attempt. The worker alone writes it until its run has
    // ended; the owner takes it in LoaderTerminated.
    std::string TakeStream() { return std::move(FStream); }
    // How the latest attempt ended; read by the owner in LoaderTerminated.
    const TDownloadOutcome& Outcome() const { return FOutcome; }

    // Starts the worker thread; at most once.
    void Start();
    // Owner's thread: the loader makes no further attempt, ends a transfer in progress,
    // and never reaches its owner again. Returns at once.
    void Abandon();
    bool Abandoned() const { return FAbandoned.load(); }

private:
    void Run();
    bool Fetch();
    void HandOverAndWait();
    void RunHandlerOnOwnerThread();

    const std::string FUrl;
    const int FId;
    const TValidators FValidators;
    const THttpLogin FLogin;
    const std::string FHost;
    const std::chrono::milliseconds FReceiveTimeout;
    THttpLoaderList& FOwner;
    TMainThreadDispatcher& FDispatcher;
    std::shared_ptr<TTransferSlots> FSlots;
    std::string FStream;
    TDownloadOutcome FOutcome;

    std::atomic<bool> FAbandoned{false};
    std::mutex FMutex;  // guards FHandled and orders Abandon against the hand-over
    std::condition_variable FHandledChanged;
    bool FHandled = false;
};

// The pool. Every operation is called on the thread that owns it (the main thread), the
// one whose dispatcher it was given; the dispatcher must outlive the pool.
class THttpLoaderList {
public:
    // Transfers at one time: to one host (scheme, host and port), and to all together.
    static constexpr int TransferSlotCount = 2;
    static constexpr int TotalTransferCount = 8;
    // Loader threads started for one host and not yet ended: those in transfer and as
    // many waiting to take a slot the moment it is freed. Further downloads from that
    // host wait in the pool, without a thread, until one of them has ended; downloads
    // from other hosts are not held up by them.
    static constexpr int LoaderThreadsPerHost = 2 * TransferSlotCount;

    explicit THttpLoaderList(TMainThreadDispatcher& ownerThread);
    // Abandons every loader (see StopAll); does not wait for any of them.
    ~THttpLoaderList();
    THttpLoaderList(const THttpLoaderList&) = delete;
    THttpLoaderList& operator=(const THttpLoaderList&) = delete;

    // Queues a download of url for id on a worker thread of its own, started at once or,
    // when its host has LoaderThreadsPerHost of them, once one of those has ended; does
    // nothing when id already has an entry (waiting, in transfer, or finished and not
    // collected).
    void AddLoader(const std::string& url, int id);
    // As above, asking the server for the document only when it changed since these
    // validators were given (a 304 then arrives with an empty body).
    void AddLoader(const std::string& url, int id, const TValidators& validators);
    // As above, answering the server's Basic or Digest challenge with login.
    void AddLoader(const std::string& url, int id, const TValidators& validators, const THttpLogin& login);
    // The receive time-out of loaders added from now on (THttpClient's default at first).
    void SetReceiveTimeout(std::chrono::milliseconds timeout) { FReceiveTimeout = timeout; }
    // Abandons every loader, empties the table (finished bodies too) and frees every
    // transfer slot. Returns without waiting for the network.
    void StopAll();

    // Removes the first finished entry in key order (keys are the identifiers' decimal
    // texts compared as text, so 10 comes before 9) and returns its body; id = -1 and
    // no body when nothing is finished.
    std::optional<std::string> GetNextFinished(int& id);
    // As GetNextFinished, with the body as text stripped of leading and trailing bytes
    // 0..32 (a UTF-16 document, known by its byte-order mark or a zero byte among its
    // first two, comes whole); text is empty when nothing was finished.
    void GetNextFinishedText(int& id, std::string& text);
    // As GetNextFinishedText, with how the download ended; none (id -1) when nothing was
    // finished.
    std::optional<TDownloadResult> GetNextFinishedResult(int& id);
    // Whether id has an entry: waiting, in transfer, or finished and not yet collected.
    bool Contains(int id) const;

    // Entries: waiting, in transfer, or finished and not yet collected.
    int Count() const;
    // Loaders started and not yet ended.
    int ThreadCount() const;

    // Removes the entry of id and returns what it holds; EHttpLoaderError "Chyba GS<id>"
    // when there is none.
    std::optional<std::string> GetStream(int id);
    // Whether the entry of id holds its body; EHttpLoaderError "Chyba ISF <id>" when
    // there is none.
    bool IsFinished(int id) const;
    // Completion handler, run on the owner's thread: attaches the loader's document to
    // its entry; EHttpLoaderError "Chyba LT <id>" when the entry is gone.
    void LoaderTerminated(THttpLoader& loader);

private:
    friend class THttpLoader;

    struct TEntry {
        int Id;
        std::optional<std::string> Body;  // set once the download has finished
        TDownloadOutcome Outcome;         // set with Body
    };

    void AbandonAll();
    void startLoader(const std::shared_ptr<THttpLoader>& loader);
    // Starts the host's waiting loaders while it has fewer than LoaderThreadsPerHost threads.
    void startWaitingLoaders(const std::string& host);

    TMainThreadDispatcher& FDispatcher;
    std::map<std::string, TEntry> FEntries;            // keyed by the decimal identifier
    std::list<std::shared_ptr<THttpLoader>> FLoaders;  // running, in the order added
    std::map<std::string, int> FThreadsPerHost;        // running loaders by host key
    std::map<std::string, std::deque<std::shared_ptr<THttpLoader>>> FWaiting; // not started yet
    std::shared_ptr<TTransferSlots> FSlots;
    std::chrono::milliseconds FReceiveTimeout = THttpClient::DefaultReceiveTimeout;
};

// ---------------------------------------------------------------------------------------
// Loader threads of the whole process

struct TLoaderStats {
    std::uint64_t ThreadsStarted = 0;  // loader threads created so far
    std::uint64_t Attempts = 0;        // transfer attempts begun so far
    int ThreadsRunning = 0;            // loader threads that have not ended
};
TLoaderStats LoaderStats();

// Waits at most `bound` until no loader thread is running; true when none is.
bool WaitForLoaderThreads(std::chrono::milliseconds bound);
