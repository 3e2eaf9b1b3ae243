#include "ui/browser/frIEBrowser.h"
#include "ui/browser/frBrowserWindow.h"
#include "ui/browser/frmLogin.h"
#include "ui/browser/uOfflinePage.h"
#include "ui/browser/uOwnPages.h"

#include "QtPrinters.h"
#include "TestHttpServer.h"

#include <QAction>
#include <QApplication>
#include <QAuthenticator>
#include <QLineEdit>
#include <QToolBar>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>

using browser::TBrowser;
using browser::TIEBrowser;
using browser::TNewWindowRequest;
using browser::TTabSheet;

namespace {

// Every wait in these tests ends after this long.
constexpr int kWaitMs = 30000;

// A tab page that remembers what the frame wrote.
struct TCaptionSheet : TTabSheet {
    QString Caption = browser::LoadingCaption();
    int Writes = 0;
    void SetCaption(const QString& caption) override
    {
        Caption = caption;
        ++Writes;
    }
};

QByteArray Page(const QByteArray& head, const QByteArray& body = "<p>obsah</p>")
{
    return "<!DOCTYPE html><html><head><meta charset='utf-8'>" + head + "</head><body>" + body
        + "</body></html>";
}

std::unique_ptr<TIEBrowser> NewFrame()
{
    auto frame = std::make_unique<TIEBrowser>();
    frame->resize(800, 600);
    frame->show();
    return frame;
}

// Runs the event loop until the condition holds, at most kWaitMs. (A running loop, not
// a loop of sleeps: the engine's own work is done on this thread's event loop.)
bool WaitFor(const std::function<bool()>& condition)
{
    if (condition())
        return true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    bool met = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        met = condition();
        if (met || clock.elapsed() > kWaitMs)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return met;
}

// The text of the document in view (read without the page's scripts).
QString PlainText(TIEBrowser& frame)
{
    QString text;
    bool answered = false;
    frame.IE()->page()->toPlainText([&](const QString& value) {
        text = value;
        answered = true;
    });
    EXPECT_TRUE(WaitFor([&] { return answered; }));
    return text;
}

// Navigates and waits for the end of the navigation; false when it did not end in time.
bool Load(TIEBrowser& frame, const QUrl& url)
{
    QSignalSpy done(&frame, &TIEBrowser::NavigateComplete2);
    return frame.Navigate2(url.toString()) && done.wait(kWaitMs);
}

QVariant RunScript(TIEBrowser& frame, const QString& script)
{
    QVariant result;
    bool answered = false;
    frame.IE()->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        answered = true;
    });
    EXPECT_TRUE(WaitFor([&] { return answered; })) << script.toStdString();
    return result;
}

class BrowserFrame : public ::testing::Test {
protected:
    TTestHttpServer Server;
};

} // namespace

TEST_F(BrowserFrame, TabCaptionFollowsTheDocumentTitle)
{
    struct TCase {
        const char* Path;
        QByteArray Head;
        QString Caption;
    };
    const TCase cases[] = {
        {"/trimmed", "<title> \t\n Zprávy z domova \n</title>", QString::fromUtf8("Zprávy z domova")},
        {"/exact", "<title>12345678901234567890</title>", "12345678901234567890"},
        {"/long", "<title>Příliš žluťoučký kůň úpěl ďábelské ódy</title>",
         QString::fromUtf8("Příliš žluťoučký kůň...")},
        {"/blank", "<title>    </title>", QString::fromUtf8("Bez názvu")},
        {"/none", "", QString::fromUtf8("Bez názvu")},
    };
    auto frame = NewFrame();
    TCaptionSheet sheet;
    frame->SetTabSheet(&sheet);
    QSignalSpy complete(frame.get(), &TBrowser::PageComplete);
    for (const TCase& c : cases) {
        Server.Route(c.Path, Page(c.Head));
        complete.clear();
        ASSERT_TRUE(frame->Navigate2(Server.Url(c.Path).toString()));
        ASSERT_TRUE(complete.wait(kWaitMs)) << c.Path;
        EXPECT_EQ(sheet.Caption, c.Caption) << c.Path;
        EXPECT_EQ(complete.first().at(1).toUrl(), Server.Url(c.Path)) << c.Path;
    }
}

