// New windows, popups and other programs' addresses from real web pages in the real main
// window: windows a page writes itself, windows opened without a click, new windows to local
// or internal addresses, and links to addresses of other programs.

#include "tests/ui/browser/QtPrinters.h"
#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/browser/frBrowserWindow.h"
#include "ui/browser/frIEBrowser.h"
#include "ui/browser/uExternalLinks.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

using browser::TBrowserWindow;
using browser::TIEBrowser;

constexpr int kWaitMs = 30000;
// How long a refused window or question is given to show up anyway.
constexpr int kSettleMs = 1500;

// Records the addresses handed to the desktop for some schemes, in place of the programs
// that would open them.
class TDesktopRecorder : public QObject {
    Q_OBJECT
public:
    explicit TDesktopRecorder(QStringList schemes) : FSchemes(std::move(schemes))
    {
        for (const QString& scheme : FSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~TDesktopRecorder() override
    {
        for (const QString& scheme : FSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> Opened;

public slots:
    void Open(const QUrl& url) { Opened.append(url); }

private:
    QStringList FSchemes;
};

// The question box open now, if any.
QMessageBox* OpenQuestion()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// Answers the next question box with `answer` from within the box's own event loop, noting
// what it asked and which button was the default.
class TQuestionAnswerer : public QObject {
public:
    explicit TQuestionAnswerer(QMessageBox::StandardButton answer) : FAnswer(answer)
    {
        connect(&FPoll, &QTimer::timeout, this, [this] {
            QMessageBox* box = OpenQuestion();
            if (!box)
                return;
            Text = box->text();
            DefaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
            box->button(FAnswer)->click();
            Answered = true;
        });
        FPoll.start(20);
    }
    bool Answered = false;
    QString Text;
    bool DefaultIsNo = false;

private:
    QMessageBox::StandardButton FAnswer;
    QTimer FPoll;
};

QList<TBrowserWindow*> VisibleBrowserWindows()
{
    QList<TBrowserWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TBrowserWindow*>(widget); window && window->isVisible())
            windows.append(window);
    return windows;
}

void CloseBrowserWindows()
{
    for (TBrowserWindow* window : VisibleBrowserWindows())
        delete window;
}

// The markup of the document the frame shows, empty when the page gave none in time.
QString DocumentHtml(TIEBrowser* frame)
{
    QString html;
    bool done = false;
    frame->IE()->page()->toHtml([&](const QString& text) { html = text; done = true; });
    WaitUntil([&] { return done; }, kWaitMs);
    return html;
}

// A block element that fills the top of the page: the place to click.
std::string Clickable(const std::string& tagAndAttributes, const std::string& closing)
{
    return "<" + tagAndAttributes + " style='position:absolute;left:0;top:0;width:400px;height:150px;"
           "display:block'>klik</" + closing + ">";
}

class NewWindowsTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        WriteSettings([](TData& data) {
            data.SetStoredValue("AutoActualize", false);
            data.SetStoredValue("CatchWin", false);
        });
    }

    void TearDown() override
    {
        CloseBrowserWindows();
        TMainWindowTest::TearDown();
    }

    TfRssMain& OpenWindow()
    {
        TfRssMain& window = CreateWindow();
        window.FirstRunPending = false;
        EXPECT_TRUE(WaitUntil([&] { return window.Pages.size() == 1 && window.PageCaption(0) == "Zorvane"; }, kWaitMs));
        return window;
    }

    static bool Load(TIEBrowser* page, const QString& url)
    {
        QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
        return page->Navigate2(url) && done.wait(kWaitMs);
    }

    // Clicks the button at the top of the page once the page reports the pointer over it
    // (its title turns "nad"): the page is laid out and takes clicks then.
    static void ClickButton(TIEBrowser* page)
    {
        QWidget* input = page->IE()->focusProxy();
        ASSERT_NE(input, nullptr);
        int moves = 0;
        ASSERT_TRUE(WaitUntil([&] {
            QTest::mouseMove(input, QPoint(100 + ++moves % 2, 75));
            return page->IE()->page()->title() == "nad";
        }, kWaitMs));
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(100, 75));
    }

