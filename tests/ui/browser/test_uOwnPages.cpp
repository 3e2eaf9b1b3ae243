// The own pages' profile: whatever an own page holds, it runs no script and reaches nothing
// but its own scheme and, while they are allowed, web images.

#include "ui/browser/frIEBrowser.h"
#include "ui/browser/uOwnPages.h"

#include "QtPrinters.h"
#include "TestHttpServer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QSignalSpy>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using browser::TIEBrowser;

namespace {

constexpr int kWaitMs = 30000;

bool WaitFor(const std::function<bool()>& condition, int boundMs = kWaitMs)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    bool met = condition();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        met = condition();
        if (met || clock.elapsed() > boundMs)
            loop.quit();
    });
    if (!met) {
        poll.start(5);
        loop.exec();
    }
    return met;
}

QByteArray PngBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class OwnPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* path : {"/a.png", "/b.png"})
            Server.Route(path, PngBytes(), "image/png");
        Server.Route("/style.css", "p { color: red }", "text/css");
        Server.Route("/script.js", "document.title = 'skript'", "text/javascript");
        Server.Route("/frame.html", "<p>rámec</p>");
        Server.Route("/fetch", "x", "text/plain");
        // A page of everything a page may ask for, its web image named by ?img=.
        browser::SetOwnPageProvider("testpage", [this](const QUrl& url) {
            const QString image = QUrlQuery(url).queryItemValue("img");
            const QByteArray html =
                "<!DOCTYPE html><html><head><title>Vlastní</title>"
                "<link rel='stylesheet' href='" + Server.Url("/style.css").toEncoded() + "'>"
                "<script src='" + Server.Url("/script.js").toEncoded() + "'></script></head><body>"
                "<script>document.title = 'skript'; fetch('" + Server.Url("/fetch").toEncoded() + "')</script>"
                "<img id='web' src='" + Server.Url("/" + image).toEncoded() + "'>"
                "<img id='own' src='zorvane://testpage/picture'>"
                "<img src='x' onerror=\"document.title = 'onerror'\">"
                "<iframe src='" + Server.Url("/frame.html").toEncoded() + "'></iframe></body></html>";
            if (url.path() == QLatin1String("/picture"))
                return std::optional<browser::TOwnContent>({"image/png", PngBytes()});
            return std::optional<browser::TOwnContent>({"text/html;charset=utf-8", html});
        });
    }

    void TearDown() override
    {
        browser::SetOwnPageProvider("testpage", {});
        browser::SetOwnPagesLoadWebImages(true);
    }

    // Shows the test page with the web image `image` and waits for its end.
    bool Show(TIEBrowser& frame, const QString& image)
    {
        QSignalSpy done(&frame, &TIEBrowser::NavigateComplete2);
        return frame.Navigate2("zorvane://testpage/?img=" + image) && done.wait(kWaitMs);
    }

    QVariant Evaluate(TIEBrowser& frame, const QString& script)
    {
        QVariant result;
        bool answered = false;
        frame.IE()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
            result = value;
            answered = true;
        });
        EXPECT_TRUE(WaitFor([&] { return answered; })) << script.toStdString();
        return result;
    }

    int Refused() const
    {
        return Server.Hits("/style.css") + Server.Hits("/script.js") + Server.Hits("/frame.html") + Server.Hits("/fetch");
    }

    TTestHttpServer Server;
};

} // namespace

TEST_F(OwnPages, RunNoScriptAndReachOnlyTheirSchemeAndWebImages)
{
    TIEBrowser frame;
    frame.resize(800, 600);
    frame.show();
    ASSERT_TRUE(Show(frame, "a.png"));
    EXPECT_TRUE(frame.ShowsOwnPage());
    EXPECT_EQ(frame.LocationURL(), "zorvane://testpage/?img=a.png");
    EXPECT_TRUE(WaitFor([&] { return Server.Hits("/a.png") == 1; }));
    const QString widths = "[document.getElementById('web').naturalWidth, document.getElementById('own').naturalWidth].join()";
    EXPECT_TRUE(WaitFor([&] { return Evaluate(frame, widths).toString() == "8,8"; })) << Evaluate(frame, widths).toString().toStdString();
    EXPECT_FALSE(WaitFor([&] { return Refused() > 0; }, 1500));
    EXPECT_EQ(Evaluate(frame, "document.title").toString(), "Vlastní");
    EXPECT_EQ(Evaluate(frame, "getComputedStyle(document.body).color").toString(), "rgb(0, 0, 0)");

    // Without web images not one request leaves the page; its own image still comes.
    browser::SetOwnPagesLoadWebImages(false);
    ASSERT_TRUE(Show(frame, "b.png"));
    EXPECT_TRUE(WaitFor([&] { return Evaluate(frame, "document.getElementById('own').naturalWidth").toInt() == 8; }));
    EXPECT_FALSE(WaitFor([&] { return Server.Hits("/b.png") > 0 || Refused() > 0; }, 1500));
    EXPECT_EQ(Evaluate(frame, "document.getElementById('web').naturalWidth").toInt(), 0);
    EXPECT_EQ(Evaluate(frame, "document.title").toString(), "Vlastní");
}

TEST_F(OwnPages, AnUnknownHostOrPathIsNotFoundAndWebPagesCannotOpenOwnPages)
{
    TIEBrowser frame;
    QSignalSpy done(&frame, &TIEBrowser::NavigateComplete2);
    ASSERT_TRUE(frame.Navigate2("zorvane://nothing/"));
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_FALSE(done.takeFirst().at(2).toBool());

    // A web page's link to an own page goes nowhere: the web pages' profile has no such
    // scheme, and the frame does not carry it over to its own page.
    Server.Route("/web.html", "<a id='l' href='zorvane://testpage/?img=a.png'>vlastní</a>");
    ASSERT_TRUE(frame.Navigate2(Server.Url("/web.html").toString()));
    ASSERT_TRUE(done.wait(kWaitMs));
    EXPECT_FALSE(frame.ShowsOwnPage());
    frame.IE()->page()->runJavaScript("document.getElementById('l').click()");
    EXPECT_FALSE(WaitFor([&] { return frame.ShowsOwnPage() || frame.LocationURL().startsWith("zorvane:"); }, 1500));
    EXPECT_EQ(Server.Hits("/a.png"), 0);
}