TEST_F(BrowserFrame, DetachedFrameTouchesNoCaption)
{
    Server.Route("/first", Page("<title>První</title>"));
    Server.Route("/second", Page("<title>Druhá</title>"));
    auto frame = NewFrame();
    TCaptionSheet sheet;
    frame->SetTabSheet(&sheet);
    QSignalSpy complete(frame.get(), &TBrowser::PageComplete);
    ASSERT_TRUE(frame->Navigate2(Server.Url("/first").toString()));
    ASSERT_TRUE(complete.wait(kWaitMs));
    ASSERT_EQ(sheet.Caption, QString::fromUtf8("První"));

    frame->SetTabSheet(nullptr);
    ASSERT_TRUE(Load(*frame, Server.Url("/second")));
    // A script answered after the load finished: any title query of the frame is answered too.
    EXPECT_EQ(RunScript(*frame, "document.title").toString(), QString::fromUtf8("Druhá"));
    EXPECT_EQ(sheet.Caption, QString::fromUtf8("První"));
    EXPECT_EQ(sheet.Writes, 1);
    EXPECT_EQ(complete.count(), 1);
}

TEST_F(BrowserFrame, BackAndForwardFollowTheHistory)
{
    Server.Route("/a", Page("<title>A</title>"));
    Server.Route("/b", Page("<title>B</title>"));
    auto frame = NewFrame();
    QSignalSpy states(frame.get(), &TBrowser::StateChange);
    EXPECT_FALSE(frame->CanGoBack());
    EXPECT_FALSE(frame->CanGoForward());
    EXPECT_FALSE(frame->GoBack());

    ASSERT_TRUE(Load(*frame, Server.Url("/a")));
    EXPECT_FALSE(frame->CanGoBack());
    ASSERT_TRUE(Load(*frame, Server.Url("/b")));
    ASSERT_TRUE(WaitFor([&] { return frame->CanGoBack(); }));
    EXPECT_FALSE(frame->CanGoForward());
    EXPECT_GT(states.count(), 0);
    EXPECT_EQ(states.last().at(0).value<TBrowser*>(), frame.get());

    QSignalSpy done(frame.get(), &TIEBrowser::NavigateComplete2);
    ASSERT_TRUE(frame->GoBack());
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(frame->LocationURL(), Server.Url("/a").toString());
    ASSERT_TRUE(WaitFor([&] { return frame->CanGoForward() && !frame->CanGoBack(); }));

    done.clear();
    ASSERT_TRUE(frame->GoForward());
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(frame->LocationURL(), Server.Url("/b").toString());
    ASSERT_TRUE(WaitFor([&] { return frame->CanGoBack() && !frame->CanGoForward(); }));
}

TEST(BrowserFrameState, CommandStateNotifications)
{
    TIEBrowser frame;
    QSignalSpy states(&frame, &TBrowser::StateChange);

    frame.IECommandStateChange(browser::CSC_NAVIGATEFORWARD, true);
    EXPECT_TRUE(frame.CanGoForward());
    EXPECT_FALSE(frame.CanGoBack());
    EXPECT_EQ(states.count(), 1);

    frame.IECommandStateChange(browser::CSC_NAVIGATEBACK, true);
    frame.IECommandStateChange(browser::CSC_NAVIGATEBACK, false);
    EXPECT_FALSE(frame.CanGoBack());
    EXPECT_TRUE(frame.CanGoForward());
    EXPECT_EQ(states.count(), 3);

    frame.IECommandStateChange(browser::CSC_UPDATECOMMANDS, true);
    frame.IECommandStateChange(7, true);
    EXPECT_FALSE(frame.CanGoBack());
    EXPECT_EQ(states.count(), 3);

    // The same value twice is reported twice.
    frame.IECommandStateChange(browser::CSC_NAVIGATEBACK, false);
    EXPECT_EQ(states.count(), 4);
}

