#include "ui/browser/uFeedAddress.h"
#include "ui/browser/uPageSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using browser::IsFeedAddress;
using browser::IsLocalFile;

TEST(PageSettings, ScriptFreeDocumentIsRecognisedInEverySpellingOfItsFile)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString page = home.filePath("zorvane.htm");
    ASSERT_TRUE(QFile(page).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(home.path(), home.path() + "-odkaz"));
    const QString linked = home.path() + "-odkaz/zorvane.htm";

    struct Case {
        QUrl url;
        bool same;
    };
    const Case cases[] = {
        {QUrl::fromLocalFile(page), true},
        {QUrl(QUrl::fromLocalFile(page).toString() + "#clanek"), true},
        {QUrl(QUrl::fromLocalFile(page).toString() + "?x=1"), true},
        {QUrl::fromLocalFile(home.path() + "//./zorvane.htm"), true},
        {QUrl::fromLocalFile(home.path() + "/jine/../zorvane.htm"), true},
        {QUrl::fromLocalFile(linked), true},
        {QUrl::fromLocalFile(home.filePath("jiny.htm")), false},
        {QUrl::fromLocalFile(home.filePath("zorvane.html")), false},
        {QUrl("http://127.0.0.1" + page), false},
        {QUrl("about:blank"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLocalFile(c.url, page), c.same) << c.url.toString().toStdString();
    EXPECT_FALSE(IsLocalFile(QUrl::fromLocalFile(page), QString()));
    QFile::remove(home.path() + "-odkaz");
}

TEST(FeedAddress, OnlyWebAndMailAddressesAsABrowserReadsThem)
{
    for (const char* address : {"http://a/", "HTTPS://a/b?c", "mailto:a@b.cz", "www.example.cz/clanek", " http://a/ "})
        EXPECT_TRUE(IsFeedAddress(address)) << address;
    for (const char* address : {"file:///etc/passwd", "/etc/passwd", "FILE:/etc/passwd", "javascript:alert(1)",
                                "data:text/html,x", "blob:http://a/1", "filesystem:http://a/t/x", "ftp://a/",
                                "about:blank", "chrome://settings", ""})
        EXPECT_FALSE(IsFeedAddress(address)) << address;
}
