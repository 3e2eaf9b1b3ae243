/*
 * Tests the single-instance guard: one in-process check that a second guard on the same owner
 * throws, the rest as scenarios where several HostProcess children share one TestFolders and so
 * the same lock files and sockets under run/. Each scenario waits for a host's READY line before
 * starting the next, so which host is first is fixed. Results are read from the events the hosts
 * print (READY, EXISTS, RAISE, ARGUMENTS, ERROR, WARNING) and from whether the lock file exists.
 */
#include "SupportTestKit.h"

#include "support/OneInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace supporttest;

namespace {

// The expected lock path is run/ plus only the executable's file name plus ".lock", so a copy in
// another folder maps to the same lock and a renamed copy to a different one.
QString LockFile(const TestFolders& folders, const QString& program = HostProgram())
{
    return folders.Run() + "/" + QFileInfo(program).fileName() + ".lock";
}

} // namespace

TEST(OneInstance, SecondGuardOnTheSameOwnerIsRefused)
{
    QObject owner;
    owner.setObjectName("fRssMain");
    support::TOneInstance first(&owner);
    EXPECT_TRUE(first.Terminate);
    try {
        support::TOneInstance second(&owner);
        FAIL() << "a second guard was accepted";
    } catch (const support::EOneInstance& error) {
        EXPECT_STREQ(error.what(), "OneInstance component duplicated in fRssMain");
    }
    // The failed construction leaves exactly one guard as the owner's child.
    EXPECT_EQ(owner.findChildren<support::TOneInstance*>().size(), 1);
}

TEST(OneInstance, SecondStartEndsQuietlyAndRaisesTheFirst)
{
    TestFolders folders;
    HostProcess first(folders);
    // The second host starts only after the first has taken the lock.
    ASSERT_TRUE(first.WaitForLine("READY first=1"));
    EXPECT_TRUE(QFile::exists(LockFile(folders)));

    HostProcess second(folders);
    ASSERT_TRUE(second.WaitForLine("READY first=0"));
    // Exit code 0 with EXISTS and no ERROR or WARNING: without --inform-user the second instance
    // ends silently.
    EXPECT_EQ(second.WaitForExit(), 0);
    EXPECT_TRUE(second.HasLine("EXISTS"));
    EXPECT_TRUE(second.LinesStartingWith("ERROR").isEmpty());
    EXPECT_TRUE(second.LinesStartingWith("WARNING").isEmpty());
    EXPECT_TRUE(first.WaitForLine("RAISE"));
    EXPECT_TRUE(QFile::exists(LockFile(folders))) << "the second instance must not touch the lock";

    first.Send("quit");
    EXPECT_EQ(first.WaitForExit(), 0);
    // A normal quit of the first instance removes its lock file.
    EXPECT_FALSE(QFile::exists(LockFile(folders)));
    EXPECT_EQ(first.LinesStartingWith("RAISE").size(), 1);
}

TEST(OneInstance, SecondStartHandsItsArgumentsToTheFirst)
{
    TestFolders folders;
    HostProcess first(folders);
    ASSERT_TRUE(first.WaitForLine("READY first=1"));

    // Handed over after the raise request; an argument with a line break is left out.
    HostProcess second(folders, {"--hand-over", "http://127.0.0.1/kanál.xml", "--hand-over", "dva\nřádky",
                                 "--hand-over", "/tmp/s mezerou.rss"});
    EXPECT_EQ(second.WaitForExit(), 0);
    // The argument holding '\n' is dropped; the others arrive joined by '|' in the given order,
    // with non-ASCII letters and spaces intact.
    ASSERT_TRUE(first.WaitForLine("ARGUMENTS http://127.0.0.1/kanál.xml|/tmp/s mezerou.rss"));
    const QStringList lines = first.Lines();
    EXPECT_LT(lines.indexOf("RAISE"), lines.indexOf("ARGUMENTS http://127.0.0.1/kanál.xml|/tmp/s mezerou.rss"));

    // Without a raise request the arguments still arrive, and the window stays where it is.
    HostProcess quiet(folders, {"--no-raise", "--hand-over", "http://127.0.0.1/b.xml"});
    EXPECT_EQ(quiet.WaitForExit(), 0);
    ASSERT_TRUE(first.WaitForLine("ARGUMENTS http://127.0.0.1/b.xml"));
    // Still only the one RAISE from the first handing instance, and one ARGUMENTS line per handing
    // instance.
    EXPECT_EQ(first.LinesStartingWith("RAISE").size(), 1);
    EXPECT_EQ(first.LinesStartingWith("ARGUMENTS").size(), 2);

    first.Send("quit");
    EXPECT_EQ(first.WaitForExit(), 0);
}