TEST_F(BrowserFrame, NavigationCompleteReportsTheAddress)
{
    Server.Route("/clanek?id=1&x=2", Page("<title>Článek</title>"));
    auto frame = NewFrame();
    QSignalSpy done(frame.get(), &TIEBrowser::NavigateComplete2);

    // Typed as a user would: no scheme.
    const QString typed = QStringLiteral("127.0.0.1:%1/clanek?id=1&x=2").arg(Server.Port());
    ASSERT_TRUE(frame->Navigate2(typed));
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(done.first().at(0).value<TIEBrowser*>(), frame.get());
    EXPECT_EQ(done.first().at(1).toUrl(), Server.Url("/clanek?id=1&x=2"));
    EXPECT_TRUE(done.first().at(2).toBool());
    EXPECT_EQ(Server.Hits("/clanek?id=1&x=2"), 1);

    // A failed navigation is reported too, so that the owner stops waiting for it.
    done.clear();
    const QUrl refused(QStringLiteral("http://127.0.0.1:%1/nikde").arg(UnusedLoopbackPort()));
    ASSERT_TRUE(frame->Navigate2(refused.toString()));
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(done.first().at(1).toUrl(), refused);
    EXPECT_FALSE(done.first().at(2).toBool());
}

TEST_F(BrowserFrame, ScriptAddressesAreNotNavigated)
{
    Server.Route("/page", Page("<title>Stránka</title>"));
    auto frame = NewFrame();
    ASSERT_TRUE(Load(*frame, Server.Url("/page")));

    const QString scripts[] = {
        "javascript:document.title='hacked'",
        "  JavaScript:document.title='hacked'",
        "java\tscript:document.title='hacked'",
        "\njavascript:document.title='hacked'",
        "vbscript:msgbox(1)",
        "VBScript:msgbox(1)",
        "",
        "   ",
    };
    for (const QString& address : scripts)
        EXPECT_FALSE(frame->Navigate2(address)) << address.toStdString();
    EXPECT_EQ(RunScript(*frame, "document.title").toString(), QString::fromUtf8("Stránka"));
    EXPECT_EQ(frame->LocationURL(), Server.Url("/page").toString());
}

