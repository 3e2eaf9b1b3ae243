// zorvane-cli as a process: the feed commands' output, which libraries a decode loads,
// and the commands that come with the command module.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kDecodeData = QStringLiteral(ZORVANE_TEST_DATA_DIR "/decode/");

struct TRun {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

TRun runCli(const QStringList& arguments, const QByteArray& input = {},
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZORVANE_CLI), arguments);
    EXPECT_TRUE(process.waitForStarted(30000)) << "zorvane-cli did not start";
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000)) << "zorvane-cli did not end";
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(CliDecode, WindowsFeedAsJsonFromAFileAndFromStandardInput)
{
    const QByteArray expected =
        R"({"channel": {"title": "Žluťoučký kůň", "link": "http://cz/", "description": "úpěl ďábelské ódy", )"
        R"("rsslink": "unknown", "items": [{"title": "Příliš", "link": "http://cz/1", "description": "€ „x“", "status": 0}]}})"
        "\n";
    const TRun fromFile = runCli({"decode", kDecodeData + "windows-1250.xml"});
    EXPECT_EQ(fromFile.ExitCode, 0);
    EXPECT_EQ(fromFile.Out, expected);
    const TRun fromInput = runCli({"decode", "-"}, fileBytes(kDecodeData + "windows-1250.xml"));
    EXPECT_EQ(fromInput.ExitCode, 0);
    EXPECT_EQ(fromInput.Out, expected);
}

TEST(CliDecode, DateAuthorAndEnclosuresOnlyWhereAnItemHasThem)
{
    const TRun run = runCli({"decode", kDecodeData + "rss20-podcast.xml"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out,
              R"({"channel": {"title": "Podcast", "link": "http://pod/", "description": "d", "rsslink": "unknown", )"
              R"("items": [{"title": "Díl 1", "link": "http://pod/1", "description": "první", "status": 0, )"
              R"("date": "2002-10-02T13:00:00Z", "author": "Jana \"J\" Nováková", )"
              R"("enclosures": [{"url": "http://pod/1.mp3", "type": "audio/mpeg", "length": 24986239}, )"
              R"({"url": "http://pod/1.jpg", "type": "", "length": null}]}, )"
              R"({"title": "Bez údajů", "link": "http://pod/0", "description": "nic", "status": 0}]}})"
              "\n");
}

