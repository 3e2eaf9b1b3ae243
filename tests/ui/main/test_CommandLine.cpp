// Addresses given to the program on its command line. This binary's file is named
// "zorvane", so that its main window holds the lock of the real program: a real second
// `zorvane` process started with addresses hands them to the window under test.

#include "tests/ui/dialogs/DialogTestKit.h"
#include "tests/ui/main/uMainWindowFixture.h"
#include "support/OneInstance.h"
#include "ui/main/uCommandLine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>

namespace {

// Answers the next question boxes with answers, in order, recording their texts in texts.
void AnswerQuestions(QStringList& texts, std::vector<QMessageBox::StandardButton> answers)
{
    if (answers.empty())
        return;
    dlgtest::OnNextModal(
        [&texts, answers](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr) << modal->metaObject()->className();
            texts << box->text();
            // The next question opens while this one's answer is handled: watch for it first.
            AnswerQuestions(texts, {answers.begin() + 1, answers.end()});
            box->button(answers.front())->click();
        },
        nullptr, 30000);
}

class CommandLineTest : public TMainWindowTest {
protected:
    bool TickUntil(const std::function<bool()>& condition)
    {
        return WaitUntil([&] {
            Window->UpdateTimerTimer();
            return condition();
        });
    }

    QStringList RowTitles() const
    {
        QStringList titles;
        for (int i = 0; i < ChannelCount(); ++i)
            titles << QString::fromStdString(TitleOf(i));
        return titles;
    }
};

} // namespace

TEST(CommandLineAddress, ArgumentsBecomeAbsoluteAddresses)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QFile feedFile(work.path() + "/stažený kanál.rss");
    ASSERT_TRUE(feedFile.open(QIODevice::WriteOnly));
    feedFile.close();
    const QString fileUrl = QUrl::fromLocalFile(feedFile.fileName()).toString(QUrl::FullyEncoded);

    struct TCase {
        QString Argument, Address;
        bool Channel;
    } cases[] = {
        {"http://example.cz/rss.xml", "http://example.cz/rss.xml", true},
        {"https://example.cz/rss?a=1&b=2", "https://example.cz/rss?a=1&b=2", true},
        {"http://example.cz/kanál.xml", "http://example.cz/kan%C3%A1l.xml", true},
        {"feed://example.cz/rss.xml", "http://example.cz/rss.xml", true},
        {"feed:https://example.cz/rss.xml", "https://example.cz/rss.xml", true},
        {"FEED:http://example.cz/rss.xml", "http://example.cz/rss.xml", true},
        {"example.cz/rss.xml", "http://example.cz/rss.xml", true},
        {"stažený kanál.rss", fileUrl, false},
        {feedFile.fileName(), fileUrl, false},
        {fileUrl, fileUrl, false},
        {"ftp://example.cz/rss.xml", "ftp://example.cz/rss.xml", false},
        {"  ", "", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Argument.toStdString());
        const QString address = AddressFromArgument(c.Argument, work.path());
        EXPECT_EQ(address, c.Address);
        EXPECT_EQ(IsChannelAddress(address), c.Channel);
    }
    EXPECT_FALSE(IsChannelAddress("http://"));
}

TEST_F(CommandLineTest, SecondStartHandsItsAddressesToTheRunningWindow)
{
    Server.Add("/predany.xml", testnet::Body(RssFeed("Předaný", {{"p1", "http://example.cz/p1"}})));
    const QString feed = QString::fromStdString(Server.Url("/predany.xml"));
    Server.Add("/stavajici.xml", testnet::Body(RssFeed("Stávající", {{"s1", "http://example.cz/s1"}})));
    WriteDataXml({{"Stávající", Server.Url("/stavajici.xml"), {}}});
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(window.OneInstance1->IsFirstInstance());
    const int rowsBefore = ChannelCount();

    QTemporaryDir secondHome, secondConfig;
    ASSERT_TRUE(secondHome.isValid() && secondConfig.isValid());
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment(); // this process's runtime folder
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZORVANE_HOME", secondHome.path());
    env.insert("XDG_CONFIG_HOME", secondConfig.path());
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.setStandardOutputFile(QProcess::nullDevice());
    second.setWorkingDirectory(secondHome.path());
    QFile downloaded(secondHome.path() + "/stazeny.rss");
    ASSERT_TRUE(downloaded.open(QIODevice::WriteOnly));
    downloaded.close();
    second.start(QStringLiteral(ZORVANE_PROGRAM), {feed, "stazeny.rss", "/tmp/nikde/kanal.rss"});
    ASSERT_TRUE(second.waitForStarted(10000));

    QStringList questions;
    AnswerQuestions(questions, {QMessageBox::Yes});
    ASSERT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 60000))
        << "the second instance does not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    ASSERT_TRUE(WaitUntil([&] { return ChannelCount() == rowsBefore + 1; }, 30000));
    EXPECT_EQ(questions, QStringList{QStringLiteral("Přidat kanál \"%1\"?").arg(feed)});
    EXPECT_EQ(Row(rowsBefore)->Channel().RssLink(), feed.toStdString());
    // The file names are no web addresses: each is refused with a message, nothing is added.
    ASSERT_TRUE(WaitUntil([&] { return Errors.size() == 2; }, 10000));
    EXPECT_EQ(Errors[0], QStringLiteral("\"%1/stazeny.rss\" nelze přidat jako kanál: kanály se stahují z webových "
                                        "adres (http:// nebo https://).")
                             .arg(secondHome.path()));
    EXPECT_TRUE(Errors[1].startsWith("\"/tmp/nikde/kanal.rss\" nelze přidat jako kanál"));

    // The added channel is downloaded as any other.
    EXPECT_TRUE(TickUntil([&] { return RowTitles().last() == "Předaný"; }));
}

TEST_F(CommandLineTest, FirstStartAsksForEachAddressAndSkipsTheFirstRunOffer)
{
    TfRssMain& window = CreateWindow();
    ASSERT_TRUE(window.FirstRunPending) << "an empty tree";
    const QString yes = QString::fromStdString(Server.Url("/ano.xml"));
    const QString no = QString::fromStdString(Server.Url("/ne.xml"));
    window.OpenCommandLineAddresses({yes, no});
    EXPECT_FALSE(window.FirstRunPending);

    QStringList questions;
    AnswerQuestions(questions, {QMessageBox::Yes, QMessageBox::No});
    ASSERT_TRUE(WaitUntil([&] { return questions.size() == 2 && QApplication::activeModalWidget() == nullptr; }, 30000));
    EXPECT_EQ(questions, (QStringList{QStringLiteral("Přidat kanál \"%1\"?").arg(yes),
                                      QStringLiteral("Přidat kanál \"%1\"?").arg(no)}));
    EXPECT_EQ(RowTitles(), QStringList{yes});
    EXPECT_TRUE(Errors.empty());
}
