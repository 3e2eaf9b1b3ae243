// The check that looks for the feed behind an address before it becomes a channel, against
// a real HTTP server on 127.0.0.1.

#include "ui/dialogs/uFeedProbe.h"

#include "DialogTestKit.h"
#include "net/thHttp.h"
#include "tests/net/uTestHttpServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::string Rss(const std::string& title, int items)
{
    std::string feed = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>" + title +
                       "</title><link>http://example.cz/</link><description>d</description>";
    for (int i = 1; i <= items; ++i)
        feed += "<item><title>č" + std::to_string(i) + "</title><link>/a/" + std::to_string(i) + "</link></item>";
    return feed + "</channel></rss>";
}

testnet::TEndpoint Page(const std::string& head)
{
    testnet::TEndpoint page = testnet::Body("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Web</title>" +
                                            head + "</head><body><p>Vítejte</p></body></html>");
    page.Headers = {{"Content-Type", "text/html; charset=utf-8"}};
    return page;
}

testnet::TEndpoint Status(int status)
{
    testnet::TEndpoint e = testnet::Body("<html><body>chyba</body></html>");
    e.Status = status;
    return e;
}

class FeedProbeTest : public ::testing::Test {
protected:
    void SetUp() override { SetProxyValues({}); }

    // Checks typed and waits (bounded) for the end of the check.
    std::optional<TProbeResult> Check(const QString& typed)
    {
        std::optional<TProbeResult> ended;
        Probe.Start(typed, [&](TProbeResult&& result) { ended = std::move(result); });
        EXPECT_TRUE(dlgtest::WaitUntil([&] { return ended.has_value(); }, 20000)) << typed.toStdString();
        EXPECT_FALSE(Probe.Running());
        return ended;
    }

    QString Url(const std::string& path) const { return QString::fromStdString(Server.Url(path)); }

    testnet::TTestHttpServer Server;
    TFeedProbe Probe;
};

} // namespace

TEST_F(FeedProbeTest, AFeedOrTheFeedAPageAnnouncesIsFoundWithItsArticles)
{
    Server.Add("/rss.xml", testnet::Body(Rss("Zprávy", 2)));
    Server.Add("/web/", Page(R"(<link rel="stylesheet" href="/s.css">)"
                             R"(<link rel="alternate" type="application/rss+xml" href="kanal.xml">)"
                             R"(<link rel="alternate" type="application/atom+xml" href="/atom.xml">)"));
    Server.Add("/web/kanal.xml", testnet::Body(Rss("Kanál webu", 3)));

    std::optional<TProbeResult> direct = Check(Url("/rss.xml"));
    ASSERT_TRUE(direct && direct->Found()) << ProbeRefusalText(*direct).toStdString();
    EXPECT_EQ(direct->Address, Server.Url("/rss.xml"));
    EXPECT_FALSE(direct->Announced);
    ASSERT_TRUE(direct->Channel);
    EXPECT_EQ(direct->Channel->Title(), "Zprávy");
    EXPECT_EQ(direct->Channel->RssLink(), Server.Url("/rss.xml"));
    ASSERT_EQ(direct->Channel->ArticleCount(), 2);
    EXPECT_EQ(direct->Channel->Article(0)->Title(), "č1");
    EXPECT_EQ(ProbeRefusalText(*direct), "");

    std::optional<TProbeResult> announced = Check(Url("/web/"));
    ASSERT_TRUE(announced && announced->Found()) << ProbeRefusalText(*announced).toStdString();
    EXPECT_EQ(announced->Address, Server.Url("/web/kanal.xml")) << "the first feed announced";
    EXPECT_TRUE(announced->Announced);
    EXPECT_EQ(announced->Channel->Title(), "Kanál webu");
    EXPECT_EQ(announced->Channel->RssLink(), Server.Url("/web/kanal.xml"));
    EXPECT_EQ(announced->Channel->ArticleCount(), 3);
    EXPECT_EQ(Server.Hits("/atom.xml"), 0);
    EXPECT_EQ(Server.Hits("/web/kanal.xml"), 1);
    EXPECT_EQ(Server.Hits("/rss.xml"), 1);
}

