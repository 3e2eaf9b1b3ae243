#include "net/thHttp.h"
#include "net/uTransferSlots.h"

#include "tests/net/uTestHttpServer.h"
#include "zorvane_version.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <map>
#include <algorithm>
#include <set>

using namespace std::chrono_literals;
using namespace testnet;

namespace {

// gzip (RFC 1952) or zlib-wrapped deflate (RFC 1950), as HTTP content codings use them.
std::string Compress(const std::string& data, const std::string& coding)
{
    z_stream z{};
    const int windowBits = coding == "gzip" ? 15 + 16 : 15;
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    deflateEnd(&z);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate did not finish");
    out.resize(z.total_out);
    return out;
}

TEndpoint Encoded(const std::string& body, const std::string& coding)
{
    TEndpoint e = Body(Compress(body, coding));
    e.Headers = {{"Content-Encoding", coding}};
    return e;
}

TEndpoint Page(int status, std::string body)
{
    TEndpoint e = Body(std::move(body));
    e.Status = status;
    return e;
}

std::string Base64(const std::string& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16 |
                     static_cast<unsigned char>(bytes[i + 1]) << 8 | static_cast<unsigned char>(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0})
            out += alphabet[(n >> shift) & 63];
    }
    if (i < bytes.size()) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string BasicAuth(const std::string& user, const std::string& password)
{
    return "Basic " + Base64(user + ":" + password);
}

// Sets environment variables for one scope; only while no other thread reads them.
class TScopedEnvironment {
public:
    TScopedEnvironment(std::initializer_list<std::pair<const char*, std::string>> values)
    {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            FSaved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, value.c_str(), 1);
        }
    }
    ~TScopedEnvironment()
    {
        for (const auto& [name, old] : FSaved) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

// Lets up to `parties` connection threads meet; each arrival reports whether all met
// within the bound.
class TMeeting {
public:
    explicit TMeeting(int parties) : FParties(parties) {}
    void Arrive()
    {
        std::unique_lock lock(FMutex);
        ++FArrived;
        FChanged.notify_all();
        if (FChanged.wait_for(lock, 10s, [this] { return FArrived >= FParties; }))
            ++FMet;
    }
    int Met() const
    {
        std::lock_guard lock(FMutex);
        return FMet;
    }

private:
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    const int FParties;
    int FArrived = 0;
    int FMet = 0;
};

// A gate a connection thread waits at until the test opens it (at most 10 s).
class TGate {
public:
    void Wait()
    {
        std::unique_lock lock(FMutex);
        FChanged.wait_for(lock, 10s, [this] { return FOpen; });
    }
    void Open()
    {
        {
            std::lock_guard lock(FMutex);
            FOpen = true;
        }
        FChanged.notify_all();
    }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FOpen = false;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { SetProxyValues({}); }
    void TearDown() override { SetProxyValues({}); }

    TTestHttpServer server;
};

} // namespace

