// The OPML commands through the real window: its menus, the file dialog answered by the
// test, the rows an import adds, the message after it, and the file an export writes.

#include "store/uOpml.h"
#include "tests/ui/dialogs/DialogTestKit.h"
#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/main/uDownloadQueue.h"
#include "ui/main/uOpmlFiles.h"

#include <QDir>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kOpml = QStringLiteral(ZORVANE_TEST_DATA_DIR "/opml/");

// One answer the test gave in place of the file dialog.
struct TDialogAsked {
    TOpmlFileAction Action;
    QString StartPath;
};

class OpmlCommandsTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
        FPrevious = SetOpmlFileDialog([this](QWidget*, TOpmlFileAction action, const QString& startPath) {
            Asked.push_back({action, startPath});
            return Answer;
        });
    }

    void TearDown() override
    {
        SetOpmlFileDialog(FPrevious);
        TMainWindowTest::TearDown();
    }

    // Runs the command; the message box it ends with (if any) is recorded and closed.
    dlgtest::TSeenBox Run(QAction* command, bool expectMessage = true)
    {
        dlgtest::TSeenBox seen;
        if (expectMessage)
            dlgtest::ExpectMessageBox(seen);
        dlgtest::RunModal([command] {
            command->trigger();
            return 0;
        });
        return seen;
    }

    static void WriteFile(const QString& path, const std::string& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    std::string Outline(const std::string& text, const std::string& path) const
    {
        return "<outline type=\"rss\" text=\"" + text + "\" xmlUrl=\"" + Server.Url(path) + "\"/>";
    }

    QString Answer;
    std::vector<TDialogAsked> Asked;
    QTemporaryDir Files;

private:
    TOpmlFileDialog FPrevious;
};

} // namespace

TEST_F(OpmlCommandsTest, BothMenusOfferTheCommands)
{
    TfRssMain& window = CreateWindow();
    EXPECT_TRUE(window.TreeMenu->actions().contains(window.AcImportOpml));
    EXPECT_TRUE(window.TreeMenu->actions().contains(window.AcExportOpml));
    auto* importButton = qobject_cast<QToolButton*>(window.ToolBar1->widgetForAction(window.AcImport));
    ASSERT_NE(importButton, nullptr);
    ASSERT_NE(importButton->menu(), nullptr);
    EXPECT_EQ(importButton->menu()->actions(), QList<QAction*>({window.AcImportOpml, window.AcExportOpml}));
    EXPECT_EQ(window.AcImportOpml->text(), "Importovat OPML…");
    EXPECT_EQ(window.AcExportOpml->text(), "Exportovat OPML…");
    EXPECT_EQ(window.AcImportOpml->statusTip(), "Přidat kanály ze souboru OPML");
    EXPECT_EQ(window.AcExportOpml->statusTip(), "Uložit seznam kanálů do souboru OPML");
}

