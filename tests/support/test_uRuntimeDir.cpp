// The runtime folder when the platform refuses its own: a private folder in the temporary
// folder, never a folder that another user could have prepared.

#include "support/OneInstance.h"
#include "support/uRuntimeDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Saves an environment variable on construction and, on destruction, puts it back or unsets it if
// it was not set, so the fixture's changes do not reach later tests.
class TEnvironmentValue {
public:
    explicit TEnvironmentValue(const char* name) : FName(name)
    {
        if (const char* value = std::getenv(name))
            FOld = value;
    }
    ~TEnvironmentValue()
    {
        if (FOld)
            ::setenv(FName, FOld->c_str(), 1);
        else
            ::unsetenv(FName);
    }
    // QFile::encodeName gives the path in the file-system encoding that setenv expects.
    void Set(const QString& value) { ::setenv(FName, QFile::encodeName(value).constData(), 1); }

private:
    const char* FName;
    std::optional<std::string> FOld;
};

// The platform's runtime location refused: XDG_RUNTIME_DIR cannot be created, and its
// own fallback in the temporary folder is taken by a file.
class RuntimeFolderRefusedByThePlatform : public ::testing::Test {
protected:
    // Points XDG_RUNTIME_DIR below a folder that does not exist and TMPDIR at the temporary
    // folder. It then places a file at runtime-<user name> there, so that name cannot be used as a
    // folder. own is the folder expected from the code: zorvane- plus the effective user id.
    void SetUp() override
    {
        ASSERT_TRUE(temporary.isValid());
        runtime.Set(temporary.path() + "/missing/run");
        tmp.Set(temporary.path());
        const passwd* user = ::getpwuid(::geteuid());
        ASSERT_NE(user, nullptr);
        QFile squat(temporary.path() + "/runtime-" + QString::fromLocal8Bit(user->pw_name));
        ASSERT_TRUE(squat.open(QIODevice::WriteOnly));
        own = temporary.path() + "/zorvane-" + QString::number(::geteuid());
    }

    mode_t modeOf(const QString& path) const
    {
        // lstat does not follow links, so a link in place of the folder is reported as a link, not
        // as its target.
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        return status.st_mode;
    }

    // Declared before the two environment values, the temporary folder is removed only after they
    // have been restored.
    QTemporaryDir temporary;
    TEnvironmentValue runtime{"XDG_RUNTIME_DIR"};
    TEnvironmentValue tmp{"TMPDIR"};
    QString own;
};

} // namespace

TEST_F(RuntimeFolderRefusedByThePlatform, PrivateFolderIsCreatedForThisUserAlone)
{
    // With umask 0, the 0700 mode checked below must come from the code itself, not from the test
    // runner's umask.
    const auto oldMask = ::umask(0);
    const QString folder = support::RuntimeFolder();
    ::umask(oldMask);
    EXPECT_EQ(folder, own);
    EXPECT_TRUE(S_ISDIR(modeOf(own)));
    EXPECT_EQ(modeOf(own) & 07777, 0700u);
    EXPECT_EQ(support::LocalEndpointName("NxDbgViewer"), own + "/NxDbgViewer");
    // Found again as it was left.
    EXPECT_EQ(support::RuntimeFolder(), own);

    // The single-instance guard puts its lock file in the same private folder.
    support::TOneInstance guard(nullptr);
    EXPECT_TRUE(guard.LockFilePath().startsWith(own + "/"));
}

TEST_F(RuntimeFolderRefusedByThePlatform, FolderPreparedByAnotherUserIsRefused)
{
    const QByteArray path = QFile::encodeName(own);
    const QByteArray elsewhere = QFile::encodeName(temporary.path() + "/elsewhere");
    ASSERT_EQ(::mkdir(elsewhere.constData(), 0700), 0);

    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    // Each case puts something at the expected path that another user could have made: a link, a
    // plain file, a folder open to everyone or to the group, or a folder owned by someone else.
    const std::vector<Case> cases = {
        {"a link to a folder of ours", [&] { ASSERT_EQ(::symlink(elsewhere.constData(), path.constData()), 0); }},
        {"a plain file", [&] { QFile file(own); ASSERT_TRUE(file.open(QIODevice::WriteOnly)); }},
        {"open to everyone",
         [&] {
             ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
             ASSERT_EQ(::chmod(path.constData(), 01777), 0);
         }},
        {"readable by the group",
         [&] {
             ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
             ASSERT_EQ(::chmod(path.constData(), 0750), 0);
         }},
        {"owned by another user",
         [&] {
             ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
             // Giving the folder to another user id needs privileges; without them the case is
             // skipped.
             if (::chown(path.constData(), ::geteuid() + 4242, static_cast<gid_t>(-1)) != 0)
                 GTEST_SKIP() << "changing a folder's owner needs privileges";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        if (::testing::Test::IsSkipped())
            continue;
        try {
            support::RuntimeFolder();
            ADD_FAILURE() << "the folder was used";
        } catch (const support::ERuntimeFolder& refused) {
            // The refusal names the offending path.
            EXPECT_NE(QString::fromStdString(refused.what()).indexOf(own), -1) << refused.what();
        }
        // Endpoint names are built in the runtime folder, so they are refused the same way; the
        // unlink and rmdir that follow remove whichever kind of entry the case made.
        EXPECT_THROW(support::LocalEndpointName("x"), support::ERuntimeFolder);
        ::unlink(path.constData());
        ::rmdir(path.constData());
    }
}

TEST_F(RuntimeFolderRefusedByThePlatform, GuardRefusesToRunWithoutASafeFolder)
{
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QObject owner;
    // The guard is owned by owner and is freed with it.
    auto* guard = new support::TOneInstance(&owner);
    QString reported;
    guard->OnReportError = [&](const QString& text) { reported = text; };
    // Because own is a plain file, the folder is refused: the error goes through OnReportError,
    // and the guard does not run as the first instance.
    guard->Loaded();
    EXPECT_FALSE(guard->IsFirstInstance());
    EXPECT_NE(reported.indexOf(own), -1) << reported.toStdString();
    // No lock file appears in the temporary folder either, so the guard has not fallen back to a
    // shared place.
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + "/" + guard->InstanceName() + ".lock"));
}
