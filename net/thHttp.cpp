#include "net/thHttp.h"

#include "net/uLoginChallenge.h"
#include "net/uTransferSlots.h"
#include "zorvane_version.h"

#include <charconv>
#include <thread>

// ---------------------------------------------------------------------------------------
// Module state. Allocated once and never destroyed, so that a worker still finishing
// while the process exits never meets a destroyed object.

namespace {

struct TProxyStore {
    std::mutex Mutex;
    TProxyValues Values;
};

TProxyStore& ProxyStore()
{
    static auto* store = new TProxyStore;
    return *store;
}

struct TThreadMonitor {
    std::mutex Mutex;
    std::condition_variable Ended;
    int Running = 0;
    std::uint64_t Started = 0;
    std::atomic<std::uint64_t> Attempts{0};
};

TThreadMonitor& Monitor()
{
    static auto* monitor = new TThreadMonitor;
    return *monitor;
}

void NoteThreadStarting()
{
    std::lock_guard lock(Monitor().Mutex);
    ++Monitor().Running;
    ++Monitor().Started;
}

void NoteThreadEnded()
{
    std::lock_guard lock(Monitor().Mutex);
    --Monitor().Running;
    Monitor().Ended.notify_all();
}

} // namespace

TProxyValues GetProxyValues()
{
    std::lock_guard lock(ProxyStore().Mutex);
    return ProxyStore().Values;
}

void SetProxyValues(const TProxyValues& values)
{
    std::lock_guard lock(ProxyStore().Mutex);
    ProxyStore().Values = values;
}

std::recursive_mutex& LoaderLock()
{
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

TLoaderStats LoaderStats()
{
    std::lock_guard lock(Monitor().Mutex);
    return {Monitor().Started, Monitor().Attempts.load(), Monitor().Running};
}

bool WaitForLoaderThreads(std::chrono::milliseconds bound)
{
    std::unique_lock lock(Monitor().Mutex);
    return Monitor().Ended.wait_for(lock, bound, [] { return Monitor().Running == 0; });
}

// ---------------------------------------------------------------------------------------
// HTTP client

namespace {

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl could not be initialised");
    });
}

template <typename T>
void SetOption(CURL* handle, CURLoption option, T value)
{
    if (curl_easy_setopt(handle, option, value) != CURLE_OK)
        throw std::runtime_error("libcurl rejected option " + std::to_string(option));
}

std::optional<long> ParsePort(const std::string& text)
{
    long port = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

const char* const UserAgent = "Zorvane/" ZORVANE_VERSION;

// libcurl names the address of a redirect's target with the login it was given.
std::string WithoutUserInfo(const char* url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    char* bare = nullptr;
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url, 0) != CURLUE_OK
        || curl_url_set(parsed.get(), CURLUPART_USER, nullptr, 0) != CURLUE_OK
        || curl_url_set(parsed.get(), CURLUPART_PASSWORD, nullptr, 0) != CURLUE_OK
        || curl_url_get(parsed.get(), CURLUPART_URL, &bare, 0) != CURLUE_OK)
        return {};
    std::string result = bare;
    curl_free(bare);
    return result;
}

} // namespace

THttpClient::THttpClient(const TProxyValues& proxy)
{
    InitCurlOnce();
    FHandle.reset(curl_easy_init());
    if (!FHandle)
        throw std::runtime_error("libcurl could not create a transfer");
    CURL* h = FHandle.get();
    SetOption(h, CURLOPT_NOSIGNAL, 1L);
    SetOption(h, CURLOPT_HTTPGET, 1L);
    SetOption(h, CURLOPT_PROTOCOLS_STR, "http,https");
    SetOption(h, CURLOPT_FOLLOWLOCATION, 1L);
    SetOption(h, CURLOPT_MAXREDIRS, 10L);
    SetOption(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    SetOption(h, CURLOPT_ACCEPT_ENCODING, "");
    SetOption(h, CURLOPT_SSL_VERIFYPEER, 1L);
    SetOption(h, CURLOPT_SSL_VERIFYHOST, 2L);
    SetOption(h, CURLOPT_USERAGENT, UserAgent);
    SetOption(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodyBytes));
    SetOption(h, CURLOPT_WRITEFUNCTION, &THttpClient::WriteBody);
    SetOption(h, CURLOPT_WRITEDATA, this);
    SetOption(h, CURLOPT_NOPROGRESS, 0L);
    SetOption(h, CURLOPT_XFERINFOFUNCTION, &THttpClient::OnProgress);
    SetOption(h, CURLOPT_XFERINFODATA, this);
    SetOption(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout.count()));
    UseRequestHeaders({});
    UseProxy(proxy);
}