TEST_F(HttpClientTest, DeliversCompleteResponsesAndFailsTransfersThatBreakOff)
{
    const std::string feed = "<rss version=\"2.0\"><channel><title>Zprávy</title></channel></rss>";
    const std::string full(THttpClient::MaxBodyBytes, 'a');
    server.Add("/feed", Body(feed));
    server.Add("/missing", Page(404, "<html>Nenalezeno</html>"));
    for (int i = 1; i <= 11; ++i)
        server.Add("/hop" + std::to_string(i), Redirect("/hop" + std::to_string(i - 1)));
    server.Add("/hop0", Body("end of chain"));
    server.Add("/to-file", Redirect("file:///etc/hostname"));
    server.Add("/gzip", Encoded(feed, "gzip"));
    server.Add("/deflate", Encoded(feed, "deflate"));
    server.Add("/reset", Reset());
    server.Add("/full", Body(full));
    server.Add("/over", Body(full + "b"));
    TEndpoint overUnannounced = Body(full + "b");
    overUnannounced.ContentLength = false;
    server.Add("/over-unannounced", overUnannounced);
    server.Add("/gzip-over", Encoded(full + "b", "gzip"));
    TRefusedPort refused;

    struct TCase {
        std::string url;
        bool received;
        const std::string& document;
    };
    const std::string none;
    const std::string notFound = "<html>Nenalezeno</html>";
    const std::string chainEnd = "end of chain";
    const TCase cases[] = {
        {server.Url("/feed"), true, feed},
        {server.Url("/missing"), true, notFound},  // the status is not examined
        {server.Url("/hop10"), true, chainEnd},    // ten redirects are followed
        {server.Url("/hop11"), false, none},       // the eleventh is not
        {server.Url("/to-file"), false, none},     // only http and https
        {server.Url("/gzip"), true, feed},
        {server.Url("/deflate"), true, feed},
        {server.Url("/reset"), false, none},
        {server.Url("/full"), true, full},
        {server.Url("/over"), false, none},
        {server.Url("/over-unannounced"), false, none},
        {server.Url("/gzip-over"), false, none},  // the limit applies to the decoded body
        {refused.Url("/feed"), false, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        THttpClient client(TProxyValues{});
        EXPECT_EQ(client.Get(c.url), c.received);
        EXPECT_EQ(client.Document().size(), c.document.size());
        EXPECT_TRUE(client.Document() == c.document);
    }
}

TEST_F(HttpClientTest, SendsAPlainGetNamingTheProgram)
{
    server.Add("/feed", Body("x"));
    THttpClient client(TProxyValues{});
    ASSERT_TRUE(client.Get(server.Url("/feed")));
    EXPECT_EQ(client.StatusCode(), 200);
    auto request = server.LastRequest("/feed");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Method, "GET");
    EXPECT_EQ(request->Header("user-agent"), "Zorvane/" ZORVANE_VERSION);
    EXPECT_FALSE(request->HasHeader("content-type"));
    EXPECT_NE(request->Header("accept-encoding").find("gzip"), std::string::npos);
    EXPECT_NE(request->Header("accept-encoding").find("deflate"), std::string::npos);
}

TEST_F(HttpClientTest, StalledTransferEndsOnReceiveTimeOutOrCancel)
{
    server.Add("/stall", Stall());
    {
        THttpClient client(TProxyValues{});
        client.SetReceiveTimeout(300ms);
        EXPECT_FALSE(client.Get(server.Url("/stall")));
        EXPECT_EQ(client.Document(), "");
    }
    {
        THttpClient client(TProxyValues{});
        std::atomic<bool> cancel{false};
        client.SetCancelFlag(&cancel);
        std::thread canceller([&] {
            TTestHttpServer::WaitFor([&] { return server.Hits("/stall") == 2; });
            cancel = true;
        });
        EXPECT_FALSE(client.Get(server.Url("/stall")));
        canceller.join();
    }
    // Both times the client left; the server never had to give up on it.
    EXPECT_TRUE(TTestHttpServer::WaitFor([&] { return server.StallsLeftByClient() == 2; }));
    EXPECT_EQ(server.StallsTimedOut(), 0);
}

