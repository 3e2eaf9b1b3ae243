// The pages open at the close come back at the next start: which addresses come back and
// where they reopen, and the real window closed and started again over its settings store.

#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/browser/uOfflinePage.h"
#include "ui/main/uOwnPageContent.h"
#include "ui/main/uReopenPages.h"

#include <QFile>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>

namespace {

using browser::TIEBrowser;

constexpr int kWaitMs = 30000;

// Channel 3 is known by its feed; every other id is of a channel that is gone.
std::string feedOf(std::int32_t id)
{
    return id == 3 ? "http://example.cz/rss.xml" : std::string();
}

TEST(PagesToReopen, OnlyWebAndOwnPagesComeBack)
{
    struct TCase {
        const char* Shown;
        const char* Kept; // nullptr: the page does not come back
        const char* Feed = "";
    };
    const TCase cases[] = {
        {"http://example.cz/a?b=1#c", "http://example.cz/a?b=1#c"},
        {"HTTPS://Example.cz/ž", "https://example.cz/%C5%BE"},
        {"https://jan:heslo@example.cz/tajne", "https://example.cz/tajne"},
        {"zorvane://start/", "zorvane://start/"},
        {"zorvane://help/", "zorvane://help/"},
        {"zorvane://channel/3", "zorvane://channel/3", "http://example.cz/rss.xml"},
        {"zorvane://channel/4", nullptr},
        {"zorvane://style/zorvane.css", nullptr},
        {"file:///home/jan/zorvane.htm", nullptr},
        {"data:text/html,<p>x</p>", nullptr},
        {"about:blank", nullptr},
        {"mailto:jan@example.cz", nullptr},
        {"ssh://example.cz/", nullptr},
        {"http:///bez-hostitele", nullptr},
        {"", nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        const std::optional<TOpenPage> kept = PageToKeep({QUrl(QString::fromUtf8(c.Shown)), "Titulek"}, feedOf);
        ASSERT_EQ(kept.has_value(), c.Kept != nullptr);
        if (!kept)
            continue;
        EXPECT_EQ(kept->Address, c.Kept);
        EXPECT_EQ(kept->Feed, c.Feed);
        EXPECT_EQ(kept->Title, "Titulek");
    }

    // The offline page comes back as the web address it refused, without its own title.
    const QUrl offline = browser::OfflinePageAddress(QUrl("http://example.cz/odmitnuto?x=1&y=2"));
    const std::optional<TOpenPage> refused = PageToKeep({offline, "Pracuji offline"}, feedOf);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->Address, "http://example.cz/odmitnuto?x=1&y=2");
    EXPECT_EQ(refused->Title, "");
    EXPECT_FALSE(PageToKeep({browser::OfflinePageAddress(QUrl("file:///etc/passwd")), ""}, feedOf).has_value());
}

TEST(PagesToReopen, ChannelPagesFollowTheirFeedAndTheActivePageStaysAmongThem)
{
    const TOpenPages kept{{{"http://example.cz/a", "A", ""},
                           {"zorvane://channel/3", "Odešlý", "http://example.cz/gone.xml"},
                           {"zorvane://channel/7", "Kanál", "http://example.cz/rss.xml"},
                           {"javascript:alert(1)", "", ""},
                           {"zorvane://channel/9", "", ""}},
                          1};
    const TChannelOfFeed channelOf = [](const std::string& feed) -> std::optional<std::int32_t> {
        if (feed == "http://example.cz/rss.xml")
            return 2;
        return std::nullopt;
    };
    const TPagesToReopen reopen = PagesToReopen(kept, channelOf);
    EXPECT_EQ(reopen.Pages, (QList<TPageToReopen>{{QUrl("http://example.cz/a"), "A"},
                                                  {ChannelPageAddress(2), "Kanál"}}));
    EXPECT_EQ(reopen.Active, 0) << "the active channel is gone: the page before it";
    EXPECT_FALSE(OnlyTheStartPage(reopen));

    EXPECT_TRUE(OnlyTheStartPage(PagesToReopen({{{"zorvane://start/", "Zorvane", ""}}, 0}, channelOf)));
    EXPECT_TRUE(OnlyTheStartPage(PagesToReopen({{{"file:///tmp/x.html", "", ""}}, 0}, channelOf)));
}

class ReopenPagesTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        WriteSettings([](TData& data) {
            data.SetStoredValue("AutoActualize", false);
            data.SetStoredValue("CatchWin", true);
        });
        Server.Add("/a", HtmlPage("Stránka A"));
        Server.Add("/b", HtmlPage("Stránka B"));
        Server.Add("/c", HtmlPage("Stránka C"));
    }

    TfRssMain& OpenWindow()
    {
        TfRssMain& window = CreateWindow();
        window.FirstRunPending = false;
        return window;
    }

    static bool Load(TIEBrowser* page, const QString& url)
    {
        QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
        return page->Navigate2(url) && done.wait(kWaitMs);
    }

    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < Window->TabSet->count(); ++i)
            captions << Window->PageCaption(i);
        return captions;
    }
};

} // namespace

