// Saving while the window runs: every change of the channels reaches data.xml a moment
// later without the close, written on a thread; a save never runs before data.xml has been
// read whole; changes made during a save are written by the next one or by the close; a
// failed save is shown in the status bar, not in a message, and tried again later.

#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/dialogs/frmNewChannel.h"
#include "ui/dialogs/qzDialogButtons.h"
#include "ui/main/uBackgroundSave.h"
#include "ui/main/uOpmlFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

class SaveWhileRunningTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }

    // The articles' pages are served locally: an opened article loads its page.
    std::vector<TChannelFixture> TwoChannels()
    {
        for (const char* path : {"/c0", "/c1", "/c2", "/s1", "/s2"})
            Server.Add(path, HtmlPage(std::string("Článek ") + path));
        return {{"Zprávy", Server.Url("/zpravy.xml"),
                 {{"Český den", Server.Url("/c1"), asNew}, {"Slovenský den", Server.Url("/c2"), asUnread}}},
                {"Sport", Server.Url("/sport.xml"),
                 {{"Fotbal", Server.Url("/s1"), asNew}, {"Hokej", Server.Url("/s2"), asUnread}}}};
    }

    QString Link(const char* path) const { return QString::fromStdString(Server.Url(path)); }

    // The window's saves go by a clock the test moves, so that no test waits for real
    // seconds; the timer itself still runs on real time.
    TfRssMain& CreateWindowOnTestClock()
    {
        TfRssMain& window = CreateWindow();
        SaveClockMs = SteadyClockMs();
        window.SaveSchedule.SetClock([this] { return SaveClockMs; });
        return window;
    }

    // Moves the clock by ms and runs the save timer's handler until no change waits and no
    // save runs; true when that came within the bound.
    bool SaveAfter(std::int64_t ms)
    {
        SaveClockMs += ms;
        return WaitUntil([&] {
            Window->SaveTimerTimer();
            return !Window->SaveSchedule.Pending() && !Window->BackgroundSaveRunning();
        });
    }

    QByteArray DataXmlBytes() const
    {
        QFile file(DataFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static std::vector<TArticleStatus> Statuses(const TXMLChannel& channel)
    {
        std::vector<TArticleStatus> statuses;
        for (int i = 0; i < channel.ArticleCount(); ++i)
            statuses.push_back(channel.Article(i)->Status());
        return statuses;
    }

    // Answers the next modal window with answer, once it is up (bounded).
    static void OnNextModal(std::function<void(QWidget*)> answer)
    {
        QTimer::singleShot(0, [answer = std::move(answer)] {
            WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
            if (QWidget* modal = QApplication::activeModalWidget())
                answer(modal);
        });
    }

    static void PressInMessageBox(QWidget* modal, QMessageBox::StandardButton button)
    {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->button(button)->click();
        else
            modal->close();
    }

    std::int64_t SaveClockMs = 0;
    QTemporaryDir Files;
};

} // namespace

TEST_F(SaveWhileRunningTest, AnOpenedArticleIsInDataXmlShortlyWhileTheWindowStaysOpen)
{
    WriteDataXml(TwoChannels());
    TfRssMain& window = CreateWindow();
    ASSERT_EQ(ChannelCount(), 2);

    window.RssTree->setCurrentIndex(ArticleIndex(1, 0)); // Fotbal, opened as a click opens it
    ASSERT_EQ(Row(1)->Channel().Article(0)->Status(), asRead);

    // The real timer on the real clock: two seconds after the change, plus the writing.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto saved = ReadDataXml();
            return saved.size() == 2 && saved[1]->Article(0)->Status() == asRead;
        },
        10000))
        << "data.xml still holds Fotbal unread";
    EXPECT_TRUE(window.isVisible());
    const auto saved = ReadDataXml();
    EXPECT_EQ(Statuses(*saved[0]), (std::vector<TArticleStatus>{asNew, asUnread}));
    EXPECT_EQ(Statuses(*saved[1]), (std::vector<TArticleStatus>{asRead, asUnread}));
    EXPECT_TRUE(Errors.empty());
}

