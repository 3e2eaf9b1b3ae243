// zorvane-cli opml export / import and folders on data.xml of a temporary program folder.

#include "store/dmDesktop.h"
#include "store/uOpml.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QString kOpml = QStringLiteral(ZORVANE_TEST_DATA_DIR "/opml/");

struct TRun {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

class CliOpml : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Home.isValid()); }

    TRun Cli(const QStringList& arguments, const QTemporaryDir& home)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZORVANE_HOME"), home.path());
        // The settings of the run, not the user's.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + "/config");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ZORVANE_CLI), arguments);
        EXPECT_TRUE(process.waitForFinished(30000)) << "zorvane-cli did not end";
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
                process.readAllStandardError()};
    }
    TRun Cli(const QStringList& arguments) { return Cli(arguments, Home); }

    static std::string DataFile(const QTemporaryDir& home) { return (home.path() + "/data.xml").toStdString(); }

    static void WriteStore(const QTemporaryDir& home, const std::vector<std::pair<std::string, std::string>>& channels)
    {
        TDesktop desktop(DataFile(home));
        for (const auto& [title, rss] : channels) {
            TXMLChannel channel(title, "http://example.cz/" + title, "popis", rss);
            channel.SetAutoLoad(3);
            channel.AddArticle("článek", "http://example.cz/a", "o článku", asUnread);
            desktop.StoreChannel(channel);
        }
        desktop.SaveDocument();
    }

    static std::vector<std::unique_ptr<TXMLChannel>> ReadStore(const QTemporaryDir& home)
    {
        std::vector<std::unique_ptr<TXMLChannel>> channels;
        TDesktop desktop(DataFile(home));
        desktop.SetOnChannelLoaded([&](std::int32_t, std::unique_ptr<TXMLChannel> c) { channels.push_back(std::move(c)); });
        desktop.LoadDocument();
        return channels;
    }

    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir Home;
};

} // namespace

TEST_F(CliOpml, ImportAddsNewFeedsInTheirFoldersAndCountsTheRest)
{
    WriteStore(Home, {{"Odebíraný", "http://example.cz/subscribed.xml"}});

    const TRun run = Cli({"opml", "import", kOpml + "duplicates.opml"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "added 2, skipped 2\n");
    EXPECT_EQ(run.Err, "");

    // In tree order: the folders first, then the stored channel at the top.
    const auto channels = ReadStore(Home);
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_EQ(channels[0]->Title(), "Nový");
    EXPECT_EQ(channels[0]->RssLink(), "http://example.cz/new.xml");
    EXPECT_EQ(channels[0]->FolderPath(), std::vector<std::string>{"Složka A"});
    EXPECT_EQ(channels[0]->Description(), "Neznámý");
    EXPECT_EQ(channels[0]->AutoLoad(), 0);
    EXPECT_EQ(channels[1]->Title(), "Jiný");
    EXPECT_EQ(channels[1]->FolderPath(), std::vector<std::string>{"Složka B"});
    EXPECT_EQ(channels[2]->Title(), "Odebíraný");
    EXPECT_EQ(channels[2]->FolderPath(), std::vector<std::string>{});
    EXPECT_EQ(channels[2]->AutoLoad(), 3);
    EXPECT_EQ(channels[2]->ArticleCount(), 1) << "the stored channel keeps its articles";

    const TRun again = Cli({"opml", "import", kOpml + "duplicates.opml"});
    EXPECT_EQ(again.Out, "added 0, skipped 4\n");
    EXPECT_EQ(ReadStore(Home).size(), 3u);
}

TEST_F(CliOpml, FileThatIsNotOpmlExitsWithOneAndLeavesDataXmlByteForByte)
{
    WriteStore(Home, {{"Kanál", "http://example.cz/k.xml"}});
    const QByteArray before = Bytes(Home.path() + "/data.xml");
    for (const char* file : {"not-well-formed.opml", "rss-not-opml.xml", "no-such-file.opml"}) {
        SCOPED_TRACE(file);
        const TRun run = Cli({"opml", "import", kOpml + file});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(run.Err.contains(file)) << run.Err.toStdString();
        EXPECT_EQ(Bytes(Home.path() + "/data.xml"), before);
    }
    EXPECT_FALSE(QFile::exists(Home.path() + "/data.xml.tmp"));
}

TEST_F(CliOpml, ExportThenImportIntoAnEmptyStoreGivesTheSameChannelsInOrder)
{
    WriteStore(Home, {{"Zprávy & komentáře", "http://example.cz/z.xml?a=1&b=2"},
                      {"\"Citace\" <b>", "https://příklad.cz/rss"},
                      {"Áčko", "http://example.org/a.xml"}});

    const TRun toStdout = Cli({"opml", "export", "-"});
    EXPECT_EQ(toStdout.ExitCode, 0) << toStdout.Err.toStdString();
    const QString file = Home.path() + "/odbery.opml";
    EXPECT_EQ(Cli({"opml", "export", file}).ExitCode, 0);
    EXPECT_EQ(ReadOpml(toStdout.Out.toStdString()).Outlines.size(), 3u);
    EXPECT_EQ(ReadOpmlFile(file.toStdString()).Outlines.size(), 3u);
    EXPECT_TRUE(toStdout.Out.contains("<title>Kanály Zorvane</title>")) << toStdout.Out.toStdString();

    QTemporaryDir empty;
    const TRun import = Cli({"opml", "import", file}, empty);
    EXPECT_EQ(import.Out, "added 3, skipped 0\n");
    const auto original = ReadStore(Home);
    const auto copy = ReadStore(empty);
    ASSERT_EQ(copy.size(), original.size());
    for (size_t i = 0; i < copy.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copy[i]->Title(), original[i]->Title());
        EXPECT_EQ(copy[i]->RssLink(), original[i]->RssLink());
        EXPECT_EQ(copy[i]->Link(), original[i]->Link());
    }
}