TEST_F(ReopenPagesTest, ThreePagesComeBackInOrderTheActiveOneLoadedTheOthersWhenShown)
{
    WriteDataXml({{"První", "http://example.cz/one.xml", {}}, {"Druhý", "http://example.cz/two.xml", {}}});
    TfRssMain& window = OpenWindow();
    ASSERT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "Zorvane"; }, kWaitMs));
    ASSERT_TRUE(Load(window.Pages.at(0), Url("/a")));
    ASSERT_TRUE(Load(window.NewBrowserPage(), ChannelPageAddress(Row(1)->Id()).toString()));
    ASSERT_TRUE(Load(window.NewBrowserPage(), Url("/c")));
    window.TabSet->setCurrentIndex(1);
    ASSERT_TRUE(WaitUntil([&] { return Captions() == QStringList{"Stránka A", "Druhý", "Stránka C"}; }, kWaitMs))
        << Captions().join(" | ").toStdString();
    // "Ukončit" of the notification area's menu ends the program through the close.
    window.QuitFromTray();
    ASSERT_FALSE(window.isVisible());
    DestroyWindow();

    // The next start reads data.xml without the first channel: the second has id 1 now.
    WriteDataXml({{"Druhý", "http://example.cz/two.xml", {}}});
    const int hitsA = Server.Hits("/a");
    const int hitsC = Server.Hits("/c");
    TfRssMain& again = OpenWindow();
    ASSERT_EQ(again.Pages.size(), 3);
    EXPECT_EQ(again.TabSet->currentIndex(), 1);
    EXPECT_FALSE(again.TabSet->tabBar()->isHidden());
    ASSERT_TRUE(WaitUntil([&] { return again.Pages.at(1)->LocationURL() == ChannelPageAddress(1).toString(); }, kWaitMs))
        << again.Pages.at(1)->LocationURL().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return again.PageCaption(1) == "Druhý"; }, kWaitMs));
    EXPECT_EQ(again.EdAdresa->currentText(), ChannelPageAddress(1).toString());
    // The others wait, captioned with their titles, until they are shown.
    EXPECT_EQ(Captions(), (QStringList{"Stránka A", "Druhý", "Stránka C"}));
    EXPECT_EQ(again.Pages.at(0)->LocationURL(), "");
    EXPECT_EQ(Server.Hits("/a"), hitsA);
    EXPECT_EQ(Server.Hits("/c"), hitsC);

    again.TabSet->setCurrentIndex(2);
    ASSERT_TRUE(WaitUntil([&] { return again.Pages.at(2)->LocationURL() == Url("/c"); }, kWaitMs));
    EXPECT_EQ(Server.Hits("/c"), hitsC + 1);
    EXPECT_EQ(again.EdAdresa->currentText(), Url("/c"));
    EXPECT_EQ(Server.Hits("/a"), hitsA);

    // A page that never loaded is kept again as it came, in its place.
    const TOpenPages keptNow = again.PagesToKeepNow();
    ASSERT_EQ(keptNow.Pages.size(), 3u);
    EXPECT_EQ(keptNow.Pages[0], (TOpenPage{Url("/a").toStdString(), "Stránka A", ""}));
    EXPECT_EQ(keptNow.Pages[1].Feed, "http://example.cz/two.xml");
    EXPECT_EQ(keptNow.Active, 2);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(ReopenPagesTest, AnOfflinePageComesBackOnlineAndAddressesOfOtherKindsStayAway)
{
    QFile local(Home.path() + "/mistni.html");
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("<html><head><title>Místní</title></head><body>soubor</body></html>");
    local.close();

    TfRssMain& window = OpenWindow();
    ASSERT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "Zorvane"; }, kWaitMs));
    TIEBrowser* offline = window.NewBrowserPage();
    offline->SetOffline(true);
    ASSERT_TRUE(Load(offline, Url("/b")));
    ASSERT_TRUE(WaitUntil([&] { return offline->ShowsOwnPage(); }, kWaitMs));
    EXPECT_EQ(Server.Hits("/b"), 0);
    ASSERT_TRUE(Load(window.NewBrowserPage(), QUrl::fromLocalFile(local.fileName()).toString()));
    ASSERT_TRUE(Load(window.NewBrowserPage(), "data:text/html,<title>Data</title>"));
    ASSERT_TRUE(CloseWindow());
    DestroyWindow();

    TfRssMain& again = OpenWindow();
    ASSERT_EQ(again.Pages.size(), 2) << "the start page and the refused address";
    EXPECT_EQ(again.TabSet->currentIndex(), 1) << "the active page did not come back: the kept one before it";
    ASSERT_TRUE(WaitUntil([&] { return again.Pages.at(1)->LocationURL() == Url("/b"); }, kWaitMs));
    EXPECT_FALSE(again.Pages.at(1)->ShowsOwnPage());
    EXPECT_TRUE(WaitUntil([&] { return again.PageCaption(1) == "Stránka B"; }, kWaitMs));
    EXPECT_EQ(Server.Hits("/b"), 1);
    EXPECT_EQ(again.PageCaption(0), "Zorvane") << "waiting, with its kept title";
}

TEST_F(ReopenPagesTest, WithTheSettingOffTheStartIsTheStartPageAndNothingIsKept)
{
    TfRssMain& window = OpenWindow();
    ASSERT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "Zorvane"; }, kWaitMs));
    ASSERT_TRUE(Load(window.NewBrowserPage(), Url("/a")));
    ASSERT_TRUE(CloseWindow());
    ASSERT_EQ(StoredValue(OpenPagesSection, "Count"), "2");
    DestroyWindow();

    WriteSettings([](TData& data) { data.SetStoredValue("RestorePages", false); });
    TfRssMain& again = OpenWindow();
    ASSERT_EQ(again.Pages.size(), 1);
    EXPECT_TRUE(WaitUntil([&] { return again.PageCaption(0) == "Zorvane"; }, kWaitMs));
    EXPECT_EQ(again.CurrentPage()->LocationURL(), again.HomeUrl);
    EXPECT_EQ(Server.Hits("/a"), 1);
    ASSERT_TRUE(Load(again.NewBrowserPage(), Url("/c")));
    ASSERT_TRUE(CloseWindow());
    EXPECT_FALSE(StoredValue(OpenPagesSection, "Count").has_value()) << "no addresses kept with the setting off";
}