void THttpClient::SetValidators(const TValidators& validators)
{
    UseRequestHeaders(validators);
}

void THttpClient::SetLogin(const THttpLogin& login)
{
    CURL* h = FHandle.get();
    // Never to a host the redirects lead to, whatever the server asks.
    SetOption(h, CURLOPT_UNRESTRICTED_AUTH, 0L);
    if (login.Empty()) {
        SetOption(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        SetOption(h, CURLOPT_USERNAME, static_cast<const char*>(nullptr));
        SetOption(h, CURLOPT_PASSWORD, static_cast<const char*>(nullptr));
        return;
    }
    // With two methods allowed, libcurl sends the login only after the server's 401 has
    // said which one it takes.
    SetOption(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    SetOption(h, CURLOPT_USERNAME, login.User.c_str());
    SetOption(h, CURLOPT_PASSWORD, login.Password.c_str());
}

void THttpClient::UseRequestHeaders(const TValidators& validators)
{
    // A GET carries no body, so no content type either, whatever the defaults say.
    TCurlSlist headers(curl_slist_append(nullptr, "Content-Type:"));
    auto append = [&](const std::string& line) {
        curl_slist* extended = curl_slist_append(headers.get(), line.c_str());
        if (!extended)
            throw std::bad_alloc();
        headers.release();
        headers.reset(extended);
    };
    if (!headers)
        throw std::bad_alloc();
    if (!validators.ETag.empty())
        append("If-None-Match: " + validators.ETag);
    if (!validators.LastModified.empty())
        append("If-Modified-Since: " + validators.LastModified);
    SetOption(FHandle.get(), CURLOPT_HTTPHEADER, headers.get());
    FHeaders = std::move(headers);
}

void THttpClient::UseProxy(const TProxyValues& proxy)
{
    CURL* h = FHandle.get();
    if (!proxy.UseProxy || proxy.ProxyHost.empty()) {
        // An empty proxy also keeps http_proxy and the like from the environment out.
        SetOption(h, CURLOPT_PROXY, "");
        return;
    }
    SetOption(h, CURLOPT_PROXY, proxy.ProxyHost.c_str());
    SetOption(h, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    SetOption(h, CURLOPT_NOPROXY, "");  // every request goes through it, whatever no_proxy says
    if (auto port = ParsePort(proxy.ProxyPort))
        SetOption(h, CURLOPT_PROXYPORT, *port);
    if (!proxy.ProxyUser.empty()) {
        SetOption(h, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
        SetOption(h, CURLOPT_PROXYUSERNAME, proxy.ProxyUser.c_str());
        SetOption(h, CURLOPT_PROXYPASSWORD, proxy.ProxyPwd.c_str());
    }
}

bool THttpClient::Get(const std::string& url)
{
    CURL* h = FHandle.get();
    FDocument.clear();
    FOutcome = {};
    FReceiveTimedOut = false;
    FLastReceived = std::chrono::steady_clock::now();
    FLastReceivedCount = 0;
    if (curl_easy_setopt(h, CURLOPT_URL, url.c_str()) != CURLE_OK) {
        FOutcome.Failure = TDownloadFailure::NoConnection;
        return false;
    }
    const CURLcode result = curl_easy_perform(h);
    NoteOutcome(result);
    if (result != CURLE_OK) {
        FDocument.clear();
        FDocument.shrink_to_fit();
        return false;
    }
    return true;
}

void THttpClient::NoteOutcome(CURLcode result)
{
    curl_easy_getinfo(FHandle.get(), CURLINFO_RESPONSE_CODE, &FOutcome.StatusCode);
    const char* finalUrl = nullptr;
    if (curl_easy_getinfo(FHandle.get(), CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK && finalUrl)
        FOutcome.FinalUrl = WithoutUserInfo(finalUrl);
    switch (result) {
    case CURLE_OK:
        FOutcome.Failure = TDownloadFailure::None;
        FOutcome.Validators = {ResponseHeader("ETag"), ResponseHeader("Last-Modified")};
        if (FOutcome.StatusCode == 401)
            FOutcome.LoginAsked = ParseLoginChallenge(ResponseHeaders("WWW-Authenticate"));
        return;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        FOutcome.Failure = TDownloadFailure::NoConnection;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        FOutcome.Failure = TDownloadFailure::TimedOut;
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        FOutcome.Failure = FReceiveTimedOut ? TDownloadFailure::TimedOut : TDownloadFailure::Cancelled;
        break;
    default:
        FOutcome.Failure = TDownloadFailure::Broken;
        break;
    }
    // A broken-off transfer has no response to speak of.
    FOutcome.StatusCode = 0;
}

std::string THttpClient::ResponseHeader(const char* name) const
{
    curl_header* header = nullptr;
    // Of the last request: after redirects, the document's own response.
    if (curl_easy_header(FHandle.get(), name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header)
        return {};
    return header->value;
}

std::vector<std::string> THttpClient::ResponseHeaders(const char* name) const
{
    std::vector<std::string> values;
    curl_header* header = nullptr;
    for (std::size_t index = 0;
         curl_easy_header(FHandle.get(), name, index, CURLH_HEADER, -1, &header) == CURLHE_OK && header; ++index) {
        values.emplace_back(header->value);
        if (index + 1 >= header->amount)
            break;
    }
    return values;
}

std::size_t THttpClient::WriteBody(char* data, std::size_t size, std::size_t count, void* client)
{
    auto& self = *static_cast<THttpClient*>(client);
    const std::size_t bytes = size * count;
    if (bytes > MaxBodyBytes - self.FDocument.size())
        return 0;  // ends the transfer as failed
    try {
        self.FDocument.append(data, bytes);
    } catch (...) {
        return 0;
    }
    return bytes;
}

int THttpClient::OnProgress(void* client, curl_off_t, curl_off_t received, curl_off_t, curl_off_t)
{
    auto& self = *static_cast<THttpClient*>(client);
    if (self.FCancel && self.FCancel->load())
        return 1;
    const auto now = std::chrono::steady_clock::now();
    if (received != self.FLastReceivedCount) {
        self.FLastReceivedCount = received;
        self.FLastReceived = now;
        return 0;
    }
    if (now - self.FLastReceived < self.FReceiveTimeout)
        return 0;
    self.FReceiveTimedOut = true;
    return 1;
}

std::unique_ptr<THttpClient> CreateHttpClient()
{
    return std::make_unique<THttpClient>(GetProxyValues());
}

namespace {

// Splits as a line list takes a text: at CR LF, LF or CR; a line end at the very end
// does not start another line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

} // namespace

bool HttpGetLines(const std::string& url, std::vector<std::string>& lines)
{
    auto client = CreateHttpClient();
    const bool received = client->Get(url);
    lines = SplitLines(client->Document());
    return received;
}

namespace {

std::string KeyOf(int id)
{
    return std::to_string(id);
}

// A document in UTF-16, by its byte-order mark or by a zero byte in its first two: every
// character there is two bytes, so a single byte cut from either end would break it.
bool IsUtf16Document(const std::string& bytes)
{
    if (bytes.size() < 2)
        return false;
    const auto first = static_cast<unsigned char>(bytes[0]);
    const auto second = static_cast<unsigned char>(bytes[1]);
    const bool mark = (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
    return mark || (first == 0) != (second == 0);
}

std::string TrimControlBytes(const std::string& bytes)
{
    if (IsUtf16Document(bytes))
        return bytes;
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t first = 0;
    std::size_t last = bytes.size();
    while (first < last && isBlank(bytes[first]))
        ++first;
    while (last > first && isBlank(bytes[last - 1]))
        --last;
    return bytes.substr(first, last - first);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Loader

THttpLoader::THttpLoader(THttpLoaderList& owner, std::string url, int id, TValidators validators, THttpLogin login)
    : FUrl(std::move(url)), FId(id), FValidators(std::move(validators)), FLogin(std::move(login)),
      FHost(TransferHostKey(FUrl)),
      FReceiveTimeout(owner.FReceiveTimeout), FOwner(owner), FDispatcher(owner.FDispatcher),
      FSlots(owner.FSlots)
{
}

void THttpLoader::Start()
{
    NoteThreadStarting();
    try {
        std::thread([self = shared_from_this()]() mutable {
            self->Run();
            self.reset();
            NoteThreadEnded();
        }).detach();
    } catch (...) {
        NoteThreadEnded();
        throw;
    }
}

void THttpLoader::Abandon()
{
    {
        std::lock_guard lock(FMutex);
        FAbandoned = true;
    }
    FHandledChanged.notify_all();
}

void THttpLoader::Run()
{
    try {
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Slots are called off only while their owner abandons its loaders.
            if (!FSlots->Acquire(FHost, FAbandoned))
                return;
            TSlotHeld held(*FSlots, FHost);
            // A server that let the time-out pass is not asked again at once.
            if (Fetch() || FAbandoned || FOutcome.Failure == TDownloadFailure::TimedOut)
                break;
        }
    } catch (...) {
        // An error inside the transfer ends the run; the entry still finishes, with
        // the document of the latest attempt (empty when nothing arrived).
    }
    try {
        HandOverAndWait();
    } catch (...) {
        // Posting failed (out of memory): the entry stays waiting until StopAll.
    }
}

bool THttpLoader::Fetch()
{
    Monitor().Attempts.fetch_add(1);
    auto client = CreateHttpClient();
    client->SetCancelFlag(&FAbandoned);
    client->SetReceiveTimeout(FReceiveTimeout);
    client->SetValidators(FValidators);
    client->SetLogin(FLogin);
    const bool received = client->Get(FUrl);
    FStream = client->TakeDocument();
    FOutcome = client->Outcome();
    return received;
}

void THttpLoader::HandOverAndWait()
{
    // The lock keeps Abandon from slipping in between the check and the post: once the
    // owner has abandoned this loader, the dispatcher is never touched again.
    std::unique_lock lock(FMutex);
    if (FAbandoned)
        return;
    FDispatcher.Post([self = shared_from_this()] { self->RunHandlerOnOwnerThread(); });
    FHandledChanged.wait(lock, [this] { return FHandled || FAbandoned.load(); });
}

void THttpLoader::RunHandlerOnOwnerThread()
{
    struct TReleaseWorker {
        THttpLoader& Loader;
        ~TReleaseWorker()
        {
            {
                std::lock_guard lock(Loader.FMutex);
                Loader.FHandled = true;
            }
            Loader.FHandledChanged.notify_all();
        }
    } release{*this};
    // Abandoning happens on this same thread, so an owner that has not abandoned the
    // loader by now is still alive.
    if (!FAbandoned)
        FOwner.LoaderTerminated(*this);
}

// ---------------------------------------------------------------------------------------
// Pool

THttpLoaderList::THttpLoaderList(TMainThreadDispatcher& ownerThread)
    : FDispatcher(ownerThread), FSlots(std::make_shared<TTransferSlots>(TransferSlotCount, TotalTransferCount))
{
}

THttpLoaderList::~THttpLoaderList()
{
    AbandonAll();
}

void THttpLoaderList::AddLoader(const std::string& url, int id)
{
    AddLoader(url, id, TValidators{});
}

void THttpLoaderList::AddLoader(const std::string& url, int id, const TValidators& validators)
{
    AddLoader(url, id, validators, THttpLogin{});
}

void THttpLoaderList::AddLoader(const std::string& url, int id, const TValidators& validators, const THttpLogin& login)
{
    std::lock_guard lock(LoaderLock());
    const std::string key = KeyOf(id);
    if (FEntries.contains(key))
        return;
    auto loader = std::make_shared<THttpLoader>(*this, url, id, validators, login);
    FEntries.emplace(key, TEntry{id, std::nullopt, {}});
    if (FThreadsPerHost[loader->Host()] >= LoaderThreadsPerHost) {
        FWaiting[loader->Host()].push_back(loader);
        return;
    }
    try {
        startLoader(loader);
    } catch (...) {
        FEntries.erase(key);
        throw;
    }
}

void THttpLoaderList::startLoader(const std::shared_ptr<THttpLoader>& loader)
{
    FLoaders.push_back(loader);
    try {
        loader->Start();
    } catch (...) {
        FLoaders.pop_back();
        throw;
    }
    ++FThreadsPerHost[loader->Host()];
}

void THttpLoaderList::startWaitingLoaders(const std::string& host)
{
    auto waiting = FWaiting.find(host);
    while (waiting != FWaiting.end() && !waiting->second.empty() && FThreadsPerHost[host] < LoaderThreadsPerHost) {
        std::shared_ptr<THttpLoader> next = std::move(waiting->second.front());
        waiting->second.pop_front();
        if (!FEntries.contains(KeyOf(next->Id())))
            continue; // its entry was taken away while it waited
        try {
            startLoader(next);
        } catch (...) {
            // No thread to be had now: it waits for the next loader of its host to end.
            waiting->second.push_front(std::move(next));
            break;
        }
    }
    if (waiting != FWaiting.end() && waiting->second.empty())
        FWaiting.erase(waiting);
}

void THttpLoaderList::AbandonAll()
{
    std::lock_guard lock(LoaderLock());
    // Calling the slots off first wakes every loader waiting for one and keeps a slot
    // freed by a transfer cut short below from starting anything.
    FSlots->Cancel();
    for (auto& loader : FLoaders)
        loader->Abandon();
    FLoaders.clear();
    FThreadsPerHost.clear();
    FWaiting.clear();
    FEntries.clear();
}

void THttpLoaderList::StopAll()
{
    AbandonAll();
    FSlots = std::make_shared<TTransferSlots>(TransferSlotCount, TotalTransferCount);
}

std::optional<std::string> THttpLoaderList::GetNextFinished(int& id)
{
    std::lock_guard lock(LoaderLock());
    id = -1;
    for (const auto& [key, entry] : FEntries) {
        if (IsFinished(entry.Id)) {
            id = entry.Id;
            return GetStream(id);  // removes the entry; the walk ends here
        }
    }
    return std::nullopt;
}

void THttpLoaderList::GetNextFinishedText(int& id, std::string& text)
{
    text.clear();
    auto stream = GetNextFinished(id);
    if (stream)
        text = TrimControlBytes(*stream);
}

std::optional<TDownloadResult> THttpLoaderList::GetNextFinishedResult(int& id)
{
    std::lock_guard lock(LoaderLock());
    id = -1;
    for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
        if (!it->second.Body)
            continue;
        id = it->second.Id;
        TDownloadResult result{TrimControlBytes(*it->second.Body), it->second.Outcome};
        FEntries.erase(it);
        return result;
    }
    return std::nullopt;
}

bool THttpLoaderList::Contains(int id) const
{
    std::lock_guard lock(LoaderLock());
    return FEntries.contains(KeyOf(id));
}

int THttpLoaderList::Count() const
{
    std::lock_guard lock(LoaderLock());
    return static_cast<int>(FEntries.size());
}

int THttpLoaderList::ThreadCount() const
{
    std::lock_guard lock(LoaderLock());
    return static_cast<int>(FLoaders.size());
}

std::optional<std::string> THttpLoaderList::GetStream(int id)
{
    std::lock_guard lock(LoaderLock());
    auto it = FEntries.find(KeyOf(id));
    if (it == FEntries.end())
        throw EHttpLoaderError("Chyba GS" + std::to_string(id));
    auto body = std::move(it->second.Body);
    FEntries.erase(it);
    return body;
}

bool THttpLoaderList::IsFinished(int id) const
{
    std::lock_guard lock(LoaderLock());
    auto it = FEntries.find(KeyOf(id));
    if (it == FEntries.end())
        throw EHttpLoaderError("Chyba ISF " + std::to_string(id));
    return it->second.Body.has_value();
}

void THttpLoaderList::LoaderTerminated(THttpLoader& loader)
{
    std::lock_guard lock(LoaderLock());
    // The thread is done whatever became of its entry: it makes room for its host's next.
    FLoaders.remove_if([&](const auto& running) { return running.get() == &loader; });
    --FThreadsPerHost[loader.Host()];
    startWaitingLoaders(loader.Host());
    auto it = FEntries.find(KeyOf(loader.Id()));
    if (it == FEntries.end())
        throw EHttpLoaderError("Chyba LT " + std::to_string(loader.Id()));
    it->second.Body = loader.TakeStream();
    it->second.Outcome = loader.Outcome();
}
