// Closing the real program while downloads run: the close saves, stops the loader pool and
// waits a bounded time for its worker threads, so that no worker is still inside the
// network library while the process exits.

#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "tests/net/uTestHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr int ChannelCount = 50;
constexpr int RunCount = 20;
constexpr int RunBoundMs = 30000;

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

class ExitDuringRefreshTest : public ::testing::Test {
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

    // Channels whose feeds stall (every other one) or answer slowly; refresh at start.
    void WriteChannelsAndSettings()
    {
        TDesktop desktop((Folder("home") + "/data.xml").toStdString());
        for (int i = 0; i < ChannelCount; ++i) {
            const std::string path = "/feed" + std::to_string(i) + ".xml";
            testnet::TEndpoint endpoint = i % 2 == 0 ? testnet::Stall() : testnet::Body(Feed(i));
            endpoint.Delay = std::chrono::milliseconds(i % 2 == 0 ? 0 : 400);
            Server.Add(path, endpoint);
            TXMLChannel channel("Kanál " + std::to_string(i), "http://example.cz/", "", Server.Url(path));
            desktop.StoreChannel(channel);
        }
        desktop.SaveDocument();

        TData data;
        data.RestoreStoredValues();
        data.SetStoredValue("AutoActualize", true);
        data.SaveStoredValues();
    }

    static std::string Feed(int i)
    {
        return "<rss><channel><title>Kanál " + std::to_string(i) +
               "</title><item><title>a</title><link>http://example.cz/a</link></item></channel></rss>";
    }

    int RequestsSeen() const
    {
        int hits = 0;
        for (int i = 0; i < ChannelCount; ++i)
            hits += Server.Hits("/feed" + std::to_string(i) + ".xml");
        return hits;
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

    QTemporaryDir Root;
    testnet::TTestHttpServer Server;
    testnet::TRefusedPort Refused;
    std::unique_ptr<QProcess> Process;
};

} // namespace

TEST_F(ExitDuringRefreshTest, ClosingWhileDownloadsStallEndsCleanlyEveryTime)
{
    WriteChannelsAndSettings();
    for (int run = 0; run < RunCount; ++run) {
        SCOPED_TRACE(run);
        const int before = RequestsSeen();
        Start();
        ASSERT_TRUE(WaitUntil([&] { return RequestsSeen() >= before + 2; }, RunBoundMs))
            << "the refresh at start did not reach the server";
        // Vary the moment of the close: right away, or while slots change hands.
        QThread::msleep(static_cast<unsigned long>((run % 4) * 150));
        ::kill(static_cast<pid_t>(Process->processId()), SIGTERM);
        ASSERT_TRUE(WaitUntil([&] { return Process->state() == QProcess::NotRunning; }, RunBoundMs))
            << "the program did not end";
        EXPECT_EQ(Process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Process->exitCode(), 0);
    }
}