TEST_F(OpmlCommandsTest, ImportAddsDarkRowsThatTheirDownloadsFillAndSaysWhatWasSkipped)
{
    Server.Add("/subscribed.xml", testnet::Body(RssFeed("Odebíraný", {})));
    Server.Add("/new.xml", testnet::Body(RssFeed("Nový z webu", {{"n1", "http://example.cz/n1"}})));
    Server.Add("/other.xml", testnet::Body(RssFeed("Jiný z webu", {})));
    WriteDataXml({{"Odebíraný", Server.Url("/subscribed.xml"), {}}});
    Answer = Files.filePath("odbery.opml");
    WriteFile(Answer, "<?xml version=\"1.0\"?><opml version=\"1.0\"><body><outline text=\"Složka\">" +
                          Outline("Odebíraný", "/subscribed.xml") + Outline("Nový", "/new.xml") + "</outline>" +
                          Outline("Nový znovu", "/new.xml") +
                          "<outline text=\"Skript\" xmlUrl=\"javascript:alert(1)\"/>"
                          "<outline text=\"Stránka\" htmlUrl=\"http://example.cz/\"/>" +
                          Outline("Jiný", "/other.xml") + "</body></opml>");
    TfRssMain& window = CreateWindow();
    // Downloads are applied only by the ticks below: the rows stay dark until then, even
    // when the downloads end while the import's message is still open.
    window.UpdateTimer->stop();

    const dlgtest::TSeenBox seen = Run(window.AcImportOpml);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Action, TOpmlFileAction::Import);
    EXPECT_TRUE(seen.Seen);
    EXPECT_EQ(seen.Text, "Přidány 2 kanály, přeskočeno 3 (už odebírané: 1, opakované v souboru: 1, "
                         "adresa jiná než http nebo https: 1).");
    EXPECT_TRUE(Errors.empty());

    // In tree order the folder's channel comes first, then those at the top.
    ASSERT_EQ(ChannelCount(), 3);
    EXPECT_EQ(TitleOf(0), "Nový");
    EXPECT_EQ(Row(0)->Channel().Description(), "Neznámý");
    EXPECT_EQ(Row(0)->Folder()->Name(), "Složka");
    EXPECT_EQ(TitleOf(1), "Odebíraný");
    EXPECT_EQ(TitleOf(2), "Jiný");
    for (int i : {0, 2}) {
        EXPECT_TRUE(Row(i)->Pending()) << "a dark lamp until the download";
        EXPECT_EQ(Row(i)->Channel().AutoLoad(), 0);
    }
    EXPECT_EQ(window.Loaders().Count(), 2) << "only the new channels are downloaded";

    ASSERT_TRUE(WaitUntil([&] {
        window.UpdateTimerTimer();
        return !Row(0)->Pending() && !Row(2)->Pending();
    }));
    EXPECT_EQ(TitleOf(0), "Nový z webu");
    EXPECT_EQ(ArticleRowCount(0), 1);
    EXPECT_EQ(TitleOf(2), "Jiný z webu");
    EXPECT_EQ(Server.Hits("/subscribed.xml"), 0);

    // The file's folder is kept: data.xml holds the folders first.
    ASSERT_TRUE(CloseWindow());
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0]->RssLink(), Server.Url("/new.xml"));
    EXPECT_EQ(saved[0]->FolderPath(), std::vector<std::string>{"Složka"});
    EXPECT_EQ(saved[1]->RssLink(), Server.Url("/subscribed.xml"));
}

TEST_F(OpmlCommandsTest, EightFeedsInFoldersOneSubscribedKeepTheirFoldersThroughRestarts)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> feeds = {
        {"/l1.xml", {"Tech", "Linux"}}, {"/l2.xml", {"Tech", "Linux"}}, {"/l3.xml", {"Tech", "Linux"}},
        {"/l4.xml", {"Tech", "Linux"}}, {"/t1.xml", {"Tech"}},          {"/n1.xml", {"News"}},
        {"/n2.xml", {"News"}},          {"/n3.xml", {"News"}}};
    for (const auto& [path, folder] : feeds)
        Server.Add(path, testnet::Body(RssFeed("Kanál " + path, {})));
    WriteDataXml({{"Odebíraný", Server.Url("/n3.xml"), {}}});
    Answer = Files.filePath("odbery.opml");
    std::string linux;
    for (const char* path : {"/l1.xml", "/l2.xml", "/l3.xml", "/l4.xml"})
        linux += Outline(path, path);
    WriteFile(Answer, "<?xml version=\"1.0\"?><opml version=\"2.0\"><body><outline text=\"Tech\" title=\"Tech\">"
                      "<outline text=\"Linux\" title=\"Linux\">" + linux + "</outline>" + Outline("t1", "/t1.xml") +
                      "</outline><outline text=\"News\" title=\"News\">" + Outline("n1", "/n1.xml") +
                      Outline("n2", "/n2.xml") + Outline("n3", "/n3.xml") + "</outline><outline text=\"Prázdná\"/>"
                      "</body></opml>");
    TfRssMain& window = CreateWindow();
    EXPECT_EQ(Run(window.AcImportOpml).Text, "Přidáno 7 kanálů, přeskočeno 1 (už odebírané: 1).");
    ASSERT_TRUE(WaitUntil([&] {
        window.UpdateTimerTimer();
        for (const TReadingChannel* channel : Channels())
            if (channel->Channel().RssLink() != Server.Url("/n3.xml") && channel->Pending()) // a new one
                return false;
        return true;
    }));

    // Each channel keeps its folder through the window's save and the next start's, and
    // the empty folder is written back as well.
    const auto folderOf = [](const std::vector<std::unique_ptr<TXMLChannel>>& channels, const std::string& address) {
        for (const auto& channel : channels)
            if (channel->RssLink() == address)
                return channel->FolderPath();
        return std::vector<std::string>{"<missing>"};
    };
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "after the import" : "after a restart");
        ASSERT_TRUE(CloseWindow());
        DestroyWindow();
        const auto saved = ReadDataXml();
        ASSERT_EQ(saved.size(), 8u);
        for (const auto& [path, folder] : feeds)
            EXPECT_EQ(folderOf(saved, Server.Url(path)), path == "/n3.xml" ? std::vector<std::string>{} : folder)
                << path;
        TDesktop desktop(DataFile().toStdString());
        desktop.LoadDocument();
        std::string folders;
        for (const TFolderRecord& folder : desktop.Folders())
            folders += folder.Path.back() + " ";
        EXPECT_EQ(folders, "Tech Linux News Prázdná ");
        CreateWindow();
    }
}