TEST_F(BrowserFrame, LinkWithTargetWindowReachesTheOwner)
{
    Server.Route("/links", Page("<title>Odkazy</title>",
                                "<a id='l' href='/target' target='_blank' style='position:absolute;"
                                "left:0;top:0;width:400px;height:150px;display:block'>odkaz</a>"
                                "<button onclick=\"window.open('/scripted')\" style='position:absolute;"
                                "left:0;top:300px;width:400px;height:150px'>okno</button>"));
    Server.Route("/target", Page("<title>Cíl</title>"));
    Server.Route("/scripted", Page("<title>Skript</title>"));
    auto frame = NewFrame();
    ASSERT_TRUE(Load(*frame, Server.Url("/links")));

    std::vector<TNewWindowRequest> asked;
    std::unique_ptr<TIEBrowser> tab;
    frame->SetOnNewWindow2([&](TIEBrowser& source, const TNewWindowRequest& request) -> TIEBrowser* {
        EXPECT_EQ(&source, frame.get());
        asked.push_back(request);
        if (!request.FromLink)
            return nullptr;
        tab = NewFrame();
        return tab.get();
    });

    // The mouse over the link shows its address as the status text.
    QSignalSpy status(frame.get(), &TIEBrowser::StatusTextChange);
    QWidget* input = frame->IE()->focusProxy();
    ASSERT_NE(input, nullptr);
    const QPoint overLink(100, 75);
    ASSERT_TRUE(WaitFor([&] {
        QTest::mouseMove(input, overLink);
        return !status.isEmpty() && status.last().at(1).toString() == Server.Url("/target").toString();
    }));

    QTest::mouseClick(input, Qt::LeftButton, {}, overLink);
    ASSERT_TRUE(WaitFor([&] { return !asked.empty(); }));
    EXPECT_EQ(asked.front().Url, Server.Url("/target"));
    EXPECT_TRUE(asked.front().FromLink);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(WaitFor([&] { return tab->LocationURL() == Server.Url("/target").toString(); }));
    ASSERT_TRUE(WaitFor([&] { return Server.Hits("/target") == 1; }));

    // A window opened by a script from a button is not attributed to a link: the owner
    // declines it and it opens in a separate window.
    const QPoint overButton(100, 375);
    ASSERT_TRUE(WaitFor([&] {
        QTest::mouseMove(input, overButton);
        return !status.isEmpty() && status.last().at(1).toString().isEmpty();
    }));
    QTest::mouseClick(input, Qt::LeftButton, {}, overButton);
    ASSERT_TRUE(WaitFor([&] { return asked.size() == 2; }));
    EXPECT_EQ(asked.back().Url, Server.Url("/scripted"));
    EXPECT_FALSE(asked.back().FromLink);
    ASSERT_TRUE(WaitFor([&] { return Server.Hits("/scripted") == 1; }));
    browser::TBrowserWindow* separate = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* candidate = qobject_cast<browser::TBrowserWindow*>(widget);
            if (candidate && candidate->isVisible())
                separate = candidate;
        }
        return separate && separate->Frame()->LocationURL() == Server.Url("/scripted").toString();
    }));
    // It belongs to the source's window, so it goes away with the program.
    EXPECT_EQ(separate->parentWidget(), frame->window());
    // Its navigation bar: the address, and back, forward, stop and reload.
    EXPECT_TRUE(WaitFor([&] { return separate->Address->text() == Server.Url("/scripted").toString(); }));
    for (const char* name : {"AcBack", "AcForward", "AcStop", "AcReload"}) {
        auto* action = separate->findChild<QAction*>(name);
        EXPECT_TRUE(action && separate->NavigationBar->actions().contains(action)) << name;
    }
    // Enter navigates to the typed address; back returns along the history.
    for (const char* path : {"/typed", "/typed2"}) {
        Server.Route(path, Page("<title>Napsaná</title>"));
        separate->Address->setText(Server.Url(path).toString());
        QTest::keyClick(separate->Address, Qt::Key_Return);
        ASSERT_TRUE(WaitFor([&] { return separate->Frame()->LocationURL() == Server.Url(path).toString(); }));
    }
    auto* back = separate->findChild<QAction*>("AcBack");
    ASSERT_TRUE(WaitFor([&] { return back->isEnabled(); }));
    back->trigger();
    ASSERT_TRUE(WaitFor([&] { return separate->Address->text() == Server.Url("/typed").toString(); }));
    delete separate;
}

// The refused address is in the offline page's text, and a web address may carry anything:
// the page showing it runs no script, and the address box shows the refused address.
TEST_F(BrowserFrame, TheOfflinePageIsAnOwnPageWithoutScripts)
{
    const QUrl refused = Server.Url("/a?q=1&x=%C4%8Dl%C3%A1nek#k");
    auto frame = NewFrame();
    frame->SetOffline(true);
    QSignalSpy done(frame.get(), &TIEBrowser::NavigateComplete2);
    ASSERT_TRUE(frame->Navigate2(refused.toString()));
    ASSERT_TRUE(WaitFor([&] {
        return frame->IE()->page()->title() == "Pracuji offline" && !frame->IE()->page()->isLoading();
    }));
    QWebEnginePage* page = frame->IE()->page();
    EXPECT_TRUE(frame->ShowsOwnPage());
    EXPECT_EQ(page->profile(), browser::OwnPagesProfile());
    EXPECT_FALSE(page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
    EXPECT_EQ(page->url().scheme(), "zorvane");
    EXPECT_EQ(frame->LocationURL(), refused.toString());
    EXPECT_TRUE(PlainText(*frame).contains(refused.toDisplayString()));
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done.first().at(1).toUrl(), refused);
    EXPECT_FALSE(done.first().at(2).toBool());
    EXPECT_EQ(Server.Hits("/a"), 0);
}

