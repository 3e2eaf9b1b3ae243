// Start-up and shutdown of the main window: what is loaded, taken over and saved, and the
// failure paths of data.xml.

#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/main/uCloseRequests.h"
#include "zorvane_version.h"
#include "ui/main/uTreeSplitter.h"

#include <QDir>
#include <QFileInfo>
#include <QSplitterHandle>
#include <QTest>
#include <QToolButton>

#include <csignal>

namespace {

class StartupTest : public TMainWindowTest {
protected:
    std::vector<TChannelFixture> TwoChannels()
    {
        return {{"První", Server.Url("/one.xml"), {{"p1", "http://example.cz/p1", asNew}, {"p2", "http://example.cz/p2", asUnread}}},
                {"Druhý", Server.Url("/two.xml"), {{"d1", "http://example.cz/d1", asRead}}}};
    }

    void NoAutoActualize()
    {
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }
};

} // namespace

TEST_F(StartupTest, CloseWritesDataXmlAndSettingsAndARestartShowsTheSameTree)
{
    NoAutoActualize();
    WriteDataXml(TwoChannels());
    TfRssMain& window = CreateWindow();
    ASSERT_EQ(ChannelCount(), 2);
    EXPECT_EQ(TitleOf(0), "První");
    EXPECT_EQ(Row(0)->Id(), 1);
    EXPECT_EQ(Row(1)->Id(), 2);
    EXPECT_TRUE(Row(0)->Pending() && Row(1)->Pending()) << "rows stay pending without AutoActualize";
    EXPECT_EQ(window.Loaders().Count(), 0) << "nothing is requested without AutoActualize";
    EXPECT_FALSE(window.FirstRunPending);
    EXPECT_TRUE(QDir(Home.path() + "/Loaded").exists());

    window.MarkReadByUrl("http://example.cz/p2");
    Data->SetStoredValue("FontSize", 2);
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(ChannelCount(), 0) << "the tree is cleared after saving";

    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]->Title(), "První");
    EXPECT_EQ(saved[0]->Article(1)->Status(), asRead);
    EXPECT_EQ(saved[1]->Title(), "Druhý");
    EXPECT_EQ(saved[1]->RssLink(), Server.Url("/two.xml"));
    EXPECT_EQ(StoredValue("DataModul", "FontSize"), ScrambleValue("2"));
    EXPECT_EQ(StoredValue("DataModul", "AutoActualize"), ScrambleValue("False"));
    EXPECT_EQ(StoredValue("MainWin", "TreePanel_Width"), "214");
    EXPECT_TRUE(StoredValue("MainWin", "NormPos").has_value());
    EXPECT_FALSE(StoredValue("DataModul.Links_Strings", "Count").has_value());

    DestroyWindow();
    TfRssMain& again = CreateWindow();
    EXPECT_EQ(again.FontSize, 2);
    ASSERT_EQ(ChannelCount(), 2);
    EXPECT_EQ(TitleOf(0), "První");
    EXPECT_EQ(TitleOf(1), "Druhý");
    ASSERT_EQ(ArticleRowCount(0), 2);
    EXPECT_EQ(ArticleStatus(0, 0), asNew);
    EXPECT_EQ(ArticleStatus(0, 1), asRead);
    EXPECT_TRUE(IsExpanded(*Row(0))) << "a stored new article opens its row";
    EXPECT_FALSE(IsExpanded(*Row(1)));
    EXPECT_TRUE(Errors.empty());
}

// More channels than any screen shows: the window is built with the first of them and
// the rest are added while it is already up.
std::vector<TChannelFixture> ManyChannels(int count)
{
    std::vector<TChannelFixture> channels;
    for (int i = 0; i < count; ++i)
        channels.push_back({"Kanál " + std::to_string(i), "http://127.0.0.1:9/" + std::to_string(i),
                            {{"a" + std::to_string(i), "http://example.cz/" + std::to_string(i), i % 50 == 0 ? asNew : asRead},
                             {"b" + std::to_string(i), "http://example.cz/b" + std::to_string(i), asUnread}}});
    return channels;
}

TEST_F(StartupTest, ABigStoreShowsEveryChannelInOrderOnceTheLoadHasEnded)
{
    NoAutoActualize();
    WriteDataXml(ManyChannels(1500));
    ASSERT_GT(QFileInfo(DataFile()).size(), TfRssMain::WholeLoadBytes);
    TfRssMain& window = CreateWindow();
    EXPECT_GT(ChannelCount(), 0) << "the window comes up with rows";
    ASSERT_TRUE(WaitUntil([&] { return !window.ChannelLoadRunning(); }));
    ASSERT_EQ(ChannelCount(), 1500);
    for (int i = 0; i < 1500; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Row(i)->Id(), i + 1);
        EXPECT_EQ(TitleOf(i), "Kanál " + std::to_string(i));
        ASSERT_EQ(ArticleRowCount(i), 2);
        EXPECT_EQ(ArticleTitle(i, 1), "b" + std::to_string(i));
        EXPECT_EQ(IsExpanded(*Row(i)), i % 50 == 0) << "only a channel with a new article opens";
    }
    EXPECT_EQ(window.windowTitle(), "(1530) Zorvane") << "the counts cover every channel";
    EXPECT_TRUE(Errors.empty());
}

