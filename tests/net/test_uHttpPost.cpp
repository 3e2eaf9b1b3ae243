// The synchronous POST of the sync account: through the proxy values, and how it fails.
#include "net/uHttpPost.h"

#include "net/thHttp.h"
#include "uTestHttpServer.h"

#include <gtest/gtest.h>

using namespace testnet;
using namespace std::chrono_literals;

namespace {

class HttpPost : public ::testing::Test {
protected:
    void TearDown() override { SetProxyValues({}); }
};

} // namespace

TEST_F(HttpPost, GoesThroughTheProxyValuesWithTheirLogin)
{
    TTestHttpServer server;
    server.Add("/api/", Body("{\"status\":0}"));
    // No body: the test servers read request heads only.
    EXPECT_TRUE(::HttpPost({server.Url("/api/"), "", "application/json", "ua"}).Outcome.Received());
    EXPECT_EQ(server.LastRequest("/api/")->Method, "POST");
    EXPECT_EQ(server.LastRequest("/api/")->Header("user-agent"), "ua");

    TTestHttpProxy proxy;  // forwards as GET, whatever the method
    proxy.ExpectAuthorization("Basic YW5uYTpoZXNsbw==");
    SetProxyValues({true, "127.0.0.1", std::to_string(proxy.Port()), "anna", "heslo"});
    const THttpPostResponse response = ::HttpPost({server.Url("/api/"), "", "application/json", "ua"});
    EXPECT_TRUE(response.Outcome.Received());
    EXPECT_EQ(response.Outcome.StatusCode, 200);
    EXPECT_EQ(response.Body, "{\"status\":0}");
    EXPECT_EQ(proxy.AuthorizationsSeen(), std::vector<std::string>{"Basic YW5uYTpoZXNsbw=="});
}

TEST_F(HttpPost, NoServerAndASilentOneAreToldApart)
{
    TTestHttpServer server;
    server.Add("/silent", Stall());
    THttpPostRequest silent{server.Url("/silent"), "", "application/json", "ua"};
    silent.Timeout = 500ms;
    EXPECT_EQ(::HttpPost(silent).Outcome.Failure, TDownloadFailure::TimedOut);
    EXPECT_EQ(::HttpPost({"http://127.0.0.1:1/", "", "application/json", "ua"}).Outcome.Failure,
              TDownloadFailure::NoConnection);
    server.ReleaseStalls();
}