TEST_F(OpmlCommandsTest, ExportWritesTheTreeInOrderAndTheDialogsRememberTheFolder)
{
    WriteDataXml({{"Druhý & spol.", "http://example.cz/2.xml", {}}, {"První", "http://example.cz/1.xml", {}}});
    TfRssMain& window = CreateWindow();
    QDir(Files.path()).mkpath("zaloha");
    Answer = Files.filePath("zaloha/moje.opml");

    Run(window.AcExportOpml, false);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Action, TOpmlFileAction::Export);
    EXPECT_TRUE(Asked[0].StartPath.endsWith("/zorvane.opml")) << Asked[0].StartPath.toStdString();
    EXPECT_TRUE(Errors.empty());
    const auto outlines = ReadOpmlFile(Answer.toStdString()).Outlines;
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0].Title, "Druhý & spol.");
    EXPECT_EQ(outlines[0].XmlUrl, "http://example.cz/2.xml");
    EXPECT_EQ(outlines[0].HtmlUrl, "http://example.cz/");
    EXPECT_EQ(outlines[1].XmlUrl, "http://example.cz/1.xml");

    // The next dialogs start where the file went, also after a restart.
    DestroyWindow();
    TfRssMain& again = CreateWindow();
    Answer.clear(); // cancelled: nothing happens
    Run(again.AcImportOpml, false);
    Run(again.AcExportOpml, false);
    ASSERT_EQ(Asked.size(), 3u);
    EXPECT_EQ(Asked[1].StartPath, Files.filePath("zaloha"));
    EXPECT_EQ(Asked[2].StartPath, Files.filePath("zaloha/zorvane.opml"));
    EXPECT_EQ(ChannelCount(), 2);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(OpmlCommandsTest, AFileThatIsNotOpmlShowsAnErrorAndAddsNothing)
{
    WriteDataXml({{"Kanál", "http://example.cz/k.xml", {}}});
    TfRssMain& window = CreateWindow();
    for (const char* file : {"not-well-formed.opml", "rss-not-opml.xml"}) {
        SCOPED_TRACE(file);
        Errors.clear();
        Answer = kOpml + file;
        Run(window.AcImportOpml, false);
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Soubor \"%1\" nelze importovat jako OPML:\n").arg(Answer)))
            << Errors[0].toStdString();
        EXPECT_EQ(ChannelCount(), 1);
        EXPECT_EQ(window.Loaders().Count(), 0);
        EXPECT_EQ(window.WaitCursorDepth(), 0);
    }
}