TEST_F(SaveWhileRunningTest, EveryChangeOfTheChannelsIsSavedWithoutTheClose)
{
    struct TCase {
        const char* What;
        std::function<void(TfRssMain&)> Change;
        std::function<void(const std::vector<std::unique_ptr<TXMLChannel>>&)> Check;
    };
    const QString opml = Files.filePath("odbery.opml");
    {
        QFile file(opml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("<?xml version=\"1.0\"?><opml version=\"2.0\"><body><outline type=\"rss\" text=\"Nový\" xmlUrl=\"" +
                    Server.Url("/opml.xml") + "\"/></body></opml>")
                       .c_str());
    }
    // The downloads of new and changed addresses never end: what is saved is the command's
    // own change, not the download's.
    for (const char* path : {"/novy.xml", "/sport2.xml", "/opml.xml"})
        Server.Add(path, testnet::Stall());
    Server.Add("/zpravy.xml", testnet::Body(RssFeed("Zprávy dne", {{"Nejnovější", Server.Url("/c0")},
                                                                  {"Český den", Server.Url("/c1")}})));
    const std::vector<TCase> cases = {
        {"an address visited",
         [&](TfRssMain& w) { w.MarkReadByUrl(Link("/c2")); },
         [](const auto& saved) { EXPECT_EQ(Statuses(*saved[0]), (std::vector<TArticleStatus>{asNew, asRead})); }},
        {"a channel marked read",
         [this](TfRssMain& w) {
             w.RssTree->setCurrentIndex(RowIndex(1));
             w.AcMarkChannelRead->trigger();
         },
         [](const auto& saved) {
             EXPECT_EQ(Statuses(*saved[0]), (std::vector<TArticleStatus>{asNew, asUnread}));
             EXPECT_EQ(Statuses(*saved[1]), (std::vector<TArticleStatus>{asRead, asRead}));
         }},
        {"all marked read",
         [](TfRssMain& w) { w.AcMarkAllRead->trigger(); },
         [](const auto& saved) {
             for (const auto& channel : saved)
                 EXPECT_EQ(Statuses(*channel), (std::vector<TArticleStatus>{asRead, asRead}));
         }},
        {"a channel added",
         [&](TfRssMain& w) { w.AddChannelByUrl(QString::fromStdString(Server.Url("/novy.xml"))); },
         [&](const auto& saved) {
             ASSERT_EQ(saved.size(), 3u);
             EXPECT_EQ(saved[2]->RssLink(), Server.Url("/novy.xml"));
         }},
        {"a channel deleted",
         [this](TfRssMain& w) {
             w.RssTree->setCurrentIndex(RowIndex(0));
             OnNextModal([](QWidget* modal) { PressInMessageBox(modal, QMessageBox::Yes); });
             w.AcDeleteLink->trigger();
         },
         [](const auto& saved) {
             ASSERT_EQ(saved.size(), 1u);
             EXPECT_EQ(saved[0]->Title(), "Sport");
         }},
        {"a channel edited in its dialog",
         [&](TfRssMain& w) {
             w.RssTree->setCurrentIndex(RowIndex(1));
             OnNextModal([&w, this](QWidget*) {
                 w.fNewChannel->EdChannelName->setText(QString::fromStdString(Server.Url("/sport2.xml")));
                 w.fNewChannel->TrackBar->setValue(4);
                 w.fNewChannel->DlgButtons->Button(bkOK)->click();
             });
             w.AcEditLink->trigger();
         },
         [&](const auto& saved) {
             EXPECT_EQ(saved[1]->RssLink(), Server.Url("/sport2.xml"));
             EXPECT_EQ(saved[1]->AutoLoad(), 4);
         }},
        {"an OPML file imported",
         [&](TfRssMain& w) {
             OnNextModal([](QWidget* modal) { PressInMessageBox(modal, QMessageBox::Ok); });
             ASSERT_TRUE(w.ImportOpmlFile(opml));
         },
         [&](const auto& saved) {
             ASSERT_EQ(saved.size(), 3u);
             EXPECT_EQ(saved[2]->RssLink(), Server.Url("/opml.xml"));
         }},
        {"a refresh applied",
         [this](TfRssMain& w) {
             w.RssTree->setCurrentIndex(RowIndex(0));
             w.AcActualizeChannel->trigger();
             ASSERT_TRUE(WaitUntil([&] { return !Row(0)->Pending(); }));
         },
         [](const auto& saved) {
             EXPECT_EQ(saved[0]->Title(), "Zprávy dne");
             ASSERT_EQ(saved[0]->ArticleCount(), 3);
             EXPECT_EQ(saved[0]->Article(0)->Title(), "Nejnovější");
             EXPECT_EQ(saved[0]->Article(0)->Status(), asNew);
             EXPECT_NE(saved[0]->LastRefresh(), 0);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        WriteDataXml(TwoChannels());
        TfRssMain& window = CreateWindowOnTestClock();
        ASSERT_EQ(ChannelCount(), 2);
        c.Change(window);
        ASSERT_TRUE(SaveAfter(TSaveSchedule::QuietMs));
        const auto saved = ReadDataXml();
        ASSERT_FALSE(saved.empty());
        c.Check(saved);
        EXPECT_TRUE(Errors.empty());
        DestroyWindow(); // without the close: what was checked was saved before it
    }
}

TEST_F(SaveWhileRunningTest, ChangesDuringARunningSaveAreWrittenByTheNextSaveOrByTheClose)
{
    WriteDataXml(TwoChannels());
    TfRssMain& window = CreateWindowOnTestClock();

    window.MarkReadByUrl(Link("/c1"));
    SaveClockMs += TSaveSchedule::QuietMs;
    window.SaveTimerTimer();
    // The save's end is told by the event loop, which has not run yet.
    ASSERT_TRUE(window.BackgroundSaveRunning());
    window.MarkReadByUrl(Link("/s1"));
    ASSERT_TRUE(SaveAfter(TSaveSchedule::QuietMs));
    auto saved = ReadDataXml();
    EXPECT_EQ(Statuses(*saved[0]), (std::vector<TArticleStatus>{asRead, asUnread}));
    EXPECT_EQ(Statuses(*saved[1]), (std::vector<TArticleStatus>{asRead, asUnread})) << "the change made during the save";

    // The close waits for a running save and writes what the tree holds then.
    window.MarkReadByUrl(Link("/c2"));
    SaveClockMs += TSaveSchedule::QuietMs;
    window.SaveTimerTimer();
    ASSERT_TRUE(window.BackgroundSaveRunning());
    window.MarkReadByUrl(Link("/s2"));
    ASSERT_TRUE(CloseWindow());
    saved = ReadDataXml();
    EXPECT_EQ(Statuses(*saved[0]), (std::vector<TArticleStatus>{asRead, asRead}));
    EXPECT_EQ(Statuses(*saved[1]), (std::vector<TArticleStatus>{asRead, asRead}));
    EXPECT_TRUE(Errors.empty());
}

TEST_F(SaveWhileRunningTest, ACloseWhileTheChannelsAreBeingCopiedWritesEveryChannelAndNothingAfter)
{
    // Big enough to be copied over several passes of the event loop.
    std::vector<TChannelFixture> channels;
    for (int c = 0; c < 500; ++c) {
        TChannelFixture channel{"Kanál " + std::to_string(c), "http://127.0.0.1:9/" + std::to_string(c), {}};
        for (int a = 0; a < 51; ++a)
            channel.Articles.push_back({"Článek " + std::to_string(a) + " o počasí a světě",
                                        "http://example.cz/" + std::to_string(c) + "/" + std::to_string(a), asUnread});
        channels.push_back(std::move(channel));
    }
    WriteDataXml(channels);
    TfRssMain& window = CreateWindowOnTestClock();
    ASSERT_TRUE(WaitUntil([&] { return !window.ChannelLoadRunning(); }));
    auto* save = window.findChild<TBackgroundSave*>("BackgroundSave");
    ASSERT_NE(save, nullptr);

    window.MarkReadByUrl("http://example.cz/499/0");
    SaveClockMs += TSaveSchedule::QuietMs;
    window.SaveTimerTimer();
    ASSERT_TRUE(save->Copying()) << "the copy took one pass: nothing to show";
    ASSERT_TRUE(CloseWindow());
    // What the copy would have gone on with after the close is an empty tree.
    ASSERT_TRUE(WaitUntil([&] { return !window.BackgroundSaveRunning(); }));
    QTest::qWait(100);
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 500u);
    EXPECT_EQ(saved[499]->Article(0)->Status(), asRead);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(SaveWhileRunningTest, NoSaveRunsBeforeTheWholeDataXmlHasBeenRead)
{
    std::vector<TChannelFixture> channels;
    for (int i = 0; i < 3000; ++i)
        channels.push_back({"Kanál " + std::to_string(i), "http://127.0.0.1:9/" + std::to_string(i),
                            {{"a" + std::to_string(i), "http://example.cz/" + std::to_string(i), asNew},
                             {"b" + std::to_string(i), "http://example.cz/b" + std::to_string(i), asUnread}}});
    WriteDataXml(channels);
    ASSERT_GT(QFileInfo(DataFile()).size(), TfRssMain::WholeLoadBytes);
    const QByteArray before = DataXmlBytes();

    TfRssMain& window = CreateWindowOnTestClock();
    // The rest of the file is taken from the event loop, which has not run yet.
    ASSERT_TRUE(window.ChannelLoadRunning());
    ASSERT_GT(ChannelCount(), 0);
    window.MarkReadByUrl("http://example.cz/0");
    SaveClockMs += TSaveSchedule::QuietMs;
    window.SaveTimerTimer();
    EXPECT_FALSE(window.BackgroundSaveRunning()) << "a save would write only the channels read so far";
    EXPECT_TRUE(window.ChannelLoadRunning());
    EXPECT_EQ(DataXmlBytes(), before);

    // Once the load has ended, the change is saved with every channel.
    ASSERT_TRUE(WaitUntil([&] { return !window.ChannelLoadRunning(); }));
    ASSERT_TRUE(SaveAfter(0));
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 3000u);
    EXPECT_EQ(saved[0]->Article(0)->Status(), asRead);
    EXPECT_EQ(saved[2999]->Title(), "Kanál 2999");
}

TEST_F(SaveWhileRunningTest, AFailedSaveIsShownInTheStatusBarAndTriedAgainLater)
{
    WriteDataXml(TwoChannels());
    TfRssMain& window = CreateWindowOnTestClock();

    // The program folder is gone: nothing can be written into it.
    ASSERT_TRUE(QDir(Home.path()).removeRecursively());
    window.MarkReadByUrl(Link("/c1"));
    SaveClockMs += TSaveSchedule::QuietMs;
    window.SaveTimerTimer();
    ASSERT_TRUE(window.BackgroundSaveRunning());
    ASSERT_TRUE(WaitUntil([&] { return !window.BackgroundSaveRunning(); }));
    EXPECT_TRUE(window.StatusText->text().startsWith("Data nelze uložit: ")) << window.StatusText->text().toStdString();
    EXPECT_TRUE(Errors.empty()) << "no message box for a background save";
    EXPECT_EQ(window.SaveSchedule.DueAt(), SaveClockMs + TSaveSchedule::RetryMs) << "not tried again at once";

    ASSERT_TRUE(QDir().mkpath(Home.path()));
    ASSERT_TRUE(SaveAfter(TSaveSchedule::RetryMs));
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]->Article(0)->Status(), asRead);
    EXPECT_TRUE(window.StatusText->text().isEmpty()) << "the failure is not shown after a save that worked";
    EXPECT_TRUE(Errors.empty());
}

