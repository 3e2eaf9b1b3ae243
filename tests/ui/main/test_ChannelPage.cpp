// "Přejít na kanál" and "Kanál do okna": the channel's home page, and the composed channel
// page, written to zorvane.htm (windows-1250, CR LF, the style sheet linked by its file
// path) and shown from zorvane://channel/<id> by a page that never runs a script.

#include "tests/ui/browser/QtPrinters.h"
#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/browser/uPageSettings.h"
#include "ui/main/uChannelPage.h"
#include "ui/main/uOwnPageContent.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

using browser::TIEBrowser;

constexpr int kWaitMs = 30000;

QVariant RunScript(TIEBrowser* page, const QString& script)
{
    QVariant result;
    bool answered = false;
    // The application's own script world: the channel page runs no script of its own.
    page->IE()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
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
        EXPECT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "Zorvane"; }, kWaitMs));
        return window;
    }

    // Opens the tree's menu over row as a right click would, and closes it again.
    void PointTreeMenuAt(const QModelIndex& row)
    {
        TRssTree* tree = Window->RssTree;
        tree->scrollTo(row);
        const QPoint pos = tree->visualRect(row).center();
        emit tree->customContextMenuRequested(pos);
        Window->TreeMenu->hide();
        ASSERT_EQ(Window->TreeMenuPoint, tree->viewport()->mapToGlobal(pos));
    }

    // Stores one channel per (title, articles) with the descriptions given.
    void StoreChannels(const std::vector<std::pair<std::string, std::vector<TArticleSpec>>>& channels,
                       const std::vector<std::string>& descriptions)
    {
        TDesktop desktop(DataFile().toStdString());
        size_t next = 0;
        for (const auto& [title, articles] : channels) {
            TXMLChannel channel(title, "http://127.0.0.1/", "popis", Server.Url("/" + title + ".xml"));
            for (const TArticleSpec& a : articles)
                channel.AddArticle(a.Title, a.Link, next < descriptions.size() ? descriptions[next++] : "", asNew);
            desktop.StoreChannel(channel);
        }
        desktop.SaveDocument();
    }

    // "Kanál do okna" over channel row `row`; true when the page ended loading.
    bool ShowChannelPage(int row)
    {
        TIEBrowser* page = Window->CurrentPage();
        QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
        PointTreeMenuAt(RowIndex(row));
        Window->AcChannelToWin->trigger();
        return done.wait(kWaitMs);
    }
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
    PointTreeMenuAt(ArticleIndex(0, 0)); // an article row stands for its channel

    QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
    window.AcChannelToWin->trigger();
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_TRUE(Errors.empty());
    const QUrl address = ChannelPageAddress(Row(0)->Id());
    EXPECT_EQ(address.toString(), QString("zorvane://channel/%1").arg(Row(0)->Id()));
    EXPECT_EQ(window.EdAdresa->currentText(), address.toString());
    EXPECT_EQ(page->IE()->url(), address);
    EXPECT_TRUE(page->ShowsOwnPage());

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
    Window->Reading->ChangeChannel(*Row(0), [&](TXMLChannel& stored) { stored.SetTitle("Jiný"); });
    window.AcChannelToWin->trigger();
    EXPECT_TRUE(ReadFile(PagePath()).contains("<title>Jin\xFD</title>"));
}

