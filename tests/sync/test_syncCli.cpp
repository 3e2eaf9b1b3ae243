// zorvane-cli account and sync as scripts use them, against the real server of the test
// run, over a program folder and settings of their own.
#include "sync/uSyncQueue.h"

#include "uTtRssTestServer.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

using namespace ttrsstest;

namespace {

// ExitCode stays -1 when the process did not exit normally.
struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

class SyncCli : public TServerTest {
protected:
    // Runs the command-line program with its program folder and configuration under Home and the
    // keyring off. It writes input to standard input and closes it, so a prompt reading a line
    // sees the end. It waits up to two minutes.
    TRun Cli(const QStringList& args, const QByteArray& input = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZORVANE_HOME", Home.path());
        env.insert("XDG_CONFIG_HOME", Home.filePath("config"));
        env.insert("ZORVANE_KEYRING", "off");  // never the keyring of whoever runs the tests
        process.setProcessEnvironment(env);
        process.start(ZORVANE_CLI, args);
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    // Every byte the program folder and the settings hold.
    QByteArray EverythingStored() const
    {
        QByteArray all;
        // Walks every file below Home, subfolders included, and joins their contents, so one
        // search finds the password if any file stores it as text.
        QDirIterator it(Home.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all;
    }

    // A fresh folder for each test, so every test starts with no account and no sync state.
    QTemporaryDir Home;
};

} // namespace

TEST_F(SyncCli, AccountThenSyncPrintsFeedsArticlesAndSentChanges)
{
    const QString user = Server().NewUser();
    TTtRssApi phone(Server().Endpoint(user));
    phone.Subscribe(Server().WriteFeed(UniqueName("cli"), {{"C1"}, {"C2"}}), 0);
    Server().UpdateFeeds();

    // The password is given on standard input as one line.
    const TRun account = Cli({"account", Server().Url(), user}, Password.toUtf8() + "\n");
    EXPECT_EQ(account.ExitCode, 0) << account.Err.toStdString();
    const TRun first = Cli({"sync"});
    EXPECT_EQ(first.ExitCode, 0) << first.Err.toStdString();
    // One feed with two items gives one feed and two articles; nothing has been queued yet.
    EXPECT_EQ(first.Out, "feeds 1, articles 2, sent 0\n");

    const QList<TRemoteArticle> articles = phone.Headlines(AllArticlesFeed, 0, 0, false);
    ASSERT_EQ(articles.size(), 2);
    // A starred change is appended to the program's queue file, so the next sync sends one change
    // and finds no new articles.
    TSyncQueue(Home.filePath("sync-queue.json")).Append(TSyncChange::Starred({articles[0].Id}, true));
    EXPECT_EQ(Cli({"sync"}).Out, "feeds 1, articles 0, sent 1\n");
    // The server now has one article marked, so the change reached it.
    EXPECT_EQ(phone.Headlines(AllArticlesFeed, 0, 0, false, "marked").size(), 1);

    EXPECT_FALSE(EverythingStored().contains(Password.toUtf8())) << "the password is nowhere as text";
}

// Where a keyring runs, the password goes there and comes back from there: a private D-Bus
// session with a Secret Service (gnome-keyring) of its own, so no user's keyring is touched.
TEST_F(SyncCli, PasswordGoesToTheKeyringAndComesBackFromIt)
{
    const QString user = Server().NewUser();
    ASSERT_TRUE(QDir(Home.path()).mkpath("run"));
    QFile::setPermissions(Home.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing the session bus address keeps the program off the caller's bus; dbus-run-session
    // starts a private one.
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.insert("HOME", Home.path());
    env.insert("XDG_DATA_HOME", Home.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", Home.filePath("run"));
    env.insert("XDG_CONFIG_HOME", Home.filePath("config"));
    env.insert("ZORVANE_HOME", Home.path());
    process.setProcessEnvironment(env);
    // Inside bash, $0 is the password piped to the account command, $1 the program, $2 the server
    // address and $3 the user. The keyring daemon is first unlocked with a password of its own,
    // and each step runs only if the one before it succeeded.
    process.start("dbus-run-session",
                  {"--", "bash", "-c",
                   "printf keyring | gnome-keyring-daemon --unlock --components=secrets > /dev/null"
                   " && echo \"$0\" | \"$1\" account \"$2\" \"$3\" && \"$1\" sync",
                   Password, ZORVANE_CLI, Server().Url(), user});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The new user has no subscriptions, so the sync prints zeros.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), "feeds 0, articles 0, sent 0\n");

    QFile settings(Home.filePath("config/Quenzel Software/Zorvane.conf"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray stored = settings.readAll();
    EXPECT_TRUE(stored.contains("PasswordIn=keyring")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("Password=")) << "no scrambled copy beside the keyring's";
    EXPECT_FALSE(EverythingStored().contains(Password.toUtf8()));
}

TEST_F(SyncCli, FailureGivesTheReasonOnStandardErrorAndExitCodeOne)
{
    const QString user = Server().NewUser();
    // Without an account, sync fails with exit code 1 and prints nothing on standard output.
    const TRun none = Cli({"sync"});
    EXPECT_EQ(none.ExitCode, 1);
    EXPECT_TRUE(none.Out.isEmpty());

    // Each case stores an account that fails for a different reason: a wrong password, a user with
    // API access off, and a local port where nothing answers; the reason is matched on standard
    // error.
    const struct {
        QString url, user, password, reason;
    } cases[] = {
        {Server().Url(), user, "wrong", "Přihlášení odmítnuto"},
        {Server().Url(), Server().Env("TTRSS_NOAPI_USER"), Password, "vypnutý přístup přes API"},
        {"http://127.0.0.1:1/", user, Password, "žádný server neodpovídá"},
    };
    for (const auto& c : cases) {
        // Storing the account succeeds even for these cases, including an address where nothing
        // listens; the failure shows only when syncing.
        ASSERT_EQ(Cli({"account", c.url, c.user}, c.password.toUtf8() + "\n").ExitCode, 0);
        const TRun sync = Cli({"sync"});
        EXPECT_EQ(sync.ExitCode, 1) << c.reason.toStdString();
        EXPECT_TRUE(sync.Out.isEmpty()) << sync.Out.toStdString();
        EXPECT_TRUE(sync.Err.contains(c.reason)) << sync.Err.toStdString();
    }
}
