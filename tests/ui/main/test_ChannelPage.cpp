// "Přejít na kanál" and "Kanál do okna": the channel's home page, and the composed channel
// page zorvane.htm (windows-1250, CR LF, the style sheet linked by its file path) shown in
// the current page.

#include "tests/ui/browser/QtPrinters.h"
#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/main/uChannelPage.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

using browser::TIEBrowser;

constexpr int kWaitMs = 30000;

QVariant RunScript(TIEBrowser* page, const QString& script)
{
    QVariant result;
    bool answered = false;
    page->IE()->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        answered = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return answered; }, kWaitMs)) << script.toStdString();
    return result;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ChannelPageTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }

    TfRssMain& OpenWindow()
    {
        TfRssMain& window = CreateWindow();
        window.FirstRunPending = false; // no first-run question over an empty tree
        EXPECT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "Start"; }, kWaitMs));
        return window;
    }

    // Opens the tree's menu over row as a right click would, and closes it again.
    void PointTreeMenuAt(QTreeWidgetItem* row)
    {
        TRssTree* tree = Window->RssTree;
        tree->scrollToItem(row);
        const QPoint pos = tree->visualItemRect(row).center();
        emit tree->customContextMenuRequested(pos);
        Window->TreeMenu->hide();
        ASSERT_EQ(Window->TreeMenuPoint, tree->viewport()->mapToGlobal(pos));
    }

    QString Url(const std::string& path) const { return QString::fromStdString(Server.Url(path)); }
    QString PagePath() const { return QDir(Home.path()).filePath("zorvane.htm"); }
};

} // namespace

