// One copy of the program at a time, with the real program in real processes on the
// offscreen platform: a second start ends at once with exit code 0, saves nothing and
// brings the first instance's window forward; a first instance that was killed leaves a
// lock that the next start takes over.

#include "platform/tpKeyStore.h"
#include "settings/dm.h"
#include "store/dmDesktop.h"
#include "tests/net/uTestHttpServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

constexpr int StartBoundMs = 60000;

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

// A file's bytes and modification time: a save rewrites it even with the same bytes.
struct TFileState {
    QByteArray Bytes;
    QDateTime Modified;
    bool operator==(const TFileState&) const = default;
};

TFileState StateOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return {file.readAll(), QFileInfo(path).fileTime(QFileDevice::FileModificationTime)};
}

class SingleInstanceTest : public ::testing::Test {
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
        for (auto& process : Processes)
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        qunsetenv("ZORVANE_HOME");
    }

    QString Folder(const QString& name) const { return Root.path() + u'/' + name; }
    QString DataFile() const { return Folder("home") + "/data.xml"; }
    QString SettingsFile() const { return Folder("config") + "/Quenzel Software/Zorvane.conf"; }
    QString LockFile() const { return Folder("run") + "/zorvane.lock"; }
    QString ServerSocket() const { return Folder("run") + "/zorvane"; }

    // What an earlier run left: one channel, a carried-over address (which a start takes
    // over and a close removes), no refresh at start-up and the window minimized.
    void WriteEarlierRun()
    {
        TDesktop desktop(DataFile().toStdString());
        TXMLChannel channel("Kanál", "http://example.cz/", "popis", Refused.Url("/kanal.xml"));
        channel.AddArticle("Článek", "http://example.cz/c1", "o článku", asUnread);
        desktop.StoreChannel(channel);
        desktop.SaveDocument();

        TData data;
        data.RestoreStoredValues();
        data.SetStoredValue("AutoActualize", false);
        data.Links = {Refused.Url("/prenesene.xml")};
        data.SaveStoredValues();
        platform::TKeyStore store(platform::ZorvaneOrganization, platform::ZorvaneApplication);
        store.WriteString("MainWin", "ShowCmd", "2");
        store.Flush();
    }

    QProcess& Start()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZORVANE_HOME", Folder("home"));
        env.insert("XDG_CONFIG_HOME", Folder("config"));
        env.insert("XDG_RUNTIME_DIR", Folder("run"));
        env.insert("XDG_DATA_HOME", Folder("data"));
        env.insert("XDG_CACHE_HOME", Folder("cache"));
        env.insert("ZORVANE_SITE_BASE", QString::fromStdString(Refused.Url("")));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(QStringLiteral(ZORVANE_PROGRAM), {});
        EXPECT_TRUE(process->waitForStarted(10000));
        Processes.push_back(std::move(process));
        return *Processes.back();
    }

    // The process holds the lock (QLockFile writes the holder's process id first) and
    // listens for the requests of later starts.
    bool HoldsTheLock(const QProcess& process)
    {
        return WaitUntil(
            [&] {
                QFile lock(LockFile());
                return lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed().toLongLong() == process.processId()
                       && QFileInfo::exists(ServerSocket());
            },
            StartBoundMs);
    }

    static bool Ended(QProcess& process, int boundMs = StartBoundMs)
    {
        return WaitUntil([&] { return process.state() == QProcess::NotRunning; }, boundMs);
    }

    // Closes the program as the session does (SIGTERM), which saves everything.
    static bool CloseAndWait(QProcess& process)
    {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        return Ended(process) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // The show state the program stored for its window at its last close.
    std::string StoredShowCmd() const
    {
        QFile file(SettingsFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.trimmed().startsWith("ShowCmd="))
                return line.trimmed().mid(8).toStdString();
        return {};
    }

    QTemporaryDir Root;
    testnet::TRefusedPort Refused;
    std::vector<std::unique_ptr<QProcess>> Processes;
};

} // namespace

TEST_F(SingleInstanceTest, SecondStartEndsWithoutSavingAndBringsTheFirstWindowForward)
{
    WriteEarlierRun();
    QProcess& first = Start();
    ASSERT_TRUE(HoldsTheLock(first));
    // The first instance saves the channel it made of the carried-over address a moment
    // later, and then its settings let go of the address; after that it writes nothing.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return StateOf(DataFile()).Bytes.contains("prenesene.xml") &&
                   !StateOf(SettingsFile()).Bytes.contains("Links");
        },
        StartBoundMs))
        << "the first instance did not save the address it took over";
    QThread::msleep(1000); // the first instance's window is shown (minimized) and its loop runs

    const TFileState dataBefore = StateOf(DataFile());
    const TFileState settingsBefore = StateOf(SettingsFile());
    ASSERT_FALSE(dataBefore.Bytes.isEmpty());

    QProcess& second = Start();
    ASSERT_TRUE(Ended(second)) << "the second instance does not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(StateOf(DataFile()) == dataBefore) << "the second instance saved data.xml";
    EXPECT_TRUE(StateOf(SettingsFile()) == settingsBefore) << "the second instance saved its settings";

    // The first instance was asked to come forward: its minimized window was restored,
    // and so it is stored as a normal window at its close.
    ASSERT_TRUE(CloseAndWait(first));
    EXPECT_EQ(StoredShowCmd(), "1");
    EXPECT_FALSE(StateOf(SettingsFile()).Bytes.contains("Links")) << "the first instance took the address over";
    EXPECT_FALSE(QFileInfo::exists(LockFile()));
}

TEST_F(SingleInstanceTest, LockOfAKilledFirstInstanceIsTakenByTheNextStart)
{
    WriteEarlierRun();
    QProcess& killed = Start();
    ASSERT_TRUE(HoldsTheLock(killed));
    killed.kill(); // SIGKILL: no clean-up at all
    ASSERT_TRUE(Ended(killed, 10000));
    ASSERT_TRUE(QFileInfo::exists(LockFile())) << "the dead instance's lock stays behind";

    QProcess& next = Start();
    ASSERT_TRUE(HoldsTheLock(next)) << "the next start did not take the lock over";
    QProcess& another = Start();
    ASSERT_TRUE(Ended(another)) << "a start while the new first instance runs does not end";
    EXPECT_EQ(another.exitCode(), 0);
    EXPECT_EQ(next.state(), QProcess::Running);

    ASSERT_TRUE(CloseAndWait(next));
    EXPECT_FALSE(QFileInfo::exists(LockFile()));
}

TEST_F(SingleInstanceTest, WithoutASecondStartAMinimizedWindowIsStoredMinimized)
{
    WriteEarlierRun();
    QProcess& only = Start();
    ASSERT_TRUE(HoldsTheLock(only));
    QThread::msleep(1000);
    ASSERT_TRUE(CloseAndWait(only));
    EXPECT_EQ(StoredShowCmd(), "2") << "what the raise test relies on";
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