// Back from the offline page shows the page before it, whether a web page or an own page,
// and Forward the offline page again, which Reload online replaces by the refused document.
TEST_F(BrowserFrame, BackFromTheOfflinePageReturnsToThePageBefore)
{
    Server.Route("/before", Page("<title>Předtím</title>"));
    Server.Route("/refused", Page("<title>Odmítnutá</title>"));
    browser::SetOwnPageProvider("testbefore", [](const QUrl&) {
        return std::optional<browser::TOwnContent>(
            {"text/html;charset=utf-8", Page("<title>Předtím</title>")});
    });
    for (const QUrl& before : {Server.Url("/before"), QUrl("zorvane://testbefore/")}) {
        SCOPED_TRACE(before.toString().toStdString());
        const int hits = Server.Hits("/refused");
        const QUrl refused = Server.Url("/refused");
        auto frame = NewFrame();
        ASSERT_TRUE(Load(*frame, before));
        frame->SetOffline(true);
        ASSERT_TRUE(frame->Navigate2(refused.toString()));
        const auto shows = [&](const QUrl& url, const QString& title) {
            return WaitFor([&] {
                return frame->LocationURL() == url.toString() && frame->IE()->page()->title() == title
                    && !frame->IE()->page()->isLoading();
            });
        };
        ASSERT_TRUE(shows(refused, "Pracuji offline"));
        ASSERT_TRUE(WaitFor([&] { return frame->CanGoBack(); }));
        ASSERT_TRUE(frame->GoBack());
        ASSERT_TRUE(shows(before, QString::fromUtf8("Předtím")));
        ASSERT_TRUE(WaitFor([&] { return frame->CanGoForward(); }));
        ASSERT_TRUE(frame->GoForward());
        ASSERT_TRUE(shows(refused, "Pracuji offline"));
        EXPECT_EQ(Server.Hits("/refused"), hits);

        frame->SetOffline(false);
        frame->Refresh2();
        ASSERT_TRUE(shows(refused, QString::fromUtf8("Odmítnutá")));
        EXPECT_FALSE(frame->ShowsOwnPage());
    }
    browser::SetOwnPageProvider("testbefore", {});
}

TEST(OfflinePageAddress, CarriesTheRefusedAddressWhole)
{
    for (const char* address : {"http://example.cz/", "https://example.cz/a?b=1&c=%26d+e#f",
                                "http://example.cz/%C5%BElu%C5%A5ou%C4%8Dk%C3%BD k\u016f\u0148",
                                "ftp://[::1]:2121/x%2Fy=z"}) {
        const QUrl refused(QString::fromUtf8(address));
        const QUrl own = browser::OfflinePageAddress(refused);
        EXPECT_EQ(own.scheme(), "zorvane") << address;
        EXPECT_EQ(own.host(), "offline") << address;
        EXPECT_EQ(browser::RefusedDocumentOf(own), refused) << own.toString().toStdString();
        EXPECT_EQ(browser::RefusedDocumentOf(QUrl(own.toString(QUrl::FullyEncoded))), refused)
            << "as the engine hands it back: " << address;
    }
    for (const char* other : {"zorvane://start/", "zorvane://offline/", "zorvane://channel/?url=http://a/",
                              "http://offline/?url=http://a/"})
        EXPECT_TRUE(browser::RefusedDocumentOf(QUrl(other)).isEmpty()) << other;
}