TEST(OneInstance, LockOfAKilledFirstInstanceIsTakenOver)
{
    TestFolders folders;
    {
        HostProcess killed(folders);
        ASSERT_TRUE(killed.WaitForLine("READY first=1"));
        // QProcess::kill sends SIGKILL on Unix, so the guard's own cleanup never runs.
        killed.Kill();
    }
    ASSERT_TRUE(QFile::exists(LockFile(folders))) << "a killed process leaves its lock file behind";

    HostProcess first(folders);
    // READY first=1 without ERROR shows the stale lock is taken over, not read as a running
    // instance.
    ASSERT_TRUE(first.WaitForLine("READY first=1"));
    EXPECT_TRUE(first.LinesStartingWith("ERROR").isEmpty());

    HostProcess second(folders);
    ASSERT_TRUE(second.WaitForLine("READY first=0"));
    EXPECT_EQ(second.WaitForExit(), 0);
    EXPECT_TRUE(first.WaitForLine("RAISE")) << "the new first instance listens on the name again";
}

TEST(OneInstance, InformUserPaths)
{
    struct Case {
        QStringList args;
        QString expected;
        bool ends;
    };
    // --inform-user with the default Terminate reports an error and ends; adding --no-terminate
    // turns it into a warning and keeps running; --no-terminate alone reports nothing. The \\r\\n
    // is the host's escaping of a CR LF in the message.
    const Case cases[] = {
        {{"--inform-user"},
         "ERROR Another instance of this application appears to be running. You must \\r\\n"
         "close any previous instances before continuing. ",
         true},
        {{"--inform-user", "--no-terminate"},
         "WARNING Another instance of this application appears to be running!",
         false},
        {{"--no-terminate"}, QString(), false},
    };
    TestFolders folders;
    HostProcess first(folders);
    ASSERT_TRUE(first.WaitForLine("READY first=1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        HostProcess second(folders, c.args);
        ASSERT_TRUE(second.WaitForLine("READY first=0"));
        if (c.ends) {
            EXPECT_EQ(second.WaitForExit(), 0);
        } else {
            // Without Terminate the second host must still answer commands, and ends only when
            // told to quit.
            ASSERT_TRUE(second.RoundTrip()) << "the second instance keeps running";
            second.Send("quit");
            EXPECT_EQ(second.WaitForExit(), 0);
        }
        QStringList reports = second.LinesStartingWith("ERROR") + second.LinesStartingWith("WARNING");
        EXPECT_EQ(reports, c.expected.isEmpty() ? QStringList() : QStringList{c.expected});
    }
}

TEST(OneInstance, FirstInstanceWithAnotherTitleOrNoRaiseRequestStaysWhereItIs)
{
    TestFolders folders;
    HostProcess first(folders);
    ASSERT_TRUE(first.WaitForLine("READY first=1"));

    HostProcess quiet(folders, {"--no-raise"});
    // A second instance with --no-raise still ends with 0 but sends no raise request.
    EXPECT_EQ(quiet.WaitForExit(), 0);

    // Under another application name the first instance does not answer; the second still sees the
    // lock (first=0) and ends.
    first.Send("title Something else");
    ASSERT_TRUE(first.WaitForLine("TITLE Something else"));
    HostProcess second(folders);
    EXPECT_EQ(second.WaitForExit(), 0);
    EXPECT_TRUE(second.HasLine("READY first=0"));

    ASSERT_TRUE(first.RoundTrip());
    // Round trips let the first host's event loop run before the absence of RAISE is checked.
    ASSERT_TRUE(first.RoundTrip());
    EXPECT_FALSE(first.HasLine("RAISE"));

    // With its title back the first instance answers again.
    first.Send("title Zorvane");
    ASSERT_TRUE(first.WaitForLine("TITLE Zorvane"));
    HostProcess third(folders);
    EXPECT_EQ(third.WaitForExit(), 0);
    EXPECT_TRUE(first.WaitForLine("RAISE"));
}

TEST(OneInstance, LockThatCannotBeTestedIsReportedAndTheInstanceEnds)
{
    TestFolders folders;
    const QString notAFolder = folders.Root() + "/plain-file";
    QFile file(notAFolder);
    // A plain file stands where the lock folder should be, so no lock file can be created inside
    // it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    HostProcess host(folders, {"--lock-folder", notAFolder});
    EXPECT_EQ(host.WaitForExit(), 0);
    // Unable to test the lock, the guard reports first=0, prints one error and the host ends with
    // 0.
    EXPECT_TRUE(host.HasLine("READY first=0"));
    EXPECT_EQ(host.LinesStartingWith("ERROR"),
              QStringList{"ERROR Unable to verify that Mutex already exists! An Exception was raised "
                          "with the message : The lock file " + notAFolder + "/" +
                          QFileInfo(HostProgram()).fileName() + ".lock cannot be created."});
}

TEST(OneInstance, SocketThatCannotBeOpenedIsReportedAndTheLockGivenBack)
{
    TestFolders folders;
    // Too long for a local socket's address, fine for the lock file.
    const QString deep = folders.Root() + "/" + QString(120, 'd');
    // The 120-character folder name pushes the socket path past the 108-byte sun_path limit on
    // Linux.
    ASSERT_TRUE(QDir().mkpath(deep));

    HostProcess host(folders, {"--lock-folder", deep});
    // The host still becomes first and keeps running, though it failed to listen.
    ASSERT_TRUE(host.WaitForLine("READY first=1"));
    const QStringList errors = host.LinesStartingWith("ERROR");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("ERROR Unable to create Mutex! An Exception was raised with the message : "))
        << errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(deep + "/" + QFileInfo(HostProgram()).fileName() + ".lock"))
        << "the instance runs without holding the lock";
    host.Send("quit");
    EXPECT_EQ(host.WaitForExit(), 0);
    // Quitting without the lock adds no further error.
    EXPECT_EQ(host.LinesStartingWith("ERROR").size(), 1) << "closing reports nothing more";
}

TEST(OneInstance, LockIsNamedAfterTheExecutableFileName)
{
    TestFolders folders;
    // sameName keeps the executable's file name in another folder; otherName changes the file
    // name.
    const QString sameName = folders.Root() + "/elsewhere/" + QFileInfo(HostProgram()).fileName();
    const QString otherName = folders.Root() + "/zorvane-renamed";
    QDir().mkpath(QFileInfo(sameName).absolutePath());
    ASSERT_TRUE(QFile::copy(HostProgram(), sameName));
    ASSERT_TRUE(QFile::copy(HostProgram(), otherName));

    HostProcess first(folders);
    ASSERT_TRUE(first.WaitForLine("READY first=1"));

    HostProcess copyElsewhere(folders, {}, sameName);
    EXPECT_EQ(copyElsewhere.WaitForExit(), 0);
    // The copy elsewhere maps to the same lock, so it finds the first instance.
    EXPECT_TRUE(copyElsewhere.HasLine("READY first=0"));

    HostProcess renamed(folders, {}, otherName);
    EXPECT_TRUE(renamed.WaitForLine("READY first=1"));
    // The renamed copy takes its own lock and is first as well.
    EXPECT_TRUE(QFile::exists(LockFile(folders, otherName)));
}