TEST(CliDecode, AddressResolvesRelativeLinks)
{
    const TRun run = runCli({"decode", kDecodeData + "atom10-xml-base.xml", "http://example.org/feeds/main.xml"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Out.contains(R"("link": "http://example.org/blog/posts/1.html")")) << run.Out.toStdString();
}

TEST(CliDecode, InputsThatAreNoFeed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile empty(dir.filePath("empty.xml"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const struct {
        const char* name;
        QStringList arguments;
        int exitCode;
        QByteArray out;
        QByteArray err;
    } cases[] = {
        {"empty file", {"decode", dir.filePath("empty.xml")}, 0, "{\"channel\": null}\n", ""},
        {"missing file", {"decode", dir.filePath("none.xml")}, 2, "", "zorvane-cli: cannot read " + dir.filePath("none.xml").toUtf8() + "\n"},
        {"a folder", {"decode", dir.path()}, 2, "", "zorvane-cli: cannot read " + dir.path().toUtf8() + "\n"},
        {"no file", {"decode"}, 2, "", "usage: zorvane-cli decode FILE [ADDRESS]\n"},
    };
    for (const auto& c : cases) {
        const TRun run = runCli(c.arguments);
        EXPECT_EQ(run.ExitCode, c.exitCode) << c.name;
        EXPECT_EQ(run.Out, c.out) << c.name;
        EXPECT_EQ(run.Err, c.err) << c.name;
    }
}

TEST(CliInput, InputsOverTheBoundAreRefusedUnread)
{
    // A sparse file of 2 GiB is told by its size, standard input by the byte over the bound;
    // an input of exactly the bound is read. A merge that refuses its input leaves data.xml.
    constexpr qint64 Bound = qint64{32} << 20;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sparse = dir.filePath("sparse.xml");
    QFile file(sparse);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64{2} << 30));
    file.close();
    const QByteArray tooLarge = "zorvane-cli: " + sparse.toUtf8() + " is larger than 32 MiB, the most a command reads\n";

    const TRun decode = runCli({"decode", sparse});
    EXPECT_EQ(decode.ExitCode, 1);
    EXPECT_EQ(decode.Out, "");
    EXPECT_EQ(decode.Err, tooLarge);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZORVANE_HOME", dir.path());
    ASSERT_EQ(runCli({"resave"}, {}, env).ExitCode, 0);
    const QByteArray stored = fileBytes(dir.filePath("data.xml"));
    const TRun merge = runCli({"merge", "1", sparse}, {}, env);
    EXPECT_EQ(merge.ExitCode, 1);
    EXPECT_EQ(merge.Err, tooLarge);
    EXPECT_EQ(fileBytes(dir.filePath("data.xml")), stored);

    const TRun overBound = runCli({"decode", "-"}, QByteArray(Bound + 1, ' '));
    EXPECT_EQ(overBound.ExitCode, 1);
    EXPECT_EQ(overBound.Out, "");
    EXPECT_EQ(overBound.Err, "zorvane-cli: standard input is larger than 32 MiB, the most a command reads\n");
    const TRun atBound = runCli({"decode", "-"}, QByteArray(Bound, ' '));
    EXPECT_EQ(atBound.ExitCode, 0);
    EXPECT_EQ(atBound.Out, "{\"channel\": null}\n");
}

// The dynamic loader's own report of the libraries it starts.
TEST(CliDecode, DecodeLoadsNeitherQtNorLibcurl)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_DEBUG", "libs");
    const TRun decode = runCli({"decode", kDecodeData + "windows-1250.xml"}, {}, env);
    EXPECT_EQ(decode.ExitCode, 0);
    EXPECT_TRUE(decode.Err.contains("libxml2.so")) << "no loader report: " << decode.Err.toStdString();
    EXPECT_FALSE(decode.Err.contains("libQt6Core.so"));
    EXPECT_FALSE(decode.Err.contains("libcurl.so"));
    const TRun usage = runCli({}, {}, env);
    EXPECT_TRUE(usage.Err.contains("zorvane-cli-commands.so")) << "the usage lists the module's commands too";
}

TEST(CliModule, UsageListsEveryCommandAndModuleCommandsRun)
{
    const TRun usage = runCli({"nosuch"});
    EXPECT_EQ(usage.ExitCode, 2);
    EXPECT_EQ(usage.Err, "zorvane-cli: unknown command 'nosuch'\n"
                         "usage:\n"
                         "  zorvane-cli account URL USER   (the password: one line on standard input)\n"
                         "  zorvane-cli decode FILE [ADDRESS]   (FILE - = standard input)\n"
                         "  zorvane-cli discover FILE ADDRESS   (FILE - = standard input)\n"
                         "  zorvane-cli fetch URL...\n"
                         "  zorvane-cli folders   (one line per channel: FOLDER / SUBFOLDER<tab>ADDRESS)\n"
                         "  zorvane-cli merge N FILE\n"
                         "  zorvane-cli opml export FILE   (FILE - = standard output)\n"
                         "  zorvane-cli opml import FILE\n"
                         "  zorvane-cli page N\n"
                         "  zorvane-cli resave\n"
                         "  zorvane-cli settings [NAME VALUE]\n"
                         "  zorvane-cli sync\n");

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZORVANE_HOME", home.path());
    const TRun resave = runCli({"resave"}, {}, env);
    EXPECT_EQ(resave.ExitCode, 0) << resave.Err.toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath("data.xml")));
    const TRun merge = runCli({"merge", "1", kDecodeData + "windows-1250.xml"}, {}, env);
    EXPECT_EQ(merge.ExitCode, 2);
    EXPECT_EQ(merge.Err, "zorvane-cli: no stored channel number 1 (there are 0)\n");
}

} // namespace
