#pragma once
// The Tiny Tiny RSS server of the test run (ttrss/server.sh, a ctest fixture): its
// addresses, a fresh user per test so that tests never see each other's feeds, feed
// documents it fetches from [::1]:80, its feed updater, and its web server taken away and
// brought back.

#include "sync/uTtRssApi.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

namespace ttrsstest {

inline const QString Password = QStringLiteral("secret123");

struct TItem {
    TItem(QString title, QString author = {}, QString enclosure = {})
        : Title(std::move(title)), Author(std::move(author)), Enclosure(std::move(enclosure))
    {
    }
    QString Title;
    QString Author;
    QString Enclosure;  // url of an audio/mpeg enclosure; none when empty
};

class TServer {
public:
    // The server of this run; a test fails when the fixture did not start it.
    static TServer& Get()
    {
        static TServer server;
        return server;
    }

    bool Ready() const { return !FEnv.isEmpty(); }
    QString Url() const { return FEnv.value("TTRSS_URL"); }
    QString Env(const QString& name) const { return FEnv.value(name); }

    // A new user with the API on and Password, named after the test.
    QString NewUser()
    {
        const QString login = QStringLiteral("u%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        Psql(QStringLiteral(
            "INSERT INTO ttrss_users (login, pwd_hash, salt, access_level, created) VALUES ('%1', "
            "'MODE2:' || encode(sha256(convert_to('zsalt' || '%2', 'UTF8')), 'hex'), 'zsalt', 0, now()); "
            "INSERT INTO ttrss_user_prefs (owner_uid, pref_name, profile, value) "
            "SELECT id, 'ENABLE_API_ACCESS', NULL, 'true' FROM ttrss_users WHERE login = '%1';")
                 .arg(login, Password));
        return login;
    }

    TSyncEndpoint Endpoint(const QString& user) const { return {Url(), user, Password}; }

    // A category of the user's (the API cannot make one); its id.
    qint64 NewCategory(const QString& user, const QString& title)
    {
        return Psql(QStringLiteral("INSERT INTO ttrss_feed_categories (owner_uid, title) SELECT id, '%2' "
                                   "FROM ttrss_users WHERE login = '%1' RETURNING id;")
                        .arg(user, title))
            .trimmed().toLongLong();
    }

    // Writes an RSS document with the items (newest last, one day apart) under a name of
    // its own; the address the server fetches it from. Guids are unique per document.
    QString WriteFeed(const QString& name, const QList<TItem>& items)
    {
        QString body;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const TItem& item = items[i];
            const QDateTime date = QDateTime(QDate(2024, 1, 1), QTime(10, 0), Qt::UTC).addDays(i);
            body += QStringLiteral("<item><title>%1</title><guid>%2-%3</guid><link>http://example.org/%2/%3</link>"
                                   "<pubDate>%4</pubDate><description>%1 body</description>")
                        .arg(item.Title, name).arg(i).arg(date.toString(Qt::RFC2822Date));
            if (!item.Author.isEmpty())
                body += QStringLiteral("<author>%1</author>").arg(item.Author);
            if (!item.Enclosure.isEmpty())
                body += QStringLiteral("<enclosure url=\"%1\" length=\"1000\" type=\"audio/mpeg\"/>").arg(item.Enclosure);
            body += QStringLiteral("</item>");
        }
        QFile file(Env("TTRSS_FEED_DIR") + '/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>"
                                  "<title>%1</title><link>http://example.org/</link>%2</channel></rss>")
                       .arg(name, body).toUtf8());
        return Env("TTRSS_FEED_BASE") + name;
    }

    // Runs the server's feed updater once: feeds that are due, or every feed when forced.
    void UpdateFeeds(bool force = false)
    {
        Run(Env("TTRSS_UPDATE"), force ? QStringList{"--force-update", "--feeds"} : QStringList{});
    }

    // The web server alone goes away or comes back; the database stays.
    void StopWeb() { Run(Scripts() + "/web-server.sh", {FDir, "stop"}); }
    // The server it starts lives on after the test: it gets none of this process's open
    // files (a window's web engine leaves many open across a fork), or it would hold the
    // test's output open and ctest would wait for it.
    void StartWeb()
    {
        Run("python3", {"-c", "import subprocess, sys; sys.exit(subprocess.run(sys.argv[1:], close_fds=True).returncode)",
                        Scripts() + "/web-server.sh", FDir, "start"});
    }

    QString Psql(const QString& sql)
    {
        return Run("psql", {"-X", "-q", "-t", "-A", "-v", "ON_ERROR_STOP=1", "-h", FDir + "/run", "-U", "ttrss", "-d",
                            "ttrss", "-c", sql});
    }

private:
    TServer()
        : FDir(qEnvironmentVariable("ZORVANE_TTRSS_DIR"))
    {
        QFile file(FDir + "/env");
        if (FDir.isEmpty() || !file.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                FEnv.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)).remove('"'));
        }
    }

    static QString Scripts() { return QStringLiteral(ZORVANE_TTRSS_SCRIPTS); }

    QString Run(const QString& program, const QStringList& args)
    {
        QProcess process;
        process.start(program, args);
        const bool finished = process.waitForFinished(120000);
        EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            << program.toStdString() << ": " << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QString FDir;
    QMap<QString, QString> FEnv;
};

// A test of the real server: fails at once when the fixture did not start it.
class TServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server().Ready()) << "no Tiny Tiny RSS test server: ZORVANE_TTRSS_DIR='"
                                      << qgetenv("ZORVANE_TTRSS_DIR").toStdString() << "' (the ttrss fixture)";
    }
    static TServer& Server() { return TServer::Get(); }
    static QString UniqueName(const char* stem)
    {
        return QStringLiteral("%1-%2.xml").arg(stem, QUuid::createUuid().toString(QUuid::Id128).left(8));
    }
};

} // namespace ttrsstest