TEST_F(HttpClientTest, GetLinesReplacesTheListWithTheBodysLines)
{
    server.Add("/lines", Body("one\r\ntwo\nthree\rfour\r\n\r\nsix"));
    std::vector<std::string> lines{"stale"};
    EXPECT_TRUE(HttpGetLines(server.Url("/lines"), lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", "six"}));

    TRefusedPort refused;
    EXPECT_FALSE(HttpGetLines(refused.Url("/lines"), lines));
    EXPECT_TRUE(lines.empty());
}

TEST_F(HttpClientTest, ProxyValuesDecideTheRouteAndTheEnvironmentNeverDoes)
{
    TTestHttpProxy proxy;
    proxy.ExpectAuthorization(BasicAuth("anna", "tajné heslo"));
    server.Add("/feed", Body("from the origin"));
    const std::string host = "127.0.0.1";
    const std::string port = std::to_string(proxy.Port());
    // Set before any client exists in this test and restored after the last one.
    TScopedEnvironment environment{{"http_proxy", "http://127.0.0.1:" + port},
                                   {"ALL_PROXY", "http://127.0.0.1:" + port},
                                   {"no_proxy", "127.0.0.1,localhost"},
                                   {"NO_PROXY", "127.0.0.1,localhost"}};

    struct TCase {
        const char* name;
        TProxyValues values;
        bool throughProxy;
        std::string authorization;  // as the proxy saw it
        std::string document;
    };
    const TCase cases[] = {
        {"user and password", {true, host, port, "anna", "tajné heslo"}, true,
         BasicAuth("anna", "tajné heslo"), "from the origin"},
        {"wrong password: the proxy's page is the body", {true, host, port, "anna", "jiné"}, true,
         BasicAuth("anna", "jiné"), "proxy authentication required"},
        {"no user: no authentication", {true, host, port, "", "tajné heslo"}, true, "",
         "proxy authentication required"},
        {"empty host goes direct", {true, "", port, "anna", "tajné heslo"}, false, "", "from the origin"},
        {"UseProxy false goes direct", {false, host, port, "anna", "tajné heslo"}, false, "",
         "from the origin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetProxyValues(c.values);
        const int proxied = proxy.Requests();
        auto client = CreateHttpClient();
        EXPECT_TRUE(client->Get(server.Url("/feed")));
        EXPECT_EQ(client->Document(), c.document);
        EXPECT_EQ(proxy.Requests() - proxied, c.throughProxy ? 1 : 0);
        if (c.throughProxy && proxy.Requests() > proxied) {
            EXPECT_EQ(proxy.AuthorizationsSeen().back(), c.authorization);
        }
    }
}

TEST_F(HttpClientTest, EachClientTakesOneWholeSetOfProxyValues)
{
    TTestHttpProxy proxy;
    server.Add("/feed", Body("x"));
    const std::string port = std::to_string(proxy.Port());
    const TProxyValues first{true, "127.0.0.1", port, "prvni", "heslo1"};
    const TProxyValues second{true, "127.0.0.1", port, "druhy", "heslo2"};
    SetProxyValues(first);
    std::atomic<bool> done{false};
    std::thread switcher([&] {
        while (!done) {
            SetProxyValues(first);
            SetProxyValues(second);
        }
    });
    for (int i = 0; i < 20; ++i)
        CreateHttpClient()->Get(server.Url("/feed"));
    done = true;
    switcher.join();
    const std::set<std::string> whole{BasicAuth("prvni", "heslo1"), BasicAuth("druhy", "heslo2")};
    ASSERT_EQ(proxy.AuthorizationsSeen().size(), 20u);
    for (const auto& seen : proxy.AuthorizationsSeen())
        EXPECT_TRUE(whole.contains(seen)) << seen;
}

// ---------------------------------------------------------------------------------------
// The pool

namespace {

// The owner's queue, pumped by the test; counts what workers hand over.
class TTestDispatcher : public TMainThreadDispatcher {
public:
    void Post(std::function<void()> fn) override
    {
        ++FPosted;
        FQueue.Post(std::move(fn));
    }
    int Posted() const { return FPosted.load(); }
    int RunPending() { return FQueue.RunPending(); }

private:
    std::atomic<int> FPosted{0};
    TQueuedDispatcher FQueue;
};

class LoaderPoolTest : public ::testing::Test {
protected:
    void SetUp() override { SetProxyValues({}); }

    void TearDown() override
    {
        pool.reset();
        EXPECT_TRUE(WaitForLoaderThreads(20s)) << "a loader thread outlived its pool";
        dispatcher.RunPending();
        SetProxyValues({});
    }

    // Runs the owner's queue until condition holds; false when it did not within the bound.
    bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            dispatcher.RunPending();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // The next result, collected as the main window does; id -1 when none came in time.
    std::pair<int, std::string> Collect()
    {
        int id = -1;
        std::string text;
        PumpUntil([&] {
            pool->GetNextFinishedText(id, text);
            return id != -1;
        });
        return {id, text};
    }

    // Nothing more arrives once every loader thread has ended.
    void ExpectNothingMoreDelivered()
    {
        ASSERT_TRUE(WaitForLoaderThreads(20s));
        dispatcher.RunPending();
        int id = 0;
        std::string text = "x";
        pool->GetNextFinishedText(id, text);
        EXPECT_EQ(id, -1);
        EXPECT_EQ(text, "");
    }

    TTestHttpServer server;
    TTestDispatcher dispatcher;
    std::unique_ptr<THttpLoaderList> pool = std::make_unique<THttpLoaderList>(dispatcher);
};

} // namespace

TEST_F(LoaderPoolTest, DeliversBodiesTrimmedAndErrorPagesAsBodies)
{
    server.Add("/feed", Body("\r\n \t<rss>\r\n  <channel/>\n</rss>\r\n\r\n\x01 "));
    server.Add("/missing", Page(404, "<html>Nenalezeno</html>"));
    pool->AddLoader(server.Url("/feed"), 1);
    pool->AddLoader(server.Url("/missing"), 2);
    std::map<int, std::string> results;
    for (int i = 0; i < 2; ++i)
        results.insert(Collect());
    EXPECT_EQ(results, (std::map<int, std::string>{{1, "<rss>\r\n  <channel/>\n</rss>"},
                                                   {2, "<html>Nenalezeno</html>"}}));
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_EQ(pool->ThreadCount(), 0);

    // The stream itself comes untrimmed.
    pool->AddLoader(server.Url("/feed"), 3);
    ASSERT_TRUE(PumpUntil([&] { return pool->IsFinished(3); }));
    int id = -1;
    auto stream = pool->GetNextFinished(id);
    EXPECT_EQ(id, 3);
    ASSERT_TRUE(stream);
    EXPECT_EQ(*stream, "\r\n \t<rss>\r\n  <channel/>\n</rss>\r\n\r\n\x01 ");
}

TEST_F(LoaderPoolTest, Utf16DocumentsComeWholeInBothByteOrders)
{
    // "<rss/>\n" in UTF-16: the last byte of the little-endian one and the first of the
    // big-endian one are zero bytes, which a trim of bytes 0..32 would cut.
    const std::string littleWithMark("\xFF\xFE<\0r\0s\0s\0/\0>\0\n\0", 16);
    const std::string bigWithoutMark("\0<\0r\0s\0s\0/\0>\0\n", 14);
    const std::string bigWithMark("\xFE\xFF\0<\0r\0s\0s\0/\0>\0 ", 16);
    const std::string littleWithoutMark("<\0r\0s\0s\0/\0>\0 \0", 14);
    server.Add("/le-bom", Body(littleWithMark));
    server.Add("/be", Body(bigWithoutMark));
    server.Add("/be-bom", Body(bigWithMark));
    server.Add("/le", Body(littleWithoutMark));
    pool->AddLoader(server.Url("/le-bom"), 1);
    pool->AddLoader(server.Url("/be"), 2);
    pool->AddLoader(server.Url("/be-bom"), 3);
    pool->AddLoader(server.Url("/le"), 4);
    std::map<int, std::string> results;
    for (int i = 0; i < 4; ++i)
        results.insert(Collect());
    EXPECT_EQ(results, (std::map<int, std::string>{
                           {1, littleWithMark}, {2, bigWithoutMark}, {3, bigWithMark}, {4, littleWithoutMark}}));
}

TEST_F(LoaderPoolTest, SameIdentifierAgainBeforeCollectionIsDropped)
{
    server.Add("/first", Body("first"));
    server.Add("/second", Body("second"));

    pool->AddLoader(server.Url("/first"), 7);  // waiting or in transfer
    pool->AddLoader(server.Url("/second"), 7);
    EXPECT_EQ(pool->Count(), 1);
    EXPECT_EQ(pool->ThreadCount(), 1);
    EXPECT_EQ(Collect(), std::make_pair(7, std::string("first")));

    pool->AddLoader(server.Url("/first"), 8);
    ASSERT_TRUE(PumpUntil([&] { return pool->IsFinished(8); }));
    pool->AddLoader(server.Url("/second"), 8);  // finished, not yet collected
    EXPECT_EQ(Collect(), std::make_pair(8, std::string("first")));

    ExpectNothingMoreDelivered();
    EXPECT_EQ(server.Hits("/first"), 2);
    EXPECT_EQ(server.Hits("/second"), 0);
}

TEST_F(LoaderPoolTest, NeverMoreThanTwoTransfersAtOnce)
{
    TEndpoint slow = Body("slow");
    slow.Delay = 300ms;
    server.Add("/slow", slow);
    for (int id = 1; id <= 5; ++id)
        pool->AddLoader(server.Url("/slow"), id);
    EXPECT_EQ(pool->Count(), 5);
    EXPECT_EQ(pool->ThreadCount(), THttpLoaderList::LoaderThreadsPerHost);  // the fifth waits without one

    std::set<int> delivered;
    for (int i = 0; i < 5; ++i) {
        auto [id, text] = Collect();
        EXPECT_EQ(text, "slow");
        delivered.insert(id);
    }
    EXPECT_EQ(delivered, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(server.Hits("/slow"), 5);
    EXPECT_EQ(server.PeakActive(), 2);
}

TEST_F(LoaderPoolTest, ManyDownloadsFromOneHostWaitWithoutThreadsAndHoldUpNoOtherHost)
{
    // A refresh of hundreds of channels on one site starts a few threads, not hundreds.
    TEndpoint slow = Body("slow");
    slow.Delay = 50ms;
    server.Add("/slow", slow);
    for (int id = 1; id <= 30; ++id)
        pool->AddLoader(server.Url("/slow"), id);
    EXPECT_EQ(pool->ThreadCount(), THttpLoaderList::LoaderThreadsPerHost);
    EXPECT_EQ(pool->Count(), 30);

    TTestHttpServer other;
    other.Add("/feed", Body("other"));
    pool->AddLoader(other.Url("/feed"), 100);
    EXPECT_EQ(pool->ThreadCount(), THttpLoaderList::LoaderThreadsPerHost + 1) << "another host starts at once";

    std::set<int> delivered;
    int peakThreads = 0;
    for (int i = 0; i < 31; ++i) {
        int id = -1;
        std::string text;
        ASSERT_TRUE(PumpUntil([&] {
            peakThreads = std::max(peakThreads, pool->ThreadCount());
            pool->GetNextFinishedText(id, text);
            return id != -1;
        }));
        EXPECT_EQ(text, id == 100 ? "other" : "slow");
        delivered.insert(id);
    }
    EXPECT_EQ(delivered.size(), 31u);
    EXPECT_LE(peakThreads, THttpLoaderList::LoaderThreadsPerHost + 1);
    EXPECT_EQ(server.Hits("/slow"), 30);
    EXPECT_EQ(server.PeakActive(), 2);
    EXPECT_EQ(pool->Count(), 0);
}

TEST_F(LoaderPoolTest, FailedAttemptIsRetriedOnceThenAnEmptyBodyIsDelivered)
{
    TRefusedPort refused;
    server.Add("/reset", Reset());
    server.Add("/reset-once", std::vector{Reset(), Body("second time")});
    struct TCase {
        std::string url;
        std::string text;
    };
    const TCase cases[] = {
        {refused.Url("/feed"), ""},
        {server.Url("/reset"), ""},
        {server.Url("/reset-once"), "second time"},
    };
    int id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto attempts = LoaderStats().Attempts;
        pool->AddLoader(c.url, id);
        EXPECT_EQ(Collect(), std::make_pair(id, c.text));
        EXPECT_EQ(LoaderStats().Attempts - attempts, 2u);
        ++id;
    }
    EXPECT_EQ(server.Hits("/reset"), 2);
    EXPECT_EQ(server.Hits("/reset-once"), 2);
}

TEST_F(LoaderPoolTest, KeysSortAsTextSoTenComesBeforeNine)
{
    server.Add("/feed", Body("x"));
    pool->AddLoader(server.Url("/feed"), 9);
    pool->AddLoader(server.Url("/feed"), 10);
    ASSERT_TRUE(PumpUntil([&] { return pool->IsFinished(9) && pool->IsFinished(10); }));
    EXPECT_EQ(Collect().first, 10);
    EXPECT_EQ(Collect().first, 9);
}

TEST_F(LoaderPoolTest, StopAllDuringStalledTransfersReturnsAtOnceAndDropsEverything)
{
    server.Add("/feed", Body("old"));
    server.Add("/stall", Stall());
    auto meeting = std::make_shared<TMeeting>(2);
    TEndpoint pair = Body("new");
    pair.Before = [meeting] { meeting->Arrive(); };
    server.Add("/pair", pair);

    pool->AddLoader(server.Url("/feed"), 5);
    ASSERT_TRUE(PumpUntil([&] { return pool->IsFinished(5); }));
    pool->AddLoader(server.Url("/stall"), 1);
    pool->AddLoader(server.Url("/stall"), 2);
    ASSERT_TRUE(TTestHttpServer::WaitFor([&] { return server.Active() == 2; }));
    pool->AddLoader(server.Url("/feed"), 3);  // waits for a slot
    int id = 0;
    std::string text;
    pool->GetNextFinishedText(id, text);
    EXPECT_EQ(id, 5);  // the only finished one
    pool->GetNextFinishedText(id, text);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(text, "");
    EXPECT_EQ(pool->Count(), 3);

    pool->StopAll();
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_EQ(pool->ThreadCount(), 0);

    // Two new requests transfer at the same time while the old transfers are let go.
    pool->AddLoader(server.Url("/pair"), 1);
    pool->AddLoader(server.Url("/pair"), 2);
    std::map<int, std::string> results;
    for (int i = 0; i < 2; ++i)
        results.insert(Collect());
    EXPECT_EQ(results, (std::map<int, std::string>{{1, "new"}, {2, "new"}}));
    EXPECT_EQ(meeting->Met(), 2);

    ExpectNothingMoreDelivered();
    // The abandoned transfers were cut short.
    EXPECT_TRUE(TTestHttpServer::WaitFor([&] { return server.StallsLeftByClient() == 2; }));
    EXPECT_EQ(server.StallsTimedOut(), 0);      // nobody waited for them
    EXPECT_EQ(server.Hits("/feed"), 1);         // the waiting loaders never transferred
}

TEST_F(LoaderPoolTest, AbandonedLoaderNeverDeliversIntoANewEntryWithItsIdentifier)
{
    server.Add("/old", Body("old"));
    auto gate = std::make_shared<TGate>();
    TEndpoint fresh = Body("fresh");
    fresh.Before = [gate] { gate->Wait(); };
    server.Add("/fresh", fresh);

    pool->AddLoader(server.Url("/old"), 7);
    // The worker has handed its result over and waits; the owner has not run it yet.
    ASSERT_TRUE(TTestHttpServer::WaitFor([&] { return dispatcher.Posted() == 1; }));
    pool->StopAll();
    pool->AddLoader(server.Url("/fresh"), 7);
    EXPECT_EQ(dispatcher.RunPending(), 1);  // the old hand-over runs now
    EXPECT_FALSE(pool->IsFinished(7));
    EXPECT_EQ(pool->Count(), 1);
    EXPECT_EQ(pool->ThreadCount(), 1);

    gate->Open();
    EXPECT_EQ(Collect(), std::make_pair(7, std::string("fresh")));
    ExpectNothingMoreDelivered();
}

TEST_F(LoaderPoolTest, PoolDestroyedWithLoadersAtEveryStageLeavesNothingBehind)
{
    server.Add("/feed", Body("x"));
    server.Add("/stall", Stall());
    pool->AddLoader(server.Url("/feed"), 9);
    ASSERT_TRUE(TTestHttpServer::WaitFor([&] { return dispatcher.Posted() == 1; }));
    pool->AddLoader(server.Url("/stall"), 1);
    pool->AddLoader(server.Url("/stall"), 2);
    ASSERT_TRUE(TTestHttpServer::WaitFor([&] { return server.Active() == 2; }));
    pool->AddLoader(server.Url("/feed"), 3);
    pool->AddLoader(server.Url("/feed"), 4);

    pool.reset();
    EXPECT_TRUE(WaitForLoaderThreads(20s));
    EXPECT_EQ(dispatcher.RunPending(), 1);  // the hand-over of 9 finds its pool gone
    EXPECT_TRUE(TTestHttpServer::WaitFor([&] { return server.StallsLeftByClient() == 2; }));
    EXPECT_EQ(server.StallsTimedOut(), 0);
    EXPECT_EQ(server.Hits("/feed"), 1);
}

TEST_F(LoaderPoolTest, MissingEntriesRaiseErrorsNamingTheIdentifier)
{
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const EHttpLoaderError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { pool->GetStream(42); }), "Chyba GS42");
    EXPECT_EQ(message([&] { pool->IsFinished(42); }), "Chyba ISF 42");
    auto stray = std::make_shared<THttpLoader>(*pool, server.Url("/feed"), 42);
    EXPECT_EQ(message([&] { pool->LoaderTerminated(*stray); }), "Chyba LT 42");
}

TEST_F(LoaderPoolTest, LoadersGoThroughTheModuleProxy)
{
    TTestHttpProxy proxy;
    proxy.ExpectAuthorization(BasicAuth("anna", "heslo"));
    server.Add("/feed", Body("via proxy"));
    SetProxyValues({true, "127.0.0.1", std::to_string(proxy.Port()), "anna", "heslo"});
    pool->AddLoader(server.Url("/feed"), 1);
    EXPECT_EQ(Collect(), std::make_pair(1, std::string("via proxy")));
    EXPECT_EQ(proxy.Requests(), 1);

    SetProxyValues({false, "127.0.0.1", std::to_string(proxy.Port()), "anna", "heslo"});
    pool->AddLoader(server.Url("/feed"), 2);
    EXPECT_EQ(Collect(), std::make_pair(2, std::string("via proxy")));
    EXPECT_EQ(proxy.Requests(), 1);
    EXPECT_EQ(server.Hits("/feed"), 2);
}

class ConditionalPoolTest : public LoaderPoolTest {
protected:
    // The next result with its outcome, collected as the main window does; id -1 when
    // none came in time.
    std::pair<int, TDownloadResult> CollectResult()
    {
        int id = -1;
        std::optional<TDownloadResult> result;
        PumpUntil([&] {
            result = pool->GetNextFinishedResult(id);
            return id != -1;
        });
        return {id, result.value_or(TDownloadResult{})};
    }
};

TEST_F(ConditionalPoolTest, ValidatorsAreSentBackAndAnUnchangedFeedAnswers304Once)
{
    const std::string etag = "\"v1\"";
    const std::string modified = "Sat, 12 Dec 2026 10:00:00 GMT";
    struct TCase {
        std::string name;
        THeaders headers;        // the feed's validators
        bool honours;            // whether the server answers 304 to them
        TValidators expected;    // what the first download reports
    };
    const TCase cases[] = {
        {"etag", {{"ETag", etag}}, true, {etag, ""}},
        {"last-modified", {{"Last-Modified", modified}}, true, {"", modified}},
        {"both", {{"ETag", etag}, {"Last-Modified", modified}}, true, {etag, modified}},
        {"ignores", {{"ETag", etag}, {"Last-Modified", modified}}, false, {etag, modified}},
    };
    int id = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/" + c.name;
        TEndpoint feed = Body("<rss>" + c.name + "</rss>");
        feed.Headers = c.headers;
        feed.HonoursValidators = c.honours;
        server.Add(path, feed);

        // Without validators the request is plain and the response brings them.
        pool->AddLoader(server.Url(path), id);
        auto [firstId, first] = CollectResult();
        EXPECT_EQ(firstId, id);
        EXPECT_EQ(first.Text, "<rss>" + c.name + "</rss>");
        EXPECT_EQ(first.Outcome.StatusCode, 200);
        EXPECT_EQ(first.Outcome.Validators, c.expected);
        EXPECT_FALSE(server.LastRequest(path)->HasHeader("if-none-match"));
        EXPECT_FALSE(server.LastRequest(path)->HasHeader("if-modified-since"));

        // Sent back, they bring a 304 with nothing to merge, in one attempt.
        const auto attempts = LoaderStats().Attempts;
        pool->AddLoader(server.Url(path), id, first.Outcome.Validators);
        auto [secondId, second] = CollectResult();
        EXPECT_EQ(secondId, id);
        EXPECT_EQ(LoaderStats().Attempts - attempts, 1u);
        EXPECT_EQ(server.LastRequest(path)->Header("if-none-match"), c.expected.ETag);
        EXPECT_EQ(server.LastRequest(path)->Header("if-modified-since"), c.expected.LastModified);
        EXPECT_TRUE(second.Outcome.Succeeded());
        EXPECT_EQ(second.Outcome.NotModified(), c.honours);
        EXPECT_EQ(second.Text, c.honours ? "" : "<rss>" + c.name + "</rss>");
        EXPECT_EQ(server.Hits(path), 2);
        ++id;
    }
}