TEST_F(ChannelPageTest, ChannelPageThatCannotBeWrittenIsReportedAndNothingIsShown)
{
    WriteDataXml({{"Kanál", Server.Url("/feed.xml"), {{"a", Server.Url("/a1"), asNew}}}});
    TfRssMain& window = OpenWindow();
    ASSERT_TRUE(QDir(Home.path()).mkpath("zorvane.htm/inside"));
    PointTreeMenuAt(RowIndex(0));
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
    Window->Reading->ChangeChannel(*Row(0), [&](TXMLChannel& stored) { stored.SetLink(Server.Url("/home?a=1&amp;b=2")); });
    Window->Reading->ChangeChannel(*Row(1), [&](TXMLChannel& stored) { stored.SetLink("javascript:alert(1)"); });
    TIEBrowser* page = window.CurrentPage();

    // The menu opened over a row that is not selected: that row counts.
    window.RssTree->setCurrentIndex(RowIndex(1));
    PointTreeMenuAt(ArticleIndex(0, 0));
    QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
    window.AcGoBlogHome->trigger();
    EXPECT_EQ(window.EdAdresa->currentText(), Url("/home?a=1&b=2"));
    EXPECT_EQ(window.WaitCursorDepth(), 1);
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(page->LocationURL(), Url("/home?a=1&b=2"));
    EXPECT_EQ(window.WaitCursorDepth(), 0);

    // A script address is not opened and leaves no wait behind.
    PointTreeMenuAt(RowIndex(1));
    window.AcGoBlogHome->trigger();
    EXPECT_EQ(window.WaitCursorDepth(), 0);
    QTest::qWait(200);
    EXPECT_EQ(page->LocationURL(), Url("/home?a=1&b=2"));

    // Nor is a local file the feed names as its home.
    Window->Reading->ChangeChannel(*Row(1), [&](TXMLChannel& stored) { stored.SetLink(QUrl::fromLocalFile(PagePath()).toString().toStdString()); });
    ASSERT_TRUE(QFile(PagePath()).open(QIODevice::WriteOnly));
    PointTreeMenuAt(RowIndex(1));
    window.AcGoBlogHome->trigger();
    EXPECT_EQ(window.WaitCursorDepth(), 0);
    QTest::qWait(200);
    EXPECT_EQ(page->LocationURL(), Url("/home?a=1&b=2"));
    QFile::remove(PagePath());

    // Beside the rows nothing happens.
    window.TreeMenuPoint = window.RssTree->viewport()->mapToGlobal(QPoint(5, window.RssTree->viewport()->height() - 2));
    ASSERT_FALSE(window.RssTree->indexAt(window.RssTree->viewport()->mapFromGlobal(window.TreeMenuPoint)).isValid());
    window.AcGoBlogHome->trigger();
    window.AcChannelToWin->trigger();
    EXPECT_FALSE(QFile::exists(PagePath()));
    EXPECT_TRUE(Errors.empty());
}

// The payloads of a hostile feed: scripts smuggled through raw-text elements and attribute
// values, style, ping and autofocus, local and scripted links. Every request they could make
// goes to the counting server.
std::vector<std::string> HostileDescriptions(const std::string& hit)
{
    const std::string onerror = "<img src=x onerror=fetch('" + hit + "')>";
    std::vector<std::string> descriptions = {
        "<i lang=\"&{</noframes>" + onerror + "}\">lang</i>",
        "<a href=\"http://127.0.0.1/&{</title>" + onerror + "}\">href</a>",
        "<img alt=\"&{</xmp>" + onerror + "}\" src=\"http://127.0.0.1:1/x.png\">",
        "<p style=\"position:fixed;inset:0;background:url(" + hit + ")\">překryv</p>",
        "<a href=\"" + hit + "\" ping=\"" + hit + "\" autofocus>ping</a>",
        "<a href=\"file:///etc/passwd\">soubor</a><a href=\"blob:" + hit + "\">blob</a>",
        "<svg><image href=\"" + hit + "\"/></svg><object data=\"" + hit + "\"></object>",
        "<plaintext>zbytek stránky",
    };
    for (const std::string element : {"noembed", "noframes", "xmp", "plaintext", "textarea", "title",
                                      "noscript", "style", "script", "iframe"})
        descriptions.push_back("<" + element + "><i class=\"&{</" + element + ">" + onerror + "}\"></i></" +
                               element + ">Hello");
    return descriptions;
}

