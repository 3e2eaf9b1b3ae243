// HTTP authentication of feed downloads: the challenge read from a 401, the login sent
// to the server that asked, and never to a server a redirect leads to.

#include "net/thHttp.h"
#include "net/uLoginChallenge.h"

#include "tests/net/uTestHttpServer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace testnet;

namespace {

const std::string Feed = "<rss version=\"2.0\"><channel><title>Chráněný</title></channel></rss>";
// "jana:tajne heslo" in Basic.
const std::string JanasAuthorization = "Basic amFuYTp0YWpuZSBoZXNsbw==";

} // namespace

TEST(LoginChallenge, FindsTheFirstBasicOrDigestChallengeAndItsRealm)
{
    struct TCase {
        std::vector<std::string> headers;
        std::optional<std::string> realm; // none: nothing the client can answer
    };
    const TCase cases[] = {
        {{"Basic realm=\"Kanály\""}, "Kanály"},
        {{"basic realm=intranet"}, "intranet"},
        {{"Digest realm=\"a b\", nonce=\"xyz\", qop=\"auth\", algorithm=MD5"}, "a b"},
        {{"Basic"}, ""},
        {{"Basic realm=\"with \\\"quotes\\\" and, comma\""}, "with \"quotes\" and, comma"},
        // RFC 7235's example: another scheme's parameters are not the realm.
        {{"Newauth realm=\"apps\", type=1, title=\"Login to \\\"apps\\\"\", Basic realm=\"simple\""}, "simple"},
        {{"Bearer realm=\"api\"", "Digest realm=\"second header\", nonce=1"}, "second header"},
        {{"Basic realm=\"first\", Digest realm=\"second\""}, "first"},
        {{"Bearer realm=\"api\", error=\"invalid_token\""}, std::nullopt},
        {{"Negotiate", "NTLM"}, std::nullopt},
        {{}, std::nullopt},
        {{"\"=,, ="}, std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.headers.empty() ? std::string("(none)") : c.headers.front());
        const std::optional<TLoginChallenge> challenge = ParseLoginChallenge(c.headers);
        ASSERT_EQ(challenge.has_value(), c.realm.has_value());
        if (challenge) {
            EXPECT_EQ(challenge->Realm, *c.realm);
        }
    }
}

TEST(HttpLogin, ALoginAnswersTheChallengeAndA401TellsWhatIsAsked)
{
    TTestHttpServer server;
    server.Add("/feed", BasicProtected(Body(Feed), "jana", "tajne heslo", "Kanály"));
    struct TCase {
        const char* name;
        THttpLogin login;
        long status;
        bool asked;
    };
    const TCase cases[] = {
        {"no login", {}, 401, true},
        {"right login", {"jana", "tajne heslo"}, 200, false},
        {"wrong login", {"jana", "stare"}, 401, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        THttpClient client(TProxyValues{});
        client.SetLogin(c.login);
        ASSERT_TRUE(client.Get(server.Url("/feed")));
        EXPECT_EQ(client.StatusCode(), c.status);
        EXPECT_EQ(client.Outcome().FinalUrl, server.Url("/feed"));
        ASSERT_EQ(client.Outcome().LoginAsked.has_value(), c.asked);
        if (c.asked) {
            EXPECT_EQ(client.Outcome().LoginAsked->Realm, "Kanály");
        } else {
            EXPECT_EQ(client.Document(), Feed);
        }
    }
    EXPECT_EQ(server.LastRequest("/feed")->Header("authorization"), "Basic amFuYTpzdGFyZQ==");
}

// A 401 without a challenge the client can answer is an ordinary error status.
TEST(HttpLogin, A401WithoutBasicOrDigestAsksForNothing)
{
    TTestHttpServer server;
    TEndpoint bearer = Body("token required");
    bearer.Status = 401;
    bearer.Headers = {{"WWW-Authenticate", "Bearer realm=\"api\""}};
    server.Add("/feed", bearer);
    THttpClient client(TProxyValues{});
    client.SetLogin({"jana", "tajne heslo"});
    ASSERT_TRUE(client.Get(server.Url("/feed")));
    EXPECT_EQ(client.StatusCode(), 401);
    EXPECT_FALSE(client.Outcome().LoginAsked);
    EXPECT_FALSE(server.LastRequest("/feed")->HasHeader("authorization"));
}

// The login belongs to the address's server: a redirect to another host, or to another
// port of the same host, reaches a server that never sees it, and the 401 from there
// names that server's address.
TEST(HttpLogin, ARedirectToAnotherServerDoesNotCarryTheLogin)
{
    TTestHttpServer first;
    TTestHttpServer second;
    second.Add("/feed", BasicProtected(Body(Feed), "jana", "tajne heslo"));
    const std::string otherHost = "http://localhost:" + std::to_string(second.Port()) + "/feed";
    first.Add("/other-host", Redirect(otherHost));
    first.Add("/other-port", Redirect(second.Url("/feed")));
    first.Add("/same-server", Redirect("/moved"));
    first.Add("/moved", BasicProtected(Body(Feed), "jana", "tajne heslo"));
    struct TCase {
        std::string path, finalUrl;
        long status;
    };
    const TCase cases[] = {
        {"/other-host", otherHost, 401},
        {"/other-port", second.Url("/feed"), 401},
        {"/same-server", first.Url("/moved"), 200}, // the same server may have it
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path);
        THttpClient client(TProxyValues{});
        client.SetLogin({"jana", "tajne heslo"});
        ASSERT_TRUE(client.Get(first.Url(c.path)));
        EXPECT_EQ(client.StatusCode(), c.status);
        // Named without the login, also where the same server had it.
        EXPECT_EQ(client.Outcome().FinalUrl, c.finalUrl);
        if (c.status == 401) {
            EXPECT_FALSE(second.LastRequest("/feed")->HasHeader("authorization"));
        }
    }
    EXPECT_EQ(first.LastRequest("/moved")->Header("authorization"), JanasAuthorization);
    // Fetched from the server that asked, the login is taken.
    THttpClient direct(TProxyValues{});
    direct.SetLogin({"jana", "tajne heslo"});
    ASSERT_TRUE(direct.Get(otherHost));
    EXPECT_EQ(direct.StatusCode(), 200);
}

TEST(HttpLogin, TheLoaderPoolSendsTheLoginItWasGiven)
{
    TTestHttpServer server;
    server.Add("/feed", BasicProtected(Body(Feed), "jana", "tajne heslo"));
    TQueuedDispatcher dispatcher;
    THttpLoaderList pool(dispatcher);
    pool.AddLoader(server.Url("/feed"), 1, {}, THttpLogin{"jana", "tajne heslo"});
    pool.AddLoader(server.Url("/feed"), 2, {});
    std::map<int, TDownloadResult> results;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (results.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        dispatcher.WaitAndRunPending(20ms);
        int id = -1;
        if (std::optional<TDownloadResult> result = pool.GetNextFinishedResult(id))
            results.emplace(id, std::move(*result));
    }
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].Outcome.StatusCode, 200);
    EXPECT_EQ(results[1].Text, Feed);
    EXPECT_EQ(results[2].Outcome.StatusCode, 401);
    EXPECT_TRUE(results[2].Outcome.LoginAsked);
    EXPECT_TRUE(WaitForLoaderThreads(20s));
}