TEST_F(BrowserFrame, OfflinePageRefusesNetworkRequests)
{
    Server.Route("/online", Page("<title>Online</title>"));
    Server.Route("/img.png", QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="),
        "image/png");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString localPath = folder.filePath("local.htm");
    {
        QFile local(localPath);
        ASSERT_TRUE(local.open(QIODevice::WriteOnly));
        local.write(Page("<title>Místní</title>",
                         "<img id='i' src='" + Server.Url("/img.png").toString().toUtf8() + "'>"));
    }

    auto offline = NewFrame();
    TCaptionSheet sheet;
    offline->SetTabSheet(&sheet);
    auto online = NewFrame();
    EXPECT_FALSE(offline->Offline());
    offline->SetOffline(true);
    EXPECT_TRUE(offline->Offline());
    EXPECT_FALSE(online->Offline());

    QSignalSpy done(offline.get(), &TIEBrowser::NavigateComplete2);
    ASSERT_TRUE(offline->Navigate2(Server.Url("/online").toString()));
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_FALSE(done.first().at(2).toBool());
    EXPECT_EQ(Server.Hits("/online"), 0);
    // Our own page stands in for the refused one, and says how to go back online.
    ASSERT_TRUE(WaitFor([&] { return PlainText(*offline).contains("Program pracuje offline"); }));
    const QString text = PlainText(*offline);
    EXPECT_TRUE(text.contains(Server.Url("/online").toString())) << text.toStdString();
    EXPECT_TRUE(text.contains("Pracovat offline")) << text.toStdString();
    ASSERT_TRUE(WaitFor([&] { return sheet.Caption == "Pracuji offline"; }));
    EXPECT_EQ(done.size(), 1) << "the offline page is no navigation of the user's";
    EXPECT_EQ(offline->LocationURL(), Server.Url("/online").toString()) << "the address reloaded";

    // Only that page is offline.
    ASSERT_TRUE(Load(*online, Server.Url("/online")));
    EXPECT_EQ(Server.Hits("/online"), 1);

    // A local document still loads, without its network image (which it loads online).
    done.clear();
    ASSERT_TRUE(offline->Navigate2(localPath));
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_TRUE(done.first().at(2).toBool());
    ASSERT_TRUE(WaitFor([&] {
        return RunScript(*offline, "(function(){var i=document.getElementById('i');"
                                   "return !!i && i.complete && i.naturalWidth === 0;})()").toBool();
    }));
    EXPECT_EQ(Server.Hits("/img.png"), 0);

    offline->SetOffline(false);
    done.clear();
    offline->Refresh2();
    ASSERT_TRUE(done.wait(kWaitMs));
    ASSERT_TRUE(WaitFor([&] { return Server.Hits("/img.png") == 1; }));
}