TEST_F(ConditionalPoolTest, OutcomeTellsTheStatusOrTheKindOfFailure)
{
    TRefusedPort refused;
    server.Add("/missing", Page(404, "<html>Nenalezeno</html>"));
    server.Add("/stall", Stall());
    server.Add("/reset", Reset());
    pool->SetReceiveTimeout(300ms);
    struct TCase {
        std::string url;
        TDownloadFailure failure;
        long status;
        std::uint64_t attempts;  // a timed-out transfer is not repeated
    };
    const TCase cases[] = {
        {server.Url("/missing"), TDownloadFailure::None, 404, 1},
        {refused.Url("/feed"), TDownloadFailure::NoConnection, 0, 2},
        {server.Url("/stall"), TDownloadFailure::TimedOut, 0, 1},
        {server.Url("/reset"), TDownloadFailure::Broken, 0, 2},
    };
    int id = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.url);
        const auto attempts = LoaderStats().Attempts;
        pool->AddLoader(c.url, id);
        auto [gotId, result] = CollectResult();
        EXPECT_EQ(gotId, id);
        EXPECT_EQ(result.Outcome.Failure, c.failure);
        EXPECT_EQ(result.Outcome.StatusCode, c.status);
        EXPECT_FALSE(result.Outcome.Succeeded());
        EXPECT_EQ(LoaderStats().Attempts - attempts, c.attempts);
        ++id;
    }
    EXPECT_EQ(server.Hits("/stall"), 1);
}