TEST_F(CliOpml, WrongArgumentsShowTheUsage)
{
    for (const QStringList& arguments : {QStringList{"opml"}, QStringList{"opml", "export"},
                                         QStringList{"opml", "merge", "x"}}) {
        const TRun run = Cli(arguments);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.contains("opml import FILE")) << run.Err.toStdString();
    }
}

// A data.xml of an earlier version with a login in a feed address: neither the OPML the
// tool writes nor the channel page it prints shows the password.
TEST_F(CliOpml, ExportAndPageLeaveOutALoginWrittenIntoAnAddress)
{
    const std::string address = "http://jana:tajne@example.cz/rss.xml";
    {
        TDesktop desktop(DataFile(Home));
        desktop.StoreChannel(TXMLChannel(address, address, "Neznámý", address));
        desktop.SaveDocument();
    }
    const TRun exported = Cli({"opml", "export", "-"});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err.toStdString();
    EXPECT_TRUE(exported.Out.contains("xmlUrl=\"http://example.cz/rss.xml\"")) << exported.Out.toStdString();
    EXPECT_FALSE(exported.Out.contains("tajne")) << exported.Out.toStdString();
    const TRun page = Cli({"page", "1"});
    ASSERT_EQ(page.ExitCode, 0) << page.Err.toStdString();
    EXPECT_TRUE(page.Out.contains("http://example.cz/rss.xml")) << page.Out.toStdString();
    EXPECT_FALSE(page.Out.contains("tajne")) << page.Out.toStdString();
}

// Scripts read what the tool prints: the page's own texts stay Czech on an English system.
TEST_F(CliOpml, PageSpeaksCzechWhateverTheSystemLanguage)
{
    WriteStore(Home, {{"Zprávy", "http://example.cz/rss.xml"}});
    qputenv("LANGUAGE", "en");
    qputenv("LC_ALL", "en_US.UTF-8");
    const TRun page = Cli({"page", "1"});
    qunsetenv("LANGUAGE");
    qunsetenv("LC_ALL");
    ASSERT_EQ(page.ExitCode, 0) << page.Err.toStdString();
    EXPECT_TRUE(page.Out.contains("<h2> Obsah kanálu \"Zprávy\"</h2>")) << page.Out.toStdString();
}