TEST(ChannelPageText, CharactersWindows1250LacksBecomeNumericReferences)
{
    struct TCase {
        std::string Utf8;
        std::string Bytes;
    };
    const TCase cases[] = {
        {"<a href=\"x\">plain</a>", "<a href=\"x\">plain</a>"},
        {"Žluťoučký kůň", "\x8Elu\x9Do\x75\xE8k\xFD k\xF9\xF2"},
        {"€ – „uvozovky“", "\x80 \x96 \x84uvozovky\x93"},
        {"日本", "&#26085;&#26412;"},
        {"emoji 😀!", "emoji &#128512;!"},
        {"ñ ő", "&#241; \xF5"},
        {"", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ToCp1250Html(c.Utf8), c.Bytes) << c.Utf8;
}

TEST(ChannelPageText, EveryLineEndsWithCrLf)
{
    struct TCase {
        std::string Text;
        std::string Lines;
    };
    const TCase cases[] = {
        {"one line", "one line\r\n"},
        {"a\nb", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\rb", "a\r\nb\r\n"},
        {"a\n\nb", "a\r\n\r\nb\r\n"},
        {"", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(WithCrLfLines(c.Text), c.Lines) << c.Text;
}

TEST(ChannelPageText, StyleSheetIsTheProgramFoldersElseTheOneBesideTheExecutable)
{
    QTemporaryDir program, executable;
    ASSERT_TRUE(program.isValid() && executable.isValid());
    const std::string programDir = program.path().toStdString() + "/";
    const std::string executableDir = executable.path().toStdString() + "/";
    const auto place = [](const std::string& dir) {
        QDir().mkpath(QString::fromStdString(dir + "styles/default"));
        QFile file(QString::fromStdString(dir + ChannelPageStyleSheet));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    EXPECT_EQ(ChannelPageStyleSheetPath(programDir, executableDir), programDir + "styles/default/zorvane.css");
    place(executableDir);
    EXPECT_EQ(ChannelPageStyleSheetPath(programDir, executableDir), executableDir + "styles/default/zorvane.css");
    place(programDir);
    EXPECT_EQ(ChannelPageStyleSheetPath(programDir, executableDir), programDir + "styles/default/zorvane.css");
}

TEST_F(ChannelPageTest, ChannelToWindowWritesTheChannelPageAndShowsIt)
{
    // A style sheet of the program folder, recognisable in the page.
    ASSERT_TRUE(QDir(Home.path()).mkpath("styles/default"));
    {
        QFile css(Home.path() + "/styles/default/zorvane.css");
        ASSERT_TRUE(css.open(QIODevice::WriteOnly));
        css.write(".atitle { color: rgb(1, 2, 3); }\n");
    }
    {
        TXMLChannel channel("Zprávy & <novinky> 日本 z celého světa", "http://127.0.0.1/", "popis",
                            Server.Url("/feed.xml"));
        channel.AddArticle("Článek <b>první</b>", Server.Url("/a1"), "krátký popis", asNew);
        // A script in a description and a script link must not reach the page.
        channel.AddArticle("Zlý", "javascript:alert(1)", "řádek\npěkný<script>document.title='x'</script>", asNew);
        TDesktop desktop(DataFile().toStdString());
        desktop.StoreChannel(channel);
        desktop.SaveDocument();
    }
    TfRssMain& window = OpenWindow();
    TIEBrowser* page = window.CurrentPage();
    PointTreeMenuAt(Row(0)->child(0)); // an article row stands for its channel

    QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
    window.AcChannelToWin->trigger();
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_TRUE(Errors.empty());
    EXPECT_TRUE(window.EdAdresa->currentText().endsWith("zorvane.htm"));
    EXPECT_EQ(page->IE()->url(), QUrl::fromLocalFile(PagePath()));

    const QByteArray bytes = ReadFile(PagePath());
    const QByteArray styleSheet = QDir(Home.path()).filePath("styles/default/zorvane.css").toUtf8();
    EXPECT_TRUE(bytes.startsWith("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                 "charset=windows-1250\"><link rel=\"stylesheet\" href=\"" + styleSheet +
                                 "\" type=\"text/css\" media=\"all\" ><title>"));
    EXPECT_TRUE(bytes.contains("<title>Zpr\xE1vy &amp; &lt;novinky&gt; &#26085;&#26412; z cel\xE9ho sv\xECta</title>"));
    EXPECT_TRUE(bytes.endsWith("</body></html>\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.contains("\xF8\xE1\x64\x65k\r\np\xECkn\xFD")) << "the description's line break as CR LF";
    EXPECT_FALSE(bytes.contains("<script")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("javascript:"));
    EXPECT_TRUE(bytes.contains("<a href=\"" + QByteArray::fromStdString(Server.Url("/a1")) + "\">"));
    EXPECT_TRUE(bytes.contains("je produktem firmy"));

    // As the page shows it: the channel's title as the caption, the style sheet applied.
    ASSERT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "Zprávy & <novinky> 日..."; }, kWaitMs))
        << window.PageCaption(0).toStdString();
    EXPECT_EQ(RunScript(page, "document.characterSet").toString(), "windows-1250");
    EXPECT_EQ(RunScript(page, "document.querySelectorAll('div.article').length").toInt(), 3);
    EXPECT_EQ(RunScript(page, "getComputedStyle(document.querySelector('.atitle')).color").toString(),
              "rgb(1, 2, 3)");
    EXPECT_EQ(RunScript(page, "document.querySelector('.atitle a').textContent").toString(), "Článek <b>první</b>");

    // The next page of the same channel replaces the file.
    Row(0)->Record.Channel->SetTitle("Jiný");
    window.AcChannelToWin->trigger();
    EXPECT_TRUE(ReadFile(PagePath()).contains("<title>Jin\xFD</title>"));
}

TEST_F(ChannelPageTest, ChannelPageThatCannotBeWrittenIsReportedAndNothingIsShown)
{
    WriteDataXml({{"Kanál", Server.Url("/feed.xml"), {{"a", Server.Url("/a1"), asNew}}}});
    TfRssMain& window = OpenWindow();
    ASSERT_TRUE(QDir(Home.path()).mkpath("zorvane.htm/inside"));
    PointTreeMenuAt(Row(0));
    window.AcChannelToWin->trigger();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Errors[0].contains("zorvane.htm")) << Errors[0].toStdString();
    QTest::qWait(200);
    EXPECT_EQ(window.CurrentPage()->LocationURL(), window.HomeUrl);
}

TEST_F(ChannelPageTest, GoToChannelOpensItsHomePageFromTheRowUnderTheMenu)
{
    Server.Add("/home?a=1&b=2", HtmlPage("Domovská"));
    WriteDataXml({{"První", Server.Url("/feed1.xml"), {{"a", Server.Url("/a1"), asNew}}},
                  {"Druhý", Server.Url("/feed2.xml"), {}}});
    TfRssMain& window = OpenWindow();
    Row(0)->Record.Channel->SetLink(Server.Url("/home?a=1&amp;b=2"));
    Row(1)->Record.Channel->SetLink("javascript:alert(1)");
    TIEBrowser* page = window.CurrentPage();

    // The menu opened over a row that is not selected: that row counts.
    window.RssTree->setCurrentItem(Row(1));
    PointTreeMenuAt(Row(0)->child(0));
    QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
    window.AcGoBlogHome->trigger();
    EXPECT_EQ(window.EdAdresa->currentText(), Url("/home?a=1&b=2"));
    EXPECT_EQ(window.WaitCursorDepth(), 1);
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(page->LocationURL(), Url("/home?a=1&b=2"));
    EXPECT_EQ(window.WaitCursorDepth(), 0);

    // A script address is not opened and leaves no wait behind.
    PointTreeMenuAt(Row(1));
    window.AcGoBlogHome->trigger();
    EXPECT_EQ(window.WaitCursorDepth(), 0);
    QTest::qWait(200);
    EXPECT_EQ(page->LocationURL(), Url("/home?a=1&b=2"));

    // Beside the rows nothing happens.
    window.TreeMenuPoint = window.RssTree->viewport()->mapToGlobal(QPoint(5, window.RssTree->viewport()->height() - 2));
    ASSERT_EQ(window.RssTree->itemAt(window.RssTree->viewport()->mapFromGlobal(window.TreeMenuPoint)), nullptr);
    window.AcGoBlogHome->trigger();
    window.AcChannelToWin->trigger();
    EXPECT_FALSE(QFile::exists(PagePath()));
    EXPECT_TRUE(Errors.empty());
}