TEST_F(OpmlCommandsTest, TenThousandOutlinesArriveAsRowsInOneGo)
{
    std::string opml = "<opml version=\"2.0\"><body><outline text=\"Vše\">";
    for (int i = 0; i < 10000; ++i)
        opml += "<outline type=\"rss\" text=\"K" + std::to_string(i) + "\" xmlUrl=\"http://127.0.0.1:9/" +
                std::to_string(i) + ".xml\"/>";
    Answer = Files.filePath("velky.opml");
    WriteFile(Answer, opml + "</outline></body></opml>");
    WriteDataXml({{"Kanál", "http://127.0.0.1:9/k.xml", {}}}); // no first-run question
    TfRssMain& window = CreateWindow();

    const dlgtest::TSeenBox seen = Run(window.AcImportOpml);
    // The downloads themselves are not the subject here.
    EXPECT_GT(window.DownloadQueue->Waiting(), 0) << "handed to the pool in slices";
    window.DownloadQueue->Clear();
    window.Loaders().StopAll();
    EXPECT_EQ(seen.Text, "Přidáno 10000 kanálů, přeskočeno 0.");
    ASSERT_EQ(ChannelCount(), 10001);
    // The folder's channels come first in tree order.
    EXPECT_EQ(TitleOf(0), "K0");
    EXPECT_EQ(TitleOf(9999), "K9999");
    EXPECT_EQ(TitleOf(10000), "Kanál");
    EXPECT_TRUE(window.RssTree->updatesEnabled());
    EXPECT_EQ(window.WaitCursorDepth(), 0);
}

TEST(OpmlImportSummary, CzechCountsAndReasons)
{
    struct TCase {
        int Added;
        TOpmlSkipped Skipped;
        const char* Text;
    };
    const TCase cases[] = {
        {0, {}, "Přidáno 0 kanálů, přeskočeno 0."},
        {1, {}, "Přidán 1 kanál, přeskočeno 0."},
        {4, {.RepeatedInFile = 2}, "Přidány 4 kanály, přeskočeno 2 (opakované v souboru: 2)."},
        {5, {.AlreadySubscribed = 1, .NotWebAddress = 3},
         "Přidáno 5 kanálů, přeskočeno 4 (už odebírané: 1, adresa jiná než http nebo https: 3)."},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TfRssMain::OpmlImportSummary(c.Added, c.Skipped), QString::fromUtf8(c.Text));
}

TEST(DownloadQueue, FirstSliceGoesAtOnceTheRestInOrderFromTheEventLoop)
{
    std::vector<std::int32_t> requested;
    TDownloadQueue queue([&](const std::string& address, std::int32_t id) {
        EXPECT_EQ(address, "http://example.cz/" + std::to_string(id));
        requested.push_back(id);
    });
    const int count = 2 * TDownloadQueue::SliceSize + 7;
    for (int id = 1; id <= count; ++id)
        queue.Add("http://example.cz/" + std::to_string(id), id);
    EXPECT_EQ(requested.size(), size_t(TDownloadQueue::SliceSize));
    EXPECT_EQ(queue.Waiting(), count - TDownloadQueue::SliceSize);

    ASSERT_TRUE(WaitUntil([&] { return queue.Waiting() == 0; }, 5000));
    ASSERT_EQ(requested.size(), size_t(count));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(requested[size_t(i)], i + 1);

    queue.Add("http://example.cz/1000", 1000);
    EXPECT_EQ(requested.back(), 1000) << "a single addition is requested at once";
    for (int id = 2000; id < 2000 + 3 * TDownloadQueue::SliceSize; ++id)
        queue.Add("http://example.cz/" + std::to_string(id), id);
    queue.Clear();
    const size_t before = requested.size();
    QCoreApplication::processEvents();
    EXPECT_EQ(requested.size(), before) << "cleared requests never go out";
}