TEST_F(CliOpml, FoldersListsEveryChannelInTreeOrderWithItsFolders)
{
    {
        TDesktop desktop(DataFile(Home));
        std::vector<std::unique_ptr<TXMLChannel>> channels;
        for (const auto& [rss, path] : std::vector<std::pair<std::string, std::vector<std::string>>>{
                 {"http://example.cz/top.xml", {}},
                 {"http://example.cz/l.xml", {"Technika", "Linux"}},
                 {"http://example.cz/z.xml", {"Zprávy"}},
                 {"http://example.cz/t.xml", {"Technika"}}}) {
            channels.push_back(std::make_unique<TXMLChannel>("k", "", "", rss));
            channels.back()->SetFolderPath(path);
        }
        std::vector<const TXMLChannel*> written;
        for (const auto& channel : channels)
            written.push_back(channel.get());
        desktop.SaveDocument(written, {{{"Zprávy"}}, {{"Prázdná"}}});
    }
    const TRun run = Cli({"folders"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out.toStdString(), "Zprávy\thttp://example.cz/z.xml\n"
                                     "Technika / Linux\thttp://example.cz/l.xml\n"
                                     "Technika\thttp://example.cz/t.xml\n"
                                     "\thttp://example.cz/top.xml\n");

    const TRun wrong = Cli({"folders", "x"});
    EXPECT_EQ(wrong.ExitCode, 2);
    EXPECT_EQ(wrong.Err, "usage: zorvane-cli folders\n");
    EXPECT_TRUE(Cli({}).Err.contains("zorvane-cli folders")) << "the command is in the usage text";
}

TEST_F(CliOpml, ImportAndExportKeepTheFolders)
{
    WriteStore(Home, {{"Počasí", "https://pocasi.example/rss"}});
    const TRun run = Cli({"opml", "import", kOpml + "tech-linux-news.opml"});
    EXPECT_EQ(run.Out, "added 7, skipped 1\n");
    const QByteArray tree = "Tech / Linux\thttps://novinky.example/rss\n"
                            "Tech / Linux\thttps://kernel.example/feed\n"
                            "Tech / Linux\thttps://distro.example/atom.xml\n"
                            "Tech / Linux\thttps://shell.example/rss\n"
                            "Tech\thttps://hw.example/rss\n"
                            "News\thttps://zpravy.example/domov.xml\n"
                            "News\thttps://zpravy.example/svet.xml\n"
                            "\thttps://pocasi.example/rss\n";
    EXPECT_EQ(Cli({"folders"}).Out, tree);

    // Into another store through an exported file: the same tree, the subscribed channel
    // now in no folder as well.
    const QString file = Home.path() + "/odbery.opml";
    EXPECT_EQ(Cli({"opml", "export", file}).ExitCode, 0);
    EXPECT_EQ(ReadOpmlFile(file.toStdString()).Folders.size(), 3u);
    QTemporaryDir other;
    EXPECT_EQ(Cli({"opml", "import", file}, other).Out, "added 8, skipped 0\n");
    EXPECT_EQ(Cli({"folders"}, other).Out, tree);

    // A file with only folders that are new still adds them.
    const QString onlyFolders = Home.path() + "/slozky.opml";
    {
        QFile out(onlyFolders);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<opml version=\"2.0\"><body><outline text=\"Nová\"/></body></opml>");
    }
    EXPECT_EQ(Cli({"opml", "import", onlyFolders}).Out, "added 0, skipped 0\n");
    EXPECT_TRUE(Cli({"opml", "export", "-"}).Out.contains("<outline text=\"Nová\" title=\"Nová\"/>"));
}

TEST_F(CliOpml, StoreCommandsKeepAsManyArticlesAsTheSettingSaysAndStarredOnesBeyond)
{
    {
        TXMLChannel channel("K", "http://k/", "", "http://k/rss");
        for (int i = 0; i < 120; ++i) {
            TXMLArticle* article = channel.AddArticle("a" + std::to_string(i), "http://k/" + std::to_string(i), "", asRead);
            article->SetStarred(i == 110);
        }
        channel.Article(0)->SetDate(1'765'548'300);
        channel.Article(0)->SetAuthor("Jana");
        TDesktop desktop(DataFile(Home));
        desktop.SaveDocument({&channel});
    }
    const auto articlesAfterResave = [&] {
        const TRun resave = Cli({"resave"});
        EXPECT_EQ(resave.ExitCode, 0) << resave.Err.toStdString();
        // Every article the file holds.
        int count = -1;
        TDesktop desktop(DataFile(Home));
        desktop.SetKeptArticles(1000);
        desktop.SetOnChannelLoaded([&](std::int32_t, std::unique_ptr<TXMLChannel> c) { count = c->ArticleCount(); });
        desktop.LoadDocument();
        return count;
    };
    const TRun set = Cli({"settings", "KeptArticles", "100"});
    ASSERT_EQ(set.ExitCode, 0) << set.Err.toStdString();
    EXPECT_EQ(articlesAfterResave(), 101);
    ASSERT_EQ(Cli({"settings", "KeptArticles", "51"}).ExitCode, 0);
    EXPECT_EQ(articlesAfterResave(), 52);

    const TRun page = Cli({"page", "1"});
    ASSERT_EQ(page.ExitCode, 0) << page.Err.toStdString();
    EXPECT_TRUE(page.Out.contains("<time datetime=\"2025-12-12T14:05:00Z\">")) << page.Out.toStdString();
    EXPECT_TRUE(page.Out.contains("Jana</p>")) << page.Out.toStdString();
    EXPECT_TRUE(page.Out.contains(">a110</a>")) << page.Out.toStdString();
}