TEST_F(ConditionalPoolTest, StalledHostHoldsUpNoOtherHost)
{
    TTestHttpServer stalled;
    stalled.Add("/stall", Stall());
    server.Add("/feed", Body("<rss/>"));
    pool->AddLoader(stalled.Url("/stall"), 1);
    pool->AddLoader(stalled.Url("/stall"), 2);
    pool->AddLoader(stalled.Url("/stall"), 3);  // waits: two to one host at a time
    ASSERT_TRUE(TTestHttpServer::WaitFor([&] { return stalled.Active() == 2; }));
    for (int id = 10; id < 20; ++id)
        pool->AddLoader(server.Url("/feed"), id);

    std::set<int> good;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i)
        good.insert(CollectResult().first);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 8s) << "a stalled transfer waits 90 s";
    EXPECT_EQ(good.size(), 10u);
    EXPECT_EQ(good.count(-1), 0u);
    EXPECT_EQ(stalled.Hits("/stall"), 2);
    EXPECT_EQ(stalled.PeakActive(), 2);
    EXPECT_LE(server.PeakActive(), 2);
    EXPECT_EQ(pool->Count(), 3);
}

TEST_F(ConditionalPoolTest, AtMostEightTransfersInAll)
{
    // Six hosts, two requests each. The first eight to arrive wait for one another (at
    // most 10 s), then hold on a while longer: a ninth would arrive meanwhile if the
    // pool let it.
    struct TCrowd {
        std::mutex Mutex;
        std::condition_variable Changed;
        int Arrived = 0;
        int Active = 0;
        int Peak = 0;
    };
    auto crowd = std::make_shared<TCrowd>();
    TEndpoint slow = Body("slow");
    slow.Before = [crowd] {
        std::unique_lock lock(crowd->Mutex);
        ++crowd->Arrived;
        crowd->Peak = std::max(crowd->Peak, ++crowd->Active);
        crowd->Changed.notify_all();
        crowd->Changed.wait_for(lock, 10s, [&] { return crowd->Arrived >= THttpLoaderList::TotalTransferCount; });
        lock.unlock();
        std::this_thread::sleep_for(200ms);
        lock.lock();
        --crowd->Active;
    };
    std::vector<std::unique_ptr<TTestHttpServer>> hosts;
    int id = 1;
    for (int h = 0; h < 6; ++h) {
        hosts.push_back(std::make_unique<TTestHttpServer>());
        hosts.back()->Add("/slow", slow);
        pool->AddLoader(hosts.back()->Url("/slow"), id++);
        pool->AddLoader(hosts.back()->Url("/slow"), id++);
    }
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(CollectResult().second.Text, "slow");
    std::lock_guard lock(crowd->Mutex);
    EXPECT_EQ(crowd->Peak, THttpLoaderList::TotalTransferCount);
}

TEST(TransferHostKey, OneKeyPerSchemeHostAndPort)
{
    EXPECT_EQ(TransferHostKey("http://A.cz/x"), TransferHostKey("http://a.cz:80/y?z"));
    EXPECT_EQ(TransferHostKey("http://a.cz/x"), "http://a.cz:80");
    EXPECT_NE(TransferHostKey("http://a.cz/x"), TransferHostKey("https://a.cz/x"));
    EXPECT_NE(TransferHostKey("http://a.cz/x"), TransferHostKey("http://a.cz:8080/x"));
    EXPECT_NE(TransferHostKey("http://a.cz/x"), TransferHostKey("http://b.cz/x"));
    EXPECT_EQ(TransferHostKey("není adresa"), "není adresa");
}