TEST_F(ChannelPageTest, HostileFeedRunsNothingOnTheChannelPageAndNoRequestLeavesIt)
{
    testnet::TTestHttpServer attacker;
    attacker.Add("/hit", testnet::Body("x"));
    const std::string hit = attacker.Url("/hit");
    Server.Add("/clanek", HtmlPage("Článek", "<script>document.title = 'skript běží'</script>"));
    // The counter sees a script that runs: the raw payload on a web page reaches it.
    Server.Add("/kontrola", HtmlPage("Kontrola", "<img src=x onerror=fetch('" + hit + "')>"));

    const std::vector<std::string> descriptions = HostileDescriptions(hit);
    {
        TXMLChannel channel("Zlý kanál", "http://127.0.0.1/", "popis", Server.Url("/feed.xml"));
        for (size_t i = 0; i < descriptions.size(); ++i)
            channel.AddArticle("Článek " + std::to_string(i), Server.Url("/clanek"), descriptions[i], asNew);
        TDesktop desktop(DataFile().toStdString());
        desktop.StoreChannel(channel);
        desktop.SaveDocument();
    }
    TfRssMain& window = OpenWindow();
    TIEBrowser* page = window.CurrentPage();
    const auto settings = [page] { return page->IE()->page()->settings(); };
    EXPECT_TRUE(browser::HasScriptFreeSettings(settings())) << "the start page is our own page";

    PointTreeMenuAt(RowIndex(0));
    QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
    window.AcChannelToWin->trigger();
    ASSERT_TRUE(done.wait(kWaitMs));
    const QUrl channelPage = ChannelPageAddress(Row(0)->Id());
    EXPECT_EQ(page->IE()->url(), channelPage);
    EXPECT_TRUE(browser::HasScriptFreeSettings(settings()));
    EXPECT_FALSE(WaitUntil([&] { return attacker.Requests() > 0; }, 2000)) << "a request left the channel page";

    // Each description ends within its own article: every article and the footer stay
    // side by side under the body.
    EXPECT_EQ(RunScript(page, "document.querySelectorAll('body > div.article').length").toInt(),
              static_cast<int>(descriptions.size()) + 1);
    EXPECT_EQ(RunScript(page, "document.querySelectorAll('script, style, iframe, noembed, noframes, xmp, "
                              "plaintext, textarea, noscript, svg, object, body title').length").toInt(), 0);
    EXPECT_EQ(RunScript(page, "[...document.querySelectorAll('*')].filter(e => [...e.attributes].some("
                              "a => /^on|^style$|^ping$|^autofocus$/i.test(a.name))).length").toInt(), 1)
        << "only the page's own footer has a style";
    EXPECT_EQ(RunScript(page, "document.querySelectorAll('a[href^=\"file:\"], a[href^=\"blob:\"]').length").toInt(), 0);
    EXPECT_TRUE(RunScript(page, "document.body.lastElementChild.textContent").toString().contains("je produktem firmy"));

    // An article's own web page runs its scripts; back on the channel page nothing runs again.
    ASSERT_TRUE(page->Navigate2(Url("/clanek")));
    ASSERT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "skript běží"; }, kWaitMs)) << window.PageCaption(0).toStdString();
    EXPECT_FALSE(browser::HasScriptFreeSettings(settings()));
    ASSERT_TRUE(page->GoBack());
    ASSERT_TRUE(WaitUntil([&] { return page->IE()->url() == channelPage; }, kWaitMs));
    EXPECT_EQ(window.EdAdresa->currentText(), channelPage.toString());
    EXPECT_TRUE(browser::HasScriptFreeSettings(settings()));
    EXPECT_TRUE(page->CanGoForward());
    EXPECT_FALSE(WaitUntil([&] { return attacker.Requests() > 0; }, 1000));

    done.clear();
    ASSERT_TRUE(page->Navigate2(Url("/kontrola")));
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_TRUE(WaitUntil([&] { return attacker.Hits("/hit") > 0; }, kWaitMs)) << "the counter must see a script";
}

// However the channel page file is reached, it runs no script and loads nothing remote; any
// other local file keeps the defaults.
TEST_F(ChannelPageTest, OnlyTheChannelPageFileIsShownWithoutScripts)
{
    testnet::TTestHttpServer remote;
    remote.Add("/obrazek.png", testnet::Body("not really a picture"));
    const QByteArray document = "<html><head><title>Ruční</title></head><body>"
                                "<script>document.title = 'skript běží'</script>"
                                "<img src=\"" + QByteArray::fromStdString(remote.Url("/obrazek.png")) + "\">"
                                "</body></html>";
    for (const QString& name : {QStringLiteral("zorvane.htm"), QStringLiteral("jiny.htm")}) {
        QFile file(QDir(Home.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(document);
    }
    TfRssMain& window = OpenWindow();
    TIEBrowser* page = window.CurrentPage();

    // Typed into the address box, as a user may.
    const auto typeAddress = [&](const QString& address) {
        QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
        window.EdAdresa->setFocus();
        window.EdAdresa->setEditText(address);
        QTest::keyClick(window.EdAdresa, Qt::Key_Return);
        return done.wait(kWaitMs);
    };
    ASSERT_TRUE(typeAddress(PagePath()));
    EXPECT_EQ(RunScript(page, "document.title").toString(), "Ruční");
    EXPECT_TRUE(browser::HasScriptFreeSettings(page->IE()->page()->settings()));
    EXPECT_FALSE(WaitUntil([&] { return remote.Requests() > 0; }, 2000));

    ASSERT_TRUE(typeAddress(QDir(Home.path()).filePath("jiny.htm")));
    EXPECT_TRUE(WaitUntil([&] { return RunScript(page, "document.title").toString() == "skript běží"; }, kWaitMs));
    EXPECT_FALSE(browser::HasScriptFreeSettings(page->IE()->page()->settings()));
    EXPECT_TRUE(WaitUntil([&] { return remote.Hits("/obrazek.png") > 0; }, kWaitMs));
}

// A link followed from the channel page loads in a web page of its own: the channel page
// keeps its scripts off all the while, also while the link's answer is held back.
TEST_F(ChannelPageTest, ChannelPageStaysScriptFreeWhileALinkFromItLoads)
{
    testnet::TEndpoint slow = HtmlPage("Pomalý článek", "<script>document.title = 'skript běží'</script>");
    slow.Delay = std::chrono::seconds(8);
    Server.Add("/pomalu", slow);
    StoreChannels({{"kanal", {{"Pomalý", Server.Url("/pomalu")}}}}, {"<p>popis</p>"});
    TfRssMain& window = OpenWindow();
    TIEBrowser* frame = window.CurrentPage();
    ASSERT_TRUE(ShowChannelPage(0));
    const QUrl channelPage = frame->IE()->url();

    // The link clicked as the user would, from the application's own script world.
    RunScript(frame, "document.querySelector('.atitle a').click()");
    ASSERT_TRUE(WaitUntil([&] { return Server.Hits("/pomalu") > 0; }, kWaitMs));
    // Every page of the frame that holds the channel page runs no script while the answer
    // is on its way.
    const auto channelPageRunsScripts = [&] {
        for (QWebEnginePage* page : frame->findChildren<QWebEnginePage*>())
            if (page->url() == channelPage && page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled))
                return true;
        return false;
    };
    EXPECT_FALSE(WaitUntil(channelPageRunsScripts, 3000)) << "the channel page was switched to scripts";
    // The channel page stays in view until the article's page comes.
    EXPECT_TRUE(frame->ShowsOwnPage());
    EXPECT_EQ(frame->IE()->url(), channelPage);
    EXPECT_EQ(window.EdAdresa->currentText(), channelPage.toString());

    // The article comes in a web page that runs its scripts, and Back shows the channel page.
    ASSERT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "skript běží"; }, kWaitMs))
        << window.PageCaption(0).toStdString();
    EXPECT_EQ(window.EdAdresa->currentText(), Url("/pomalu"));
    EXPECT_FALSE(frame->ShowsOwnPage());
    ASSERT_TRUE(frame->GoBack());
    EXPECT_TRUE(frame->ShowsOwnPage());
    EXPECT_EQ(frame->IE()->url(), channelPage);
    EXPECT_FALSE(frame->IE()->page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
    ASSERT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "kanal"; }, kWaitMs)) << window.PageCaption(0).toStdString();
    ASSERT_TRUE(frame->GoForward());
    EXPECT_EQ(frame->LocationURL(), Url("/pomalu"));
}