TEST_F(FeedProbeTest, EveryRefusalSaysWhyInCzech)
{
    Server.Add("/plain/", Page(R"(<link rel="icon" href="/favicon.ico">)"));
    Server.Add("/login.xml", Status(401));
    Server.Add("/private.xml", Status(403));
    Server.Add("/broken.xml", Status(500));
    Server.Add("/moved/", Page(R"(<link rel="alternate" type="application/rss+xml" href="/gone.xml">)"));
    Server.Add("/loop/", Page(R"(<link rel="alternate" type="application/rss+xml" href="/loop/feed">)"));
    Server.Add("/loop/feed", Page(R"(<link rel="alternate" type="application/rss+xml" href="/rss.xml">)"));
    Server.Add("/reset.xml", testnet::Reset());

    struct TCase {
        QString Typed;
        TProbeVerdict Verdict;
        QString Text;
        std::string Address; // the address the refusal is about
        bool Announced = false;
    };
    const TCase cases[] = {
        {Url("/plain/"), TProbeVerdict::NoFeed, "Na stránce není žádný kanál RSS, Atom ani JSON Feed.",
         Server.Url("/plain/")},
        {Url("/missing.xml"), TProbeVerdict::HttpStatus, "Server odpověděl chybou HTTP 404.", Server.Url("/missing.xml")},
        {Url("/broken.xml"), TProbeVerdict::HttpStatus, "Server odpověděl chybou HTTP 500.", Server.Url("/broken.xml")},
        {Url("/login.xml"), TProbeVerdict::LoginRequired, "Kanál vyžaduje přihlášení.", Server.Url("/login.xml")},
        {Url("/private.xml"), TProbeVerdict::LoginRequired, "Kanál vyžaduje přihlášení.", Server.Url("/private.xml")},
        {"http://127.0.0.1:9/rss.xml", TProbeVerdict::NoConnection, "Server nelze kontaktovat.",
         "http://127.0.0.1:9/rss.xml"},
        {Url("/reset.xml"), TProbeVerdict::TransferBroken, "Přenos dat se přerušil.", Server.Url("/reset.xml")},
        {Url("/moved/"), TProbeVerdict::HttpStatus, "Server odpověděl chybou HTTP 404.", Server.Url("/gone.xml"), true},
        {Url("/loop/"), TProbeVerdict::AnnouncedNotAFeed,
         "Stránka odkazuje na kanál, ale na jeho adrese žádný kanál není.", Server.Url("/loop/feed"), true},
    };
    for (const TCase& c : cases) {
        std::optional<TProbeResult> result = Check(c.Typed);
        ASSERT_TRUE(result) << c.Typed.toStdString();
        EXPECT_EQ(result->Verdict, c.Verdict) << c.Typed.toStdString();
        EXPECT_EQ(ProbeRefusalText(*result), c.Text) << c.Typed.toStdString();
        EXPECT_EQ(result->Address, c.Address) << c.Typed.toStdString();
        EXPECT_EQ(result->Announced, c.Announced) << c.Typed.toStdString();
        EXPECT_FALSE(result->Channel) << c.Typed.toStdString();
    }
    EXPECT_EQ(Server.Hits("/rss.xml"), 0) << "a page announced by a page is not followed";
}

TEST_F(FeedProbeTest, AnAddressThatIsNoWebAddressIsRefusedWithoutADownload)
{
    for (const QString& typed : {QString(), QStringLiteral("   "), QStringLiteral("http://"),
                                QStringLiteral("ftp://example.cz/rss.xml"), QStringLiteral("file:///etc/passwd"),
                                QStringLiteral("/etc/passwd"), QStringLiteral("http://exa mple.cz/")}) {
        std::optional<TProbeResult> result = Check(typed);
        ASSERT_TRUE(result) << typed.toStdString();
        EXPECT_EQ(result->Verdict, TProbeVerdict::InvalidAddress) << typed.toStdString();
        EXPECT_EQ(ProbeRefusalText(*result), "Adresa není platná.");
    }
    EXPECT_EQ(Server.Requests(), 0);

    // What a browser would make of a host name with a path.
    EXPECT_EQ(TypedWebAddress(" example.cz/rss "), "http://example.cz/rss");
    EXPECT_EQ(TypedWebAddress("https://example.cz/rss?a=1&b=2"), "https://example.cz/rss?a=1&b=2") << "kept as typed";
}

TEST_F(FeedProbeTest, AFeedAddressThatIsAChannelAlreadyIsRefusedWithTheChannelsName)
{
    Server.Add("/rss.xml", testnet::Body(Rss("Zprávy", 1)));
    Server.Add("/web/", Page(R"(<link rel="alternate" type="application/rss+xml" href="/rss.xml">)"));
    Probe.SetSubscribedTitle([&](const std::string& address) {
        return address == Server.Url("/rss.xml") ? QStringLiteral("Moje zprávy") : QString();
    });

    std::optional<TProbeResult> typed = Check(Url("/rss.xml"));
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->Verdict, TProbeVerdict::AlreadySubscribed);
    EXPECT_EQ(ProbeRefusalText(*typed), "Tento kanál už odebíráte: „Moje zprávy“.");
    EXPECT_EQ(Server.Hits("/rss.xml"), 0) << "known without a download";

    std::optional<TProbeResult> announced = Check(Url("/web/"));
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->Verdict, TProbeVerdict::AlreadySubscribed);
    EXPECT_TRUE(announced->Announced);
    EXPECT_EQ(announced->Address, Server.Url("/rss.xml"));
    EXPECT_EQ(Server.Hits("/web/"), 1);
    EXPECT_EQ(Server.Hits("/rss.xml"), 0);
}

TEST_F(FeedProbeTest, ASilentServerEndsTheCheckAtItsTimeLimitAndACancelEndsTheTransfer)
{
    Server.Add("/slow.xml", testnet::Stall());
    Probe.SetTimeLimit(std::chrono::milliseconds(500));
    std::optional<TProbeResult> result = Check(Url("/slow.xml"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Verdict, TProbeVerdict::TimedOut);
    EXPECT_EQ(ProbeRefusalText(*result), "Server neodpověděl včas.");
    EXPECT_TRUE(testnet::TTestHttpServer::WaitFor([&] { return Server.StallsLeftByClient() == 1; }, std::chrono::seconds(10)))
        << "the transfer was ended, not left running";

    // Called off: done never runs, and the transfer ends at once.
    Probe.SetTimeLimit(TFeedProbe::DefaultTimeLimit);
    bool ended = false;
    Probe.Start(Url("/slow.xml"), [&](TProbeResult&&) { ended = true; });
    ASSERT_TRUE(dlgtest::WaitUntil([&] { return Server.Hits("/slow.xml") == 2; }, 10000));
    EXPECT_TRUE(Probe.Running());
    Probe.Cancel();
    EXPECT_FALSE(Probe.Running());
    EXPECT_TRUE(testnet::TTestHttpServer::WaitFor([&] { return Server.StallsLeftByClient() == 2; }, std::chrono::seconds(10)));
    EXPECT_TRUE(WaitForLoaderThreads(std::chrono::milliseconds(5000)));
    QTest::qWait(200);
    EXPECT_FALSE(ended);
}