// Back online, reloading the offline page loads the document it stood for, whenever the
// reload comes: while the offline page is loading, when its title has come but its load has
// not ended yet, or once it is shown.
TEST_F(BrowserFrame, ReloadingTheOfflinePageOnlineLoadsTheRefusedDocument)
{
    enum class When { WhileItLoads, AtItsTitle, OnceShown };
    const struct {
        When when;
        QString path;
    } cases[] = {{When::WhileItLoads, "/clanek-1"}, {When::AtItsTitle, "/clanek-2"}, {When::OnceShown, "/clanek-3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Server.Route(c.path, Page("<title>Článek</title>"));
        auto frame = NewFrame();
        frame->SetOffline(true);
        QSignalSpy done(frame.get(), &TIEBrowser::NavigateComplete2);
        bool reloaded = false;
        const auto reloadOnline = [&] {
            if (std::exchange(reloaded, true))
                return;
            frame->SetOffline(false);
            frame->Refresh2();
        };
        if (c.when == When::WhileItLoads) {
            // Queued: runs right after the refused load's end has started the offline page.
            QObject::connect(frame.get(), &TIEBrowser::NavigateComplete2, frame.get(),
                             [&](TIEBrowser*, const QUrl&, bool ok) { if (!ok) reloadOnline(); },
                             Qt::QueuedConnection);
        } else if (c.when == When::AtItsTitle) {
            // The offline page's own page is in view once its document commits.
            QObject::connect(frame.get(), &TIEBrowser::LocationChange, frame.get(), [&] {
                if (frame->ShowsOwnPage())
                    QObject::connect(frame->IE()->page(), &QWebEnginePage::titleChanged, frame.get(),
                                     [&](const QString& title) { if (title == "Pracuji offline") reloadOnline(); });
            });
        }
        ASSERT_TRUE(frame->Navigate2(Server.Url(c.path).toString()));
        if (c.when == When::OnceShown) {
            ASSERT_TRUE(WaitFor([&] {
                return frame->IE()->page()->title() == "Pracuji offline" && !frame->IE()->page()->isLoading();
            }));
            EXPECT_EQ(Server.Hits(c.path), 0);
            reloadOnline();
        }
        // The refused load ends first; the next end is the document's.
        ASSERT_TRUE(WaitFor([&] { return done.size() >= 2; }));
        EXPECT_TRUE(reloaded);
        EXPECT_FALSE(done.at(0).at(2).toBool());
        EXPECT_TRUE(done.at(1).at(2).toBool());
        EXPECT_EQ(Server.Hits(c.path), 1);
        EXPECT_EQ(RunScript(*frame, "document.title").toString(), "Článek");
    }
}

TEST_F(BrowserFrame, HomeIsTheConfiguredHomePageElseBlank)
{
    Server.Route("/home", Page("<title>Domů</title>"));
    auto frame = NewFrame();
    ASSERT_TRUE(Load(*frame, Server.Url("/home")));

    qunsetenv("WWW_HOME");
    QSignalSpy done(frame.get(), &TIEBrowser::NavigateComplete2);
    frame->GoHome();
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(frame->LocationURL(), "about:blank");
    EXPECT_EQ(Server.Hits("/home"), 1);

    qputenv("WWW_HOME", Server.Url("/home").toString().toUtf8());
    done.clear();
    frame->GoHome();
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_EQ(frame->LocationURL(), Server.Url("/home").toString());
    EXPECT_EQ(Server.Hits("/home"), 2);

    qputenv("WWW_HOME", "javascript:alert(1)");
    EXPECT_EQ(TIEBrowser::HomePageUrl(), QUrl("about:blank"));
    qunsetenv("WWW_HOME");
}

TEST_F(BrowserFrame, UnboundFrameReportsNothing)
{
    Server.Route("/quiet", Page("<title>Ticho</title>"));
    auto frame = NewFrame();
    TCaptionSheet sheet;
    frame->SetTabSheet(&sheet);
    QSignalSpy states(frame.get(), &TBrowser::StateChange);
    QSignalSpy complete(frame.get(), &TBrowser::PageComplete);
    QSignalSpy done(frame.get(), &TIEBrowser::NavigateComplete2);
    QSignalSpy pageDone(frame->IE()->page(), &QWebEnginePage::loadFinished);

    frame->Stop();
    frame->UnbindNotifications();
    ASSERT_TRUE(frame->Navigate2(Server.Url("/quiet").toString()));
    ASSERT_TRUE(pageDone.wait(kWaitMs));
    EXPECT_EQ(RunScript(*frame, "document.title").toString(), QString::fromUtf8("Ticho"));
    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(complete.count(), 0);
    EXPECT_EQ(done.count(), 0);
    EXPECT_EQ(sheet.Writes, 0);
}

TEST_F(BrowserFrame, DestroyedRightAfterItsPageCompleted)
{
    Server.Route("/gone", Page("<title>Pryč</title>"));
    auto frame = NewFrame();
    TCaptionSheet sheet;
    frame->SetTabSheet(&sheet);
    bool finished = false;
    // The title query is still on its way when the frame goes.
    QObject::connect(frame.get(), &TIEBrowser::NavigateComplete2, frame.get(), [&] {
        finished = true;
        frame.release()->deleteLater();
    });
    ASSERT_TRUE(frame->Navigate2(Server.Url("/gone").toString()));
    ASSERT_TRUE(WaitFor([&] { return finished; }));
    QTest::qWait(200);
    EXPECT_EQ(sheet.Writes, 0);
}

// A kept login answers without asking; asked again for the same server and realm it was
// refused, so the user is asked. A ticked login is kept only once its page has loaded: one
// that is asked for again first was refused and is dropped.
TEST(Logins, KeptLoginFirstThenTheUserWhenItWasRefused)
{
    std::map<QString, browser::TLoginAnswer> kept;
    browser::SetLoginStore({[&](const QString& key) -> std::optional<browser::TLoginAnswer> {
                                const auto it = kept.find(key);
                                return it == kept.end() ? std::nullopt : std::optional(it->second);
                            },
                            [&](const QString& key, const browser::TLoginAnswer& login) { kept[key] = login; }});
    std::vector<browser::TLoginAnswer> answers{
        {"novy", "heslo2", false}, {"spatny", "heslo3", true}, {"treti", "heslo4", true}};
    int asked = 0;
    const browser::TLoginAsker previous = browser::SetLoginAsker([&](QWidget*, const browser::TLoginRequest&) {
        return std::optional(answers.at(asked++));
    });
    const browser::TLoginRequest request{QUrl("http://127.0.0.1:8080/tajne/stranka"), "clanky", QString()};
    const QString key = browser::LoginKey(request);
    EXPECT_EQ(key, "http://127.0.0.1:8080 clanky");
    EXPECT_EQ(browser::LoginKey({request.Url, "clanky", "proxy.cz:3128"}), "proxy proxy.cz:3128");
    kept[key] = {"stary", "heslo1", true};
    QWidget page, otherPage;

    QAuthenticator first;
    browser::AnswerLogin(&page, request, &first);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(first.user(), "stary");

    QAuthenticator second; // the kept one was refused
    browser::AnswerLogin(&page, request, &second);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(second.user(), "novy");

    QAuthenticator third; // refused as well: the refused kept login is not tried again
    browser::AnswerLogin(&page, request, &third);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(third.user(), "spatny");

    QAuthenticator fourth; // the ticked "spatny" was refused: it is never kept
    browser::AnswerLogin(&page, request, &fourth);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(fourth.user(), "treti");
    browser::KeepLoginsThatWorked(&otherPage);
    EXPECT_EQ(kept[key].User, "stary") << "another page's load keeps nothing of this one";
    browser::KeepLoginsThatWorked(&page);
    EXPECT_EQ(kept[key].User, "treti");
    EXPECT_EQ(kept[key].Password, "heslo4");

    // A cancelled dialog leaves the authenticator empty: the engine gives up.
    browser::SetLoginAsker([](QWidget*, const browser::TLoginRequest&) { return std::optional<browser::TLoginAnswer>(); });
    browser::SetLoginStore({});
    QAuthenticator cancelled;
    browser::AnswerLogin(nullptr, request, &cancelled);
    EXPECT_TRUE(cancelled.isNull());
    browser::SetLoginAsker(previous);
}

// The settings' proxy login answers that proxy once, before a kept login; a page's server
// and any other proxy never get it.
TEST(Logins, TheSettingsProxyLoginGoesOnlyToItsProxyAndOnlyOnce)
{
    std::map<QString, browser::TLoginAnswer> kept;
    browser::SetLoginStore({[&](const QString& key) -> std::optional<browser::TLoginAnswer> {
                                const auto it = kept.find(key);
                                return it == kept.end() ? std::nullopt : std::optional(it->second);
                            },
                            nullptr});
    int asked = 0;
    const browser::TLoginAsker previous = browser::SetLoginAsker([&](QWidget*, const browser::TLoginRequest&) {
        ++asked;
        return std::optional<browser::TLoginAnswer>({"napsany", "heslo", false});
    });
    browser::SetProxyLogin("proxy.example:3128", "nastaveny", "tajne");
    const QUrl page("http://clanky.example/clanek");
    const browser::TLoginRequest proxy{page, "sit", "PROXY.example:3128"};
    kept[browser::LoginKey(proxy)] = {"ulozeny", "heslo1", true};
    struct Case {
        const char* name;
        browser::TLoginRequest request;
        QString user; // the answer
        int asked;    // the dialogs so far
    };
    const Case cases[] = {
        {"a page's server", {page, "sit", QString()}, "napsany", 1},
        {"another port of the proxy's host", {page, "sit", "proxy.example:8080"}, "napsany", 2},
        {"the proxy", proxy, "nastaveny", 2},
        {"the proxy again: the settings' login was refused", proxy, "ulozeny", 2},
        {"and again: the kept one was refused too", proxy, "napsany", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAuthenticator authenticator;
        browser::AnswerLogin(nullptr, c.request, &authenticator);
        EXPECT_EQ(authenticator.user(), c.user);
        EXPECT_EQ(asked, c.asked);
    }
    browser::SetProxyLogin(QString(), QString(), QString());
    browser::SetLoginStore({});
    browser::SetLoginAsker(previous);
}