TEST_F(SaveWhileRunningTest, ASaveWhileTheWindowRunsKeepsTheFolders)
{
    {
        TDesktop desktop(DataFile().toStdString());
        std::vector<std::unique_ptr<TXMLChannel>> channels;
        for (const TChannelFixture& fixture : TwoChannels())
            channels.push_back(MakeChannel(fixture));
        channels[1]->SetFolderPath({"Sport", "Zimní"});
        desktop.SaveDocument({channels[0].get(), channels[1].get()}, {{{"Sport"}, false}, {{"Prázdná"}}});
    }
    TfRssMain& window = CreateWindowOnTestClock();
    ASSERT_TRUE(WaitUntil([&] { return !window.ChannelLoadRunning(); }));
    ASSERT_EQ(ChannelCount(), 2);
    // Fotbal visited (its channel comes first in the file: the folder does). Its row stays
    // where it is, inside the closed folder.
    window.MarkReadByUrl(Link("/s1"));
    ASSERT_TRUE(SaveAfter(TSaveSchedule::QuietMs));

    TDesktop desktop(DataFile().toStdString());
    std::vector<std::unique_ptr<TXMLChannel>> saved;
    desktop.SetOnChannelLoaded([&](std::int32_t, std::unique_ptr<TXMLChannel> c) { saved.push_back(std::move(c)); });
    desktop.LoadDocument();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]->FolderPath(), (std::vector<std::string>{"Sport", "Zimní"}));
    EXPECT_EQ(saved[0]->Article(0)->Status(), asRead) << "the change was written";
    EXPECT_EQ(saved[1]->FolderPath(), std::vector<std::string>{});
    std::string folders;
    for (const TFolderRecord& folder : desktop.Folders())
        folders += (folder.Expanded ? "" : "-") + folder.Path.back() + " ";
    EXPECT_EQ(folders, "-Sport Zimní Prázdná ");
}

TEST_F(SaveWhileRunningTest, ARefreshThatBringsNoArticlesDoesNotRewriteDataXmlButItsTimeIsKept)
{
    WriteDataXml(TwoChannels()); // nothing is served at the channels' addresses
    TfRssMain& window = CreateWindowOnTestClock();
    ASSERT_FALSE(window.SaveSchedule.Pending());
    const QByteArray before = DataXmlBytes();

    window.RssTree->setCurrentIndex(RowIndex(0));
    window.AcActualizeChannel->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !Row(0)->Pending(); }));
    ASSERT_FALSE(Row(0)->FailureText().empty());
    ASSERT_NE(Row(0)->Channel().LastRefresh(), 0);

    // Past the quiet moment and the bound of an ordinary change, nothing is written...
    SaveClockMs += TSaveSchedule::MostMs;
    window.SaveTimerTimer();
    EXPECT_FALSE(window.BackgroundSaveRunning());
    EXPECT_EQ(DataXmlBytes(), before);
    // ...the time of the refresh goes with the routine bound, as with any later save.
    ASSERT_TRUE(SaveAfter(TSaveSchedule::RoutineMs));
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]->LastRefresh(), Row(0)->Channel().LastRefresh());
    EXPECT_TRUE(Errors.empty());
}