    // Clicks again when the first click had no effect within a while: on a loaded machine
    // the engine now and then drops a click that came right after the page was laid out.
    template <typename Click, typename Done>
    static bool ClickUntil(Click click, Done done)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            click();
            if (WaitUntil(done, kWaitMs / 3))
                return true;
        }
        return false;
    }

    // Clicks the link at the top of the page once the page reports the pointer over it (the
    // page is laid out and takes clicks then).
    static void ClickLink(TIEBrowser* page, QPoint at = QPoint(100, 75))
    {
        QWidget* input = page->IE()->focusProxy();
        ASSERT_NE(input, nullptr);
        page->window()->activateWindow();
        QSignalSpy hovered(page->IE()->page(), &QWebEnginePage::linkHovered);
        // The page reports a link only when the pointer comes onto it, and the pointer may
        // still be over it from the last click: move off the link and back each time.
        ASSERT_TRUE(WaitUntil([&] {
            QTest::mouseMove(input, at + QPoint(0, 200));
            QTest::mouseMove(input, at);
            return !hovered.isEmpty() && !hovered.last().at(0).toString().isEmpty();
        }, kWaitMs));
        QTest::mouseClick(input, Qt::LeftButton, {}, at);
    }
};

} // namespace

TEST_F(NewWindowsTest, WindowsThatTheirPageWritesShowTheDocumentAndTheProgramLives)
{
    struct TCase {
        const char* Name;
        std::string Script;   // the button's click handler
        std::string Shown;    // what the new window shows
        bool ClosesItself;    // the opener closes the window again
    };
    const std::vector<TCase> cases{
        {"written at once", "var w=window.open('about:blank');w.document.write('<b>x</b>')", "<b>x</b>", false},
        {"no address, written later",
         "var w=window.open('');setTimeout(function(){w.document.write('<b>pozdeji</b>');w.document.close()},300)",
         "<b>pozdeji</b>", false},
        {"the window's script reaches its opener",
         "var w=window.open('about:blank');w.document.write('<i>y</i><script>opener.document.title=\\'z\\'</script>')",
         "<i>y</i>", false},
        {"written, then closed by the opener",
         "var w=window.open('about:blank');w.document.write('<b>x</b>');setTimeout(function(){w.close()},700)",
         "<b>x</b>", true},
        {"a web address, written before it loads",
         "var w=window.open('/later');w.document.write('<b>x</b>')", "<p>z adresy</p>", false},
        {"ten at once",
         "for(var i=0;i<10;i++){var w=window.open('about:blank');w.document.write('<b>okno'+i+'</b>')}",
         "<b>okno0</b>", false},
    };
    testnet::TEndpoint later = HtmlPage("Později", "<p>z adresy</p>");
    later.Delay = std::chrono::milliseconds(1500); // the opener writes long before it loads
    Server.Add("/later", later);
    TfRssMain& window = OpenWindow();
    TIEBrowser* page = window.CurrentPage();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = "/opener" + std::to_string(&c - cases.data());
        // The title tells that the click reached the page: it is not repeated then.
        Server.Add(path, HtmlPage("Otvírač", Clickable("button onmouseover=\"document.title='nad'\" onclick=\"document.title='klik';"
                                                        + c.Script + "\"", "button")));
        ASSERT_TRUE(Load(page, Url(path)));
        ASSERT_TRUE(ClickUntil([&] { ClickButton(page); }, [&] {
            return page->IE()->page()->title() != "nad" || !VisibleBrowserWindows().isEmpty();
        }));

        TBrowserWindow* opened = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            const QList<TBrowserWindow*> windows = VisibleBrowserWindows();
            if (windows.size() == 1 && DocumentHtml(windows.front()->Frame()).contains(QString::fromStdString(c.Shown)))
                opened = windows.front();
            return opened != nullptr;
        }, kWaitMs)) << VisibleBrowserWindows().size() << " windows";
        EXPECT_EQ(opened->parentWidget(), &window);
        if (c.ClosesItself)
            EXPECT_TRUE(WaitUntil([] { return VisibleBrowserWindows().isEmpty(); }, kWaitMs));
        if (std::string(c.Name) == "the window's script reaches its opener")
            EXPECT_TRUE(WaitUntil([&] { return page->IE()->page()->title() == "z"; }, kWaitMs));
        QTest::qWait(300); // the window is painted a few times
        EXPECT_LE(VisibleBrowserWindows().size(), 1) << "one click opens one window";
        CloseBrowserWindows();
    }
}

