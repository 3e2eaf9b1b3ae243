// The real program killed without any chance to save (SIGKILL), as a crash, a power cut or
// a killed session would end it: what changed a few seconds before is in data.xml all
// the same, and the next start finds no channel twice.

#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "tests/net/uTestHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr int BoundMs = 60000;
// Longer than the quiet moment after a change, with room for writing the file.
constexpr unsigned long AfterChangesMs = 3000;

bool WaitUntil(const std::function<bool()>& condition, int boundMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > boundMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

class KilledProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.isValid());
        for (const char* folder : {"home", "config", "run", "data", "cache"})
            ASSERT_TRUE(QDir(Root.path()).mkpath(folder));
        QFile::setPermissions(Folder("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Folder("config"));
        qputenv("ZORVANE_HOME", Folder("home").toUtf8());
    }

    void TearDown() override
    {
        if (Process && Process->state() != QProcess::NotRunning) {
            Process->kill();
            Process->waitForFinished(5000);
        }
        qunsetenv("ZORVANE_HOME");
    }

    QString Folder(const QString& name) const { return Root.path() + u'/' + name; }
    std::string DataFile() const { return (Folder("home") + "/data.xml").toStdString(); }

    static std::string Feed(const std::string& title, int items)
    {
        std::string feed = "<rss version=\"2.0\"><channel><title>" + title + "</title>";
        for (int i = 0; i < items; ++i)
            feed += "<item><title>Článek " + std::to_string(i) + "</title><link>http://example.cz/" + title + "/" +
                    std::to_string(i) + "</link></item>";
        return feed + "</channel></rss>";
    }

    void WriteDataXml(const std::vector<std::string>& feedPaths)
    {
        TDesktop desktop(DataFile());
        for (const std::string& path : feedPaths)
            desktop.StoreChannel(TXMLChannel("Kanál " + path, "http://example.cz/", "", Server.Url(path)));
        desktop.SaveDocument();
    }

    static void WriteSettings(bool autoActualize, std::vector<std::string> links)
    {
        TData data;
        data.RestoreStoredValues();
        data.SetStoredValue("AutoActualize", autoActualize);
        data.Links = std::move(links);
        data.SaveStoredValues();
    }

    static std::vector<std::string> StoredLinks()
    {
        TData data;
        data.RestoreStoredValues();
        return data.Links;
    }

    std::vector<std::unique_ptr<TXMLChannel>> ReadDataXml() const
    {
        std::vector<std::unique_ptr<TXMLChannel>> channels;
        TDesktop desktop(DataFile());
        desktop.SetOnChannelLoaded([&](std::int32_t, std::unique_ptr<TXMLChannel> c) { channels.push_back(std::move(c)); });
        desktop.LoadDocument();
        return channels;
    }

    void Start()
    {
        Process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZORVANE_HOME", Folder("home"));
        env.insert("XDG_CONFIG_HOME", Folder("config"));
        env.insert("XDG_RUNTIME_DIR", Folder("run"));
        env.insert("XDG_DATA_HOME", Folder("data"));
        env.insert("XDG_CACHE_HOME", Folder("cache"));
        env.insert("ZORVANE_SITE_BASE", QString::fromStdString(Refused.Url("")));
        Process->setProcessEnvironment(env);
        Process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Process->setStandardOutputFile(QProcess::nullDevice());
        Process->start(QStringLiteral(ZORVANE_PROGRAM), {});
        ASSERT_TRUE(Process->waitForStarted(10000));
    }

    // SIGKILL: the program gets no chance to save anything.
    void Kill()
    {
        ::kill(static_cast<pid_t>(Process->processId()), SIGKILL);
        ASSERT_TRUE(WaitUntil([&] { return Process->state() == QProcess::NotRunning; }, BoundMs));
        EXPECT_EQ(Process->exitStatus(), QProcess::CrashExit);
    }

    // The window is up: it holds the single-instance lock (QLockFile writes the holder's
    // process id first) and listens for later starts.
    bool WindowIsUp()
    {
        return WaitUntil(
            [&] {
                QFile lock(Folder("run") + "/zorvane.lock");
                return lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed().toLongLong() == Process->processId() &&
                       QFileInfo::exists(Folder("run") + "/zorvane");
            },
            BoundMs);
    }

    // SIGTERM: the program closes as the session ends it, which saves everything.
    void Close()
    {
        ::kill(static_cast<pid_t>(Process->processId()), SIGTERM);
        ASSERT_TRUE(WaitUntil([&] { return Process->state() == QProcess::NotRunning; }, BoundMs));
        EXPECT_EQ(Process->exitCode(), 0);
    }

    QTemporaryDir Root;
    testnet::TTestHttpServer Server;
    testnet::TRefusedPort Refused;
    std::unique_ptr<QProcess> Process;
};

} // namespace

TEST_F(KilledProgramTest, ArticlesOfARefreshSurviveAKillSecondsLater)
{
    Server.Add("/zpravy.xml", testnet::Body(Feed("Zprávy", 3)));
    WriteDataXml({"/zpravy.xml"});
    WriteSettings(true, {});

    Start();
    ASSERT_TRUE(WaitUntil([&] { return Server.Hits("/zpravy.xml") >= 1; }, BoundMs)) << "no refresh at start";
    QThread::msleep(AfterChangesMs);
    Kill();

    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->Title(), "Zprávy");
    ASSERT_EQ(saved[0]->ArticleCount(), 3) << "the refresh's articles were lost with the program";
    EXPECT_EQ(saved[0]->Article(0)->Title(), "Článek 0");
    EXPECT_EQ(saved[0]->Article(0)->Status(), asNew);
    EXPECT_NE(saved[0]->LastRefresh(), 0);
}

TEST_F(KilledProgramTest, CarriedOverAddressesBecomeChannelsOnceThoughTheProgramWasKilled)
{
    Server.Add("/prenesene.xml", testnet::Body(Feed("Přenesené", 2)));
    WriteDataXml({"/stary.xml"});
    WriteSettings(false, {Server.Url("/prenesene.xml")});

    Start();
    ASSERT_TRUE(WaitUntil([&] { return Server.Hits("/prenesene.xml") >= 1; }, BoundMs));
    QThread::msleep(AfterChangesMs);
    Kill();
    auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 2u) << "the carried-over address was lost with the program";
    EXPECT_EQ(saved[1]->RssLink(), Server.Url("/prenesene.xml"));
    EXPECT_EQ(saved[1]->ArticleCount(), 2);
    EXPECT_TRUE(StoredLinks().empty()) << "the settings still carry an address that is a channel now";

    // The next start takes nothing over again.
    Start();
    ASSERT_TRUE(WindowIsUp());
    Close();
    saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(Server.Hits("/prenesene.xml"), 1);
}
