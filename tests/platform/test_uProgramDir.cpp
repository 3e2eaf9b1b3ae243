/*
 * Tests how the program picks its writable data folder and the folder it reads its own files from.
 * ZORVANE_HOME wins when it is set; otherwise the executable's folder is used if it is writable
 * and does not belong to an installed PREFIX/bin layout, and the user's data folder plus
 * "Zorvane/" is used if it does. ChooseProgramDir and ChooseProgramFilesDir take all their inputs
 * as arguments, so a temporary layout exercises each rule.
 */
#include "platform/uProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(ProgramDir, EnvironmentVariableWinsAndGainsTrailingSlash)
{
    ::setenv("ZORVANE_HOME", "/tmp/zorvane-home-test", 1);
    // A value without a trailing slash gets one; the next check shows one already present is not
    // doubled.
    EXPECT_EQ(platform::ProgramDir(), "/tmp/zorvane-home-test/");
    ::setenv("ZORVANE_HOME", "/tmp/zorvane-home-test/", 1);
    EXPECT_EQ(platform::ProgramDir(), "/tmp/zorvane-home-test/");
    ::unsetenv("ZORVANE_HOME");
}

TEST(ProgramDir, WithoutVariableUsesWritableExecutableFolder)
{
    ::unsetenv("ZORVANE_HOME");
    // The test binary's own build folder is writable and no installed program's.
    EXPECT_EQ(platform::ProgramDir(), platform::ExecutableDir());
    // Without an installed share/zorvane beside it, the files folder is the executable's own.
    EXPECT_EQ(platform::ProgramFilesDir(), platform::ExecutableDir());
}

// An installed layout PREFIX/bin + PREFIX/share/zorvane next to a build folder without it.
class ProgramDirRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.isValid());
        // "data" stands in as the user's data folder in the cases below; "build/bin" has no share
        // folder beside it.
        for (const char* folder : {"prefix/bin", "prefix/share/zorvane", "build/bin", "data"})
            ASSERT_TRUE(QDir(Root.path()).mkpath(folder));
    }
    std::string Path(const char* folder) const { return Root.path().toStdString() + "/" + folder; }

    QTemporaryDir Root;
};

TEST_F(ProgramDirRules, InstalledProgramKeepsDataInTheUsersDataFolderAndReadsItsFilesFromThePrefix)
{
    const std::string installedBin = Path("prefix/bin/");
    const std::string buildBin = Path("build/bin/");
    const std::string data = Path("data");
    struct TCase {
        std::string Home, ExecutableDir, Expected;
    } cases[] = {
        // The prefix's bin folder is writable here (as /usr/bin is for root): still not used.
        {"", installedBin, data + "/Zorvane/"},
        {"", buildBin, buildBin},
        {Path("home"), installedBin, Path("home/")},
        {Path("home/"), buildBin, Path("home/")},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(platform::ChooseProgramDir(c.Home, c.ExecutableDir, data), c.Expected) << c.ExecutableDir;

    // prefix/bin is matched with or without its trailing slash and mapped to
    // prefix/share/zorvane/. build/bin is also named "bin" but keeps its own folder, so the
    // existing share/zorvane beside it is what decides.
    EXPECT_EQ(platform::ChooseProgramFilesDir(installedBin), Path("prefix/share/zorvane/"));
    EXPECT_EQ(platform::ChooseProgramFilesDir(Path("prefix/bin")), Path("prefix/share/zorvane/"));
    EXPECT_EQ(platform::ChooseProgramFilesDir(buildBin), buildBin);
}

TEST_F(ProgramDirRules, ReadOnlyExecutableFolderFallsBackToTheUsersDataFolder)
{
    const std::string buildBin = Path("build/bin/");
    // Leaves the owner only read and enter rights, so the folder is not writable.
    ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(buildBin), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Some users, such as root, may write even here, and then the fallback cannot be observed.
    if (QFileInfo(QString::fromStdString(buildBin)).isWritable())
        GTEST_SKIP() << "this user may write into read-only folders";
    // The data folder is given without a slash; the result gains "/Zorvane/".
    EXPECT_EQ(platform::ChooseProgramDir("", buildBin, Path("data")), Path("data/Zorvane/"));
}