TEST_F(NewWindowsTest, OnlyAClickOpensAWindowAndNeverToALocalOrInternalAddress)
{
    // The page's own script opens windows as it loads; the title says it is done.
    Server.Add("/popups", HtmlPage("Vyskakovací",
        "<script>for(var i=0;i<5;i++){window.open('/target?'+i)}"
        "window.open('about:blank');document.title='hotovo'</script>"));
    Server.Add("/target", HtmlPage("Cíl"));
    const std::vector<std::string> refused{"qrc:/qt-project.org/qmessagebox/images/qtlogo-64.png",
                                           "file:///etc/passwd", "data:text/html,<b>data</b>",
                                           "view-source:" + Server.Url("/target"), "chrome://gpu"};
    TfRssMain& window = OpenWindow();
    TIEBrowser* page = window.CurrentPage();
    ASSERT_TRUE(Load(page, Url("/popups")));
    ASSERT_TRUE(WaitUntil([&] { return page->IE()->page()->title() == "hotovo"; }, kWaitMs));
    QTest::qWait(kSettleMs);
    EXPECT_TRUE(VisibleBrowserWindows().isEmpty());
    EXPECT_EQ(window.Pages.size(), 1);
    EXPECT_EQ(Server.Hits("/target?0"), 0);
    CloseBrowserWindows(); // each address below on its own

    for (const std::string& address : refused) {
        SCOPED_TRACE(address);
        const std::string path = "/links" + std::to_string(&address - refused.data());
        Server.Add(path, HtmlPage("Odkazy", Clickable("a href='" + address + "' target='_blank'", "a")));
        ASSERT_TRUE(Load(page, Url(path)));
        ClickLink(page);
        QTest::qWait(kSettleMs);
        EXPECT_TRUE(VisibleBrowserWindows().isEmpty());
        EXPECT_EQ(window.Pages.size(), 1);
        EXPECT_EQ(page->LocationURL(), Url(path));
    }

    // The same click on a web address does open it.
    const int hits = Server.Hits("/target");
    Server.Add("/weblink", HtmlPage("Odkazy", Clickable("a href='/target' target='_blank'", "a")));
    ASSERT_TRUE(Load(page, Url("/weblink")));
    ASSERT_TRUE(ClickUntil([&] { ClickLink(page); },
                           [&] { return !VisibleBrowserWindows().isEmpty() || Server.Hits("/target") > hits; }));
    EXPECT_TRUE(WaitUntil([&] {
        const QList<TBrowserWindow*> windows = VisibleBrowserWindows();
        return windows.size() == 1 && windows.front()->Frame()->LocationURL() == Url("/target");
    }, kWaitMs));
    EXPECT_EQ(Server.Hits("/target"), hits + 1);
}