TEST_F(StartupTest, ACloseWhileDataXmlIsStillBeingReadSavesEveryChannel)
{
    NoAutoActualize();
    WriteDataXml(ManyChannels(3000));
    ASSERT_GT(QFileInfo(DataFile()).size(), TfRssMain::WholeLoadBytes);
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(window.ChannelLoadRunning()) << "the store is big enough to be read after the window is up";
    ASSERT_TRUE(CloseWindow());
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 3000u);
    EXPECT_EQ(saved[2999]->Title(), "Kanál 2999");
    EXPECT_TRUE(Errors.empty());
}

TEST_F(StartupTest, AStoreThatBreaksAfterTheFirstScreenfulEndsEmptyAndKeptAside)
{
    NoAutoActualize();
    WriteDataXml(ManyChannels(1500));
    ASSERT_GT(QFileInfo(DataFile()).size(), TfRssMain::WholeLoadBytes);
    {
        QFile file(DataFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() - 30)); // cut inside the last channel
    }
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(WaitUntil([&] { return !window.ChannelLoadRunning(); }));
    EXPECT_EQ(ChannelCount(), 0) << "none of an unreadable file's channels is used";
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Errors[0].contains("odložen"));
    EXPECT_FALSE(Desktop->KeptAsideFileName().empty());
    ASSERT_TRUE(CloseWindow());
    EXPECT_TRUE(ReadDataXml().empty());
}

TEST_F(StartupTest, UnreadableDataXmlIsShownKeptAsideAndTheTreeStartsEmpty)
{
    WriteSettings([&](TData& data) { data.Links = {Server.Url("/carried.xml")}; });
    {
        QFile file(DataFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<zorvane><desktop><channel>");
    }
    TfRssMain& window = CreateWindow();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Errors[0].contains("data.xml"));
    EXPECT_TRUE(Errors[0].contains("odložen"));
    EXPECT_EQ(ChannelCount(), 0);
    EXPECT_FALSE(window.Loading);
    EXPECT_EQ(window.Loaders().Count(), 0) << "no carried-over address and no refresh after the failure";
    EXPECT_EQ(Data->Links.size(), 1u);
    const QString aside = QString::fromStdString(Desktop->KeptAsideFileName());
    ASSERT_FALSE(aside.isEmpty());

    ASSERT_TRUE(CloseWindow()) << "the failed load does not keep the window from closing";
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "<zorvane><desktop><channel>");
    EXPECT_TRUE(ReadDataXml().empty());
}

TEST_F(StartupTest, DataXmlThatCannotBeWrittenKeepsTheWindowOpenUntilItCan)
{
    NoAutoActualize();
    WriteDataXml(TwoChannels());
    TfRssMain& window = CreateWindow();
    // A folder where the temporary file must go makes every write fail, even for root.
    const QString blocker = DataFile() + ".tmp";
    ASSERT_TRUE(QDir().mkpath(blocker + "/inside"));

    EXPECT_FALSE(CloseWindow());
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ChannelCount(), 2);

    ASSERT_TRUE(QDir(blocker).removeRecursively());
    EXPECT_TRUE(CloseWindow());
    EXPECT_EQ(ReadDataXml().size(), 2u);
}

TEST_F(StartupTest, CarriedOverLinksBecomeChannelsAndOnlyTheyAreDownloaded)
{
    Server.Add("/a.xml", testnet::Body(RssFeed("Kanál A", {{"a1", "http://example.cz/a1"}})));
    Server.Add("/b.xml", testnet::Body(RssFeed("Kanál B", {{"b1", "http://example.cz/b1"}})));
    WriteDataXml(TwoChannels());
    WriteSettings([&](TData& data) { data.Links = {Server.Url("/a.xml"), Server.Url("/b.xml")}; });

    TfRssMain& window = CreateWindow();
    ASSERT_EQ(ChannelCount(), 4);
    EXPECT_EQ(TitleOf(2), Server.Url("/a.xml"));
    EXPECT_EQ(Row(3)->Channel().Description(), "Neznámý");
    EXPECT_TRUE(Row(2)->Pending()) << "a new channel's lamp is dark until its download";
    EXPECT_TRUE(Row(0)->Pending());
    EXPECT_TRUE(Data->Links.empty());
    EXPECT_FALSE(window.FirstRunPending);

    ASSERT_TRUE(WaitUntil([&] {
        window.UpdateTimerTimer();
        return TitleOf(2) == "Kanál A" && TitleOf(3) == "Kanál B";
    }));
    EXPECT_FALSE(Row(2)->Pending() || Row(3)->Pending());
    EXPECT_EQ(Server.Hits("/one.xml") + Server.Hits("/two.xml"), 0) << "AutoActualize is skipped for this start";

    ASSERT_TRUE(CloseWindow());
    EXPECT_FALSE(StoredValue("DataModul.Links_Strings", "Count").has_value());
    EXPECT_EQ(ReadDataXml().size(), 4u);
}

