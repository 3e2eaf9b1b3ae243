#pragma once
// The real main window over a temporary program folder and settings store, with feeds
// served by an in-process HTTP server on 127.0.0.1.

#include "decode/dmFeedDecoder.h"
#include "net/thHttp.h"
#include "platform/tpKeyStore.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "tests/net/uTestHttpServer.h"
#include "ui/main/uPageProxy.h"
#include "ui/main/frmRssMain.h"
#include "ui/main/uErrorDisplay.h"
#include "ui/main/uQueueGauge.h"
#include "ui/main/uTreeFilter.h"
#include "ui/main/uTreeSplitter.h"

#include <QBuffer>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TArticleSpec {
    std::string Title;
    std::string Link;
    TArticleStatus Status = asNew;
    bool Starred = false;
};

struct TChannelFixture {
    std::string Title;
    std::string RssLink;
    std::vector<TArticleSpec> Articles;
    std::string Description = "Popis kanálu";
};

// An RSS 2.0 document with one item per (title, link).
inline std::string RssFeed(const std::string& title,
                           const std::vector<std::pair<std::string, std::string>>& items,
                           const std::string& description = "Popis z kanálu")
{
    std::string feed = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>" + title +
                       "</title><link>http://example.cz/" + "</link><description>" + description + "</description>";
    for (const auto& [itemTitle, link] : items)
        feed += "<item><title>" + itemTitle + "</title><link>" + link + "</link><description>o " + itemTitle +
                "</description></item>";
    return feed + "</channel></rss>";
}

// A PNG picture of w x h pixels, served as an image that is never cached.
inline testnet::TEndpoint PngImage(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    testnet::TEndpoint endpoint = testnet::Body(bytes.toStdString());
    endpoint.Headers = {{"Content-Type", "image/png"}, {"Cache-Control", "no-store"}};
    return endpoint;
}

// Runs the event loop until condition holds or bound passes; true when it holds. A running
// loop, not a loop of sleeps: the web engine of the browser pages works on this thread's
// event loop.
inline bool WaitUntil(const std::function<bool()>& condition, int boundMs = 15000)
{
    if (condition())
        return true;
    QEventLoop loop;
    QElapsedTimer timer;
    timer.start();
    bool met = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        met = condition();
        if (met || timer.elapsed() > boundMs)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return met;
}

class TMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Home.isValid());
        ASSERT_TRUE(Config.isValid());
        qputenv("ZORVANE_HOME", Home.path().toUtf8());
        // The start page comes from the local server; nothing leaves the loopback.
        qputenv("ZORVANE_SITE_BASE", QByteArray::fromStdString(Server.Url("")));
        Server.Add(StartPagePath, HtmlPage("Start", "<p>Úvodní stránka</p>"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Config.path());
        FPreviousDisplay = SetErrorDisplay([this](const QString& message) { Errors.push_back(message); });
    }

    void TearDown() override
    {
        DestroyWindow();
        SetProxyValues({});
        ApplyPageProxy({});
        SetErrorDisplay(FPreviousDisplay);
        qunsetenv("ZORVANE_HOME");
        qunsetenv("ZORVANE_SITE_BASE");
    }

    static constexpr const char* StartPagePath = "/redirect.php?ref=rsshome";

    // An HTML page in UTF-8 with this title and body.
    static testnet::TEndpoint HtmlPage(const std::string& title, const std::string& body = "<p>obsah</p>")
    {
        testnet::TEndpoint page = testnet::Body("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
                                                "</title></head><body>" + body + "</body></html>");
        page.Headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}};
        return page;
    }

    QString DataFile() const { return Home.path() + "/data.xml"; }

    // data.xml as an earlier run would have left it.
    void WriteDataXml(const std::vector<TChannelFixture>& channels)
    {
        TDesktop desktop(DataFile().toStdString());
        for (const TChannelFixture& fixture : channels)
            desktop.StoreChannel(*MakeChannel(fixture));
        desktop.SaveDocument();
    }

    static std::unique_ptr<TXMLChannel> MakeChannel(const TChannelFixture& fixture)
    {
        auto channel = std::make_unique<TXMLChannel>(fixture.Title, "http://example.cz/", fixture.Description, fixture.RssLink);
        for (const TArticleSpec& a : fixture.Articles)
            channel->AddArticle(a.Title, a.Link, "o " + a.Title, a.Status)->SetStarred(a.Starred);
        return channel;
    }

    // The channels data.xml holds now, read as the next start would read them.
    std::vector<std::unique_ptr<TXMLChannel>> ReadDataXml()
    {
        std::vector<std::unique_ptr<TXMLChannel>> channels;
        TDesktop desktop(DataFile().toStdString());
        desktop.SetOnChannelLoaded([&](std::int32_t, std::unique_ptr<TXMLChannel> c) { channels.push_back(std::move(c)); });
        desktop.LoadDocument();
        return channels;
    }

    // Stored settings as an earlier run would have left them.
    void WriteSettings(const std::function<void(TData&)>& change)
    {
        TData data;
        data.RestoreStoredValues();
        change(data);
        data.SaveStoredValues();
    }

    std::optional<std::string> StoredValue(const std::string& subkey, const std::string& name)
    {
        platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
        return store.ReadString(subkey, name);
    }

    TfRssMain& CreateWindow(bool show = true)
    {
        Decoder = std::make_unique<TFeedDecoder>();
        Desktop = std::make_unique<TDesktop>();
        Data = std::make_unique<TData>();
        Window = std::make_unique<TfRssMain>(*Decoder, *Desktop, *Data);
        if (show)
            Window->ShowWithPlacement();
        return *Window;
    }

    // The window shown and active, its start page loaded.
    TfRssMain& OpenWindowOnStartPage(int boundMs = 30000)
    {
        TfRssMain& window = CreateWindow();
        window.FirstRunPending = false;
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(WaitUntil([&] { return window.PageCaption(0) == "Zorvane"; }, boundMs));
        return window;
    }

    // An address of the test server.
    QString Url(const std::string& path) const { return QString::fromStdString(Server.Url(path)); }

    // Closes the window as the close box does; true when it closed.
    bool CloseWindow() { return Window->close(); }

    void DestroyWindow()
    {
        Window.reset();
        Data.reset();
        Desktop.reset();
        Decoder.reset();
    }

    // The channels in tree order (folders' channels first, then the top's).
    std::vector<TReadingChannel*> Channels() const { return Window->Reading->ChannelsInTreeOrder(); }
    int ChannelCount() const { return Window->Reading->ChannelCount(); }
    // The index-th channel in tree order.
    TReadingChannel* Row(int index) const { return Channels().at(static_cast<size_t>(index)); }
    // Its row in the tree, and the row of its article.
    QModelIndex RowIndex(int index) const { return Window->RssTree->IndexOf(*Row(index)); }
    QModelIndex ArticleIndex(int channel, int article) const
    {
        return Window->RssTree->IndexOfArticle(*Row(channel), article);
    }
    std::string TitleOf(int index) const { return Row(index)->Channel().ShownTitle(); }
    // The titles of the articles the channel's row shows, top down.
    static std::vector<std::string> ShownTitles(const TReadingChannel& channel)
    {
        std::vector<std::string> titles;
        for (int i = 0; i < channel.ShownArticles(); ++i)
            titles.push_back(channel.Channel().Article(i)->Title());
        return titles;
    }
    // The article rows below the index-th channel's row, and what the i-th of them shows.
    int ArticleRowCount(int index) const { return Window->TreeItems->rowCount(RowIndex(index)); }
    std::string ArticleTitle(int channel, int article) const
    {
        return ArticleIndex(channel, article).data().toString().toStdString();
    }
    TArticleStatus ArticleStatus(int channel, int article) const
    {
        return static_cast<TArticleStatus>(ArticleIndex(channel, article).data(TChannelItemModel::StatusRole).toInt());
    }
    // Whether the channel's row is open in the tree; whether a row is hidden by the filter.
    bool IsExpanded(const TReadingChannel& channel) const
    {
        return Window->RssTree->isExpanded(Window->RssTree->IndexOf(channel));
    }
    bool IsHidden(const QModelIndex& index) const
    {
        return Window->RssTree->isRowHidden(index.row(), index.parent());
    }
    int FreshRowCount() const
    {
        int fresh = 0;
        for (const TReadingChannel* channel : Channels())
            fresh += channel->Pending() ? 0 : 1;
        return fresh;
    }

    // Runs ticks of the refresh cycle by hand until every row is fresh; returns how many
    // rows turned fresh at each tick.
    std::vector<int> TickUntilFresh(int boundMs = 15000)
    {
        Window->UpdateTimer->stop();
        std::vector<int> turnedFresh;
        QElapsedTimer timer;
        timer.start();
        while (FreshRowCount() < ChannelCount() && timer.elapsed() < boundMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
            const int before = FreshRowCount();
            Window->UpdateTimerTimer();
            Window->UpdateTimer->stop();
            if (FreshRowCount() != before)
                turnedFresh.push_back(FreshRowCount() - before);
        }
        return turnedFresh;
    }

    QTemporaryDir Home;
    QTemporaryDir Config;
    testnet::TTestHttpServer Server;
    std::vector<QString> Errors;
    std::unique_ptr<TFeedDecoder> Decoder;
    std::unique_ptr<TDesktop> Desktop;
    std::unique_ptr<TData> Data;
    std::unique_ptr<TfRssMain> Window;

private:
    TErrorDisplay FPreviousDisplay;
};