TEST_F(NewWindowsTest, OtherProgramsAddressesOpenOnlyAfterTheUsersClickAndYes)
{
    TDesktopRecorder desktop({"ssh", "smb", "vscode", "mailto"});
    Server.Add("/redir", testnet::Redirect("ssh://x/"));
    TfRssMain& window = OpenWindow();
    TIEBrowser* page = window.CurrentPage();

    struct TCase {
        const char* Name;
        std::string Link;
        QString Address; // what is asked about and opened
        QString Scheme;
    };
    const std::vector<TCase> cases{
        {"ssh", "ssh://x/", "ssh://x/", "ssh"},
        {"smb", "smb://server/share", "smb://server/share", "smb"},
        {"vscode", "vscode://file/etc/passwd", "vscode://file/etc/passwd", "vscode"},
        {"mailto with an attachment", "mailto:x@y?attach=/etc/passwd", "mailto:x@y?attach=/etc/passwd", "mailto"},
        {"web address redirected", Server.Url("/redir"), "ssh://x/", "ssh"},
        {"new window", "ssh://okno/\" target=\"_blank", "ssh://okno/", "ssh"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = "/ext" + std::to_string(&c - cases.data());
        Server.Add(path, HtmlPage("Odkaz", Clickable("a href=\"" + c.Link + "\"", "a")));
        ASSERT_TRUE(Load(page, Url(path)));
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            desktop.Opened.clear();
            TQuestionAnswerer question(answer);
            // A click that reached the page is not repeated: a second one would ask again later,
            // during the next case. The redirected link asks only after the server's answer.
            const int redirects = Server.Hits("/redir");
            ASSERT_TRUE(ClickUntil([&] { ClickLink(page); },
                                   [&] { return question.Answered || Server.Hits("/redir") > redirects; }));
            ASSERT_TRUE(WaitUntil([&] { return question.Answered; }, kWaitMs));
            EXPECT_EQ(question.Text, browser::ExternalLinkQuestion(QUrl(c.Address)));
            EXPECT_TRUE(question.Text.contains(QStringLiteral("„%1“").arg(c.Scheme)));
            EXPECT_TRUE(question.DefaultIsNo);
            if (answer == QMessageBox::Yes) {
                ASSERT_FALSE(desktop.Opened.isEmpty());
                for (const QUrl& opened : desktop.Opened)
                    EXPECT_EQ(opened, QUrl(c.Address));
            }
            else {
                QTest::qWait(300);
                EXPECT_TRUE(desktop.Opened.isEmpty());
            }
        }
        EXPECT_EQ(page->LocationURL(), Url(path)) << "the page stays";
        EXPECT_TRUE(VisibleBrowserWindows().isEmpty());
    }

    // A page's script without a click: no question, nothing opened.
    desktop.Opened.clear();
    TQuestionAnswerer question(QMessageBox::Yes);
    Server.Add("/scripted", HtmlPage("Skript",
        "<script>location='smb://server/share';setTimeout(function(){location='" + Server.Url("/redir") +
        "'},100);setTimeout(function(){document.title='hotovo'},600)</script>"));
    ASSERT_TRUE(Load(page, Url("/scripted")));
    ASSERT_TRUE(WaitUntil([&] { return page->IE()->page()->title() == "hotovo"; }, kWaitMs));
    QTest::qWait(kSettleMs);
    EXPECT_FALSE(question.Answered) << question.Text.toStdString();
    EXPECT_TRUE(desktop.Opened.isEmpty());
}

TEST_F(NewWindowsTest, ARedirectToAnotherProgramFromTheChannelPageAsksFirst)
{
    TDesktopRecorder desktop({"ssh"});
    Server.Add("/redir-ssh", testnet::Redirect("ssh://x/"));
    WriteDataXml({{"Kanál", Server.Url("/feed.xml"), {{"Přesměrovaný", Server.Url("/redir-ssh")}}}});
    TfRssMain& window = OpenWindow();
    TIEBrowser* page = window.CurrentPage();

    // The channel's page, as the tree's menu shows it.
    TRssTree* tree = window.RssTree;
    const QPoint rowCenter = tree->visualRect(RowIndex(0)).center();
    emit tree->customContextMenuRequested(rowCenter);
    window.TreeMenu->hide();
    QSignalSpy done(page, &TIEBrowser::NavigateComplete2);
    window.AcChannelToWin->trigger();
    ASSERT_TRUE(done.wait(kWaitMs));

    // The article's link on it, where the page lays it out.
    QVariant center;
    bool answered = false;
    page->IE()->page()->runJavaScript(
        "(function(){var a=document.querySelector('a[href*=\"redir-ssh\"]');if(!a)return null;"
        "var r=a.getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()",
        QWebEngineScript::ApplicationWorld, [&](const QVariant& value) { center = value; answered = true; });
    ASSERT_TRUE(WaitUntil([&] { return answered; }, kWaitMs));
    const QVariantList xy = center.toList();
    ASSERT_EQ(xy.size(), 2) << "the article's link is on the channel page";
    const QPoint link(qRound(xy.at(0).toDouble()), qRound(xy.at(1).toDouble()));

    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        desktop.Opened.clear();
        TQuestionAnswerer question(answer);
        ASSERT_TRUE(ClickUntil([&] { ClickLink(page, link); }, [&] { return question.Answered; }));
        EXPECT_EQ(question.Text, browser::ExternalLinkQuestion(QUrl("ssh://x/")));
        if (answer == QMessageBox::Yes) {
            ASSERT_FALSE(desktop.Opened.isEmpty());
            for (const QUrl& opened : desktop.Opened)
                EXPECT_EQ(opened, QUrl("ssh://x/"));
        }
        else {
            QTest::qWait(300);
            EXPECT_TRUE(desktop.Opened.isEmpty());
        }
    }
}

#include "test_NewWindows.moc"