TEST_F(StartupTest, TreePanelWidthStoredAtCloseIsTheOneTheSplitterRemembers)
{
    NoAutoActualize();
    struct Case {
        const char* Name;
        std::function<void(TTreeSplitter&)> During;
        std::string Stored;
    };
    auto drag = [](TTreeSplitter& splitter, int to) {
        QSplitterHandle* handle = splitter.handle(1);
        const QPoint grip(handle->width() / 2, 10);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint((to - splitter.PanelWidth()) / 2, 0));
        QTest::mouseMove(handle, grip + QPoint(to - splitter.PanelWidth(), 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(to - splitter.PanelWidth(), 0));
    };
    const std::vector<Case> cases = {
        {"restored 300 and left alone", [](TTreeSplitter& s) { EXPECT_EQ(s.PanelWidth(), 300); }, "300"},
        {"dragged to 250", [&](TTreeSplitter& s) { drag(s, 250); EXPECT_EQ(s.PanelWidth(), 250); }, "250"},
        {"dragged to 260 then collapsed by the button",
         [&](TTreeSplitter& s) {
             drag(s, 260);
             QTest::mouseClick(s.CollapseButton(), Qt::LeftButton);
             EXPECT_TRUE(s.IsCollapsed());
         },
         "260"},
        {"collapsed and reopened by the button",
         [](TTreeSplitter& s) {
             QTest::mouseClick(s.CollapseButton(), Qt::LeftButton);
             QTest::mouseClick(s.CollapseButton(), Qt::LeftButton);
             EXPECT_EQ(s.PanelWidth(), 300);
         },
         "300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
            store.WriteString("MainWin", "TreePanel_Width", "300");
            store.WriteString("MainWin", "NormPos", "10,10,760,610");
            store.WriteString("MainWin", "ShowCmd", "1");
            store.Flush();
        }
        TfRssMain& window = CreateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.width(), 750);
        c.During(*window.Splitter);
        ASSERT_TRUE(CloseWindow());
        EXPECT_EQ(StoredValue("MainWin", "TreePanel_Width"), c.Stored);
        EXPECT_EQ(StoredValue("MainWin", "ShowCmd"), "1");
        DestroyWindow();
    }
}

TEST_F(StartupTest, TerminationSignalsCloseTheWindowAndSaveAsTheCloseBoxDoes)
{
    NoAutoActualize();
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        WriteDataXml(TwoChannels());
        TfRssMain& window = CreateWindow();
        bool completed = false;
        QObject::connect(&window, &TfRssMain::CloseCompleted, [&] { completed = true; });
        window.MarkReadByUrl("http://example.cz/p1");
        {
            TCloseRequests requests(&window);
            std::raise(signal);
            ASSERT_TRUE(WaitUntil([&] { return completed; }, 5000));
            EXPECT_EQ(requests.RequestCount(), 1);
        }
        EXPECT_FALSE(window.isVisible());
        const auto saved = ReadDataXml();
        ASSERT_EQ(saved.size(), 2u);
        EXPECT_EQ(saved[0]->Article(0)->Status(), asRead);
        EXPECT_TRUE(StoredValue("MainWin", "TreePanel_Width").has_value());
        DestroyWindow();
    }
}

TEST_F(StartupTest, EmptyStartLeavesTheFirstRunOfferPending)
{
    TfRssMain& window = CreateWindow(false);
    EXPECT_TRUE(window.FirstRunPending);
    EXPECT_FALSE(window.Timer1->isActive());
    window.ShowWithPlacement();
    EXPECT_TRUE(window.Timer1->isActive()) << "showing the window starts the first-run timer";
    EXPECT_TRUE(window.UpdateTimer->isActive());
    EXPECT_FALSE(window.AcBack->isEnabled());
    EXPECT_FALSE(window.AcForward->isEnabled());
    EXPECT_EQ(window.HomeUrl, "zorvane://start/") << "our own start page, no web address";
}