// Web images load on the channel page, relative ones from the article's own address; with
// "Načítat obrázky z webu" off not one request leaves the page.
TEST_F(ChannelPageTest, ChannelPageLoadsWebImagesUnlessTheSettingIsOff)
{
    Server.Add("/obr/a.png", PngImage(40, 30, Qt::red));
    Server.Add("/clanky/obr/b.png", PngImage(20, 10, Qt::blue));
    Server.Add("/obr/c.png", PngImage(40, 30, Qt::green));
    Server.Add("/clanky/obr/d.png", PngImage(20, 10, Qt::yellow));
    StoreChannels({{"obrazky", {{"S obrázky", Server.Url("/clanky/x.html")}}},
                   {"bez", {{"Bez obrázků", Server.Url("/clanky/y.html")}}}},
                  {"<img src=\"" + Server.Url("/obr/a.png") + "\"> <img src=\"obr/b.png\">",
                   "<img src=\"" + Server.Url("/obr/c.png") + "\"> <img src=\"obr/d.png\">"});
    TfRssMain& window = OpenWindow();
    TIEBrowser* page = window.CurrentPage();

    ASSERT_TRUE(ShowChannelPage(0));
    EXPECT_TRUE(WaitUntil([&] { return Server.Hits("/obr/a.png") == 1 && Server.Hits("/clanky/obr/b.png") == 1; }, kWaitMs));
    const QString widths = "[...document.querySelectorAll('img')].map(i => i.naturalWidth).join(',')";
    EXPECT_TRUE(WaitUntil([&] { return RunScript(page, widths).toString() == "40,20"; }, kWaitMs))
        << RunScript(page, widths).toString().toStdString();

    window.Data().SetStoredValue("LoadWebImages", false);
    window.ApplyWebImagesSetting();
    const int before = Server.Requests();
    ASSERT_TRUE(ShowChannelPage(1));
    EXPECT_EQ(RunScript(page, "document.querySelectorAll('img').length").toInt(), 2);
    EXPECT_FALSE(WaitUntil([&] { return Server.Requests() > before; }, 2000)) << "an image was asked for";
    EXPECT_EQ(RunScript(page, widths).toString(), "0,0");

    // On again, the same page shows its images.
    window.Data().SetStoredValue("LoadWebImages", true);
    window.ApplyWebImagesSetting();
    page->Refresh2();
    EXPECT_TRUE(WaitUntil([&] { return Server.Hits("/obr/c.png") == 1 && Server.Hits("/clanky/obr/d.png") == 1; }, kWaitMs));
}
