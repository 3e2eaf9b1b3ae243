// Feeds behind HTTP authentication in the real window: the login dialog after a 401, the
// typed and the kept logins, Storno and refused logins, many protected feeds in one
// refresh, and logins written into addresses that never reach data.xml or an OPML file.

#include "tests/ui/main/uMainWindowFixture.h"
#include "store/uAddressLogin.h"
#include "ui/browser/frmLogin.h"
#include "ui/main/uFeedLogins.h"
#include "ui/main/uLoginStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <deque>

namespace {

using TAnswer = std::optional<browser::TLoginAnswer>; // none: Storno

// Answers the login dialog as the user would, whenever it shows: with the answer the
// function gives for the dialog's prompt. Notes every prompt, and whether two dialogs
// were ever open at once.
class TLoginAnswerer {
public:
    explicit TLoginAnswerer(std::function<TAnswer(const QString& prompt)> answer) : FAnswer(std::move(answer))
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start(20);
    }

    std::vector<QString> Prompts;
    bool TwoAtOnce = false;
    int Messages = 0;

private:
    void Poll()
    {
        int open = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<browser::TfLogin*>(widget) && widget->isVisible())
                ++open;
        TwoAtOnce = TwoAtOnce || open > 1;
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (modal && !qobject_cast<browser::TfLogin*>(modal) && modal->isVisible()) {
            modal->accept(); // a message, such as what an import added
            ++Messages;
            return;
        }
        auto* dialog = qobject_cast<browser::TfLogin*>(modal);
        if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        const QString prompt = dialog->findChild<QLabel*>()->text();
        Prompts.push_back(prompt);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        const TAnswer answer = FAnswer(prompt);
        if (!answer) {
            buttons->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        dialog->EdUser->setText(answer->User);
        dialog->EdPassword->setText(answer->Password);
        dialog->ChxRemember->setChecked(answer->Remember);
        buttons->button(QDialogButtonBox::Ok)->click();
    }

    std::function<TAnswer(const QString&)> FAnswer;
    QTimer FTimer;
};

// Answers in the order given; Storno once they are used up.
std::function<TAnswer(const QString&)> InTurn(std::vector<TAnswer> answers)
{
    auto left = std::make_shared<std::deque<TAnswer>>(answers.begin(), answers.end());
    return [left](const QString&) -> TAnswer {
        if (left->empty())
            return std::nullopt;
        TAnswer next = left->front();
        left->pop_front();
        return next;
    };
}

const TAnswer Right({"jana", "tajne heslo", false});
const TAnswer RightKept({"jana", "tajne heslo", true});
const TAnswer Wrong({"jana", "stare", false});
const TAnswer WrongKept({"jana", "stare", true});
const std::string JanasAuthorization = "Basic amFuYTp0YWpuZSBoZXNsbw==";

class FeedLoginsTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        browser::SetLoginAsker(nullptr); // the dialog itself
    }

    static std::string Feed(const std::string& title)
    {
        return RssFeed(title, {{"článek", "http://example.cz/" + title}});
    }

    // A channel of data.xml whose feed at path needs jana's login.
    void ProtectedChannel(testnet::TTestHttpServer& server, const std::string& path, const std::string& title)
    {
        server.Add(path, testnet::BasicProtected(testnet::Body(Feed(title)), "jana", "tajne heslo", "Kanály"));
        FStored.push_back({"Uložený " + title, server.Url(path), {}});
    }
    void WriteChannels() { WriteDataXml(FStored); }

    bool AllFresh() { return WaitUntil([&] { return FreshRowCount() == ChannelCount(); }, 20000); }

    std::optional<std::string> KeptFor(const testnet::TTestHttpServer& server)
    {
        const QString key = browser::FeedLoginKey(QUrl(QString::fromStdString(server.Url("/"))));
        return StoredValue(LoginsSubkey, QUrl::toPercentEncoding(key).toStdString());
    }

    std::vector<TChannelFixture> FStored;
};

} // namespace

// The dialog names the channel and the server; the typed login brings the feed, and is
// used unasked for the rest of the run. Ticked, it is kept for the next start too.
TEST_F(FeedLoginsTest, AProtectedFeedAsksAndTheTypedLoginBringsIt)
{
    for (const TAnswer& typed : {Right, RightKept}) {
        SCOPED_TRACE(typed->Remember ? "Zapamatovat" : "not kept");
        testnet::TTestHttpServer server;
        FStored.clear();
        ProtectedChannel(server, "/chraneny.xml", "Chráněný");
        WriteChannels();
        TLoginAnswerer answerer([&](const QString&) { return typed; });
        TfRssMain& window = CreateWindow();
        ASSERT_TRUE(AllFresh());
        ASSERT_EQ(answerer.Prompts.size(), 1u);
        EXPECT_TRUE(answerer.Prompts[0].contains("Uložený Chráněný")) << answerer.Prompts[0].toStdString();
        EXPECT_TRUE(answerer.Prompts[0].contains("127.0.0.1"));
        EXPECT_TRUE(answerer.Prompts[0].contains("Kanály")) << "the realm, sent in UTF-8";
        EXPECT_FALSE(answerer.Prompts[0].contains("odmítl"));
        EXPECT_TRUE(Row(0)->FailureText().empty());
        EXPECT_EQ(TitleOf(0), "Chráněný");
        EXPECT_EQ(server.LastRequest("/chraneny.xml")->Header("authorization"), JanasAuthorization);
        const std::optional<std::string> kept = KeptFor(server);
        ASSERT_EQ(kept.has_value(), typed->Remember);
        if (kept) {
            EXPECT_EQ(kept->find("tajne"), std::string::npos) << "kept in plain text";
        }

        // The next refresh of this run asks nobody.
        window.AcRefresh->trigger();
        ASSERT_TRUE(AllFresh());
        EXPECT_EQ(answerer.Prompts.size(), 1u);
        EXPECT_TRUE(Row(0)->FailureText().empty());

        // The next start asks only when the login was not kept.
        ASSERT_TRUE(CloseWindow());
        DestroyWindow();
        CreateWindow();
        ASSERT_TRUE(AllFresh());
        EXPECT_EQ(answerer.Prompts.size(), typed->Remember ? 1u : 2u);
        EXPECT_TRUE(Row(0)->FailureText().empty());
        ASSERT_TRUE(CloseWindow());
        DestroyWindow();
    }
}

// Storno leaves the red lamp with the server's refusal; a refused login asks once more
// with a note, and a ticked login that was refused is not kept.
TEST_F(FeedLoginsTest, StornoAndRefusedLogins)
{
    struct TCase {
        const char* name;
        std::vector<TAnswer> answers;
        std::size_t dialogs;
        bool fresh; // else the lamp is red with HTTP 401
        bool kept;
    };
    const TCase cases[] = {
        {"Storno", {std::nullopt}, 1, false, false},
        {"refused, then the right one", {Wrong, RightKept}, 2, true, true},
        {"refused twice", {Wrong, Wrong}, 2, false, false},
        {"refused ticked login, then Storno", {WrongKept, std::nullopt}, 2, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        testnet::TTestHttpServer server;
        FStored.clear();
        ProtectedChannel(server, "/chraneny.xml", "Chráněný");
        WriteChannels();
        TLoginAnswerer answerer(InTurn(c.answers));
        TfRssMain& window = CreateWindow();
        ASSERT_TRUE(AllFresh());
        QTest::qWait(300); // nothing more is asked once the channel's lamp is lit
        EXPECT_EQ(window.FeedLogins->WaitingCount(), 0);
        ASSERT_EQ(answerer.Prompts.size(), c.dialogs);
        for (std::size_t i = 1; i < answerer.Prompts.size(); ++i)
            EXPECT_TRUE(answerer.Prompts[i].contains("Zadané přihlášení server odmítl.")) << i;
        const std::string failure = Row(0)->FailureText();
        EXPECT_EQ(!failure.empty(), !c.fresh);
        if (!c.fresh)
            EXPECT_EQ(failure, "Aktualizace selhala: server odpověděl chybou HTTP 401.");
        EXPECT_EQ(KeptFor(server).has_value(), c.kept);
        if (c.dialogs == 1 && !c.fresh) {
            // Refreshed by command, the channel is asked for again.
            window.AcRefresh->trigger();
            ASSERT_TRUE(AllFresh());
            EXPECT_EQ(answerer.Prompts.size(), 2u);
        }
        ASSERT_TRUE(CloseWindow());
        DestroyWindow();
    }
}

// One dialog at a time, one per server: the second feed of a server takes the login typed
// for the first.
TEST_F(FeedLoginsTest, ManyProtectedFeedsInOneRefreshAskOneAfterAnother)
{
    testnet::TTestHttpServer second;
    testnet::TTestHttpServer third;
    ProtectedChannel(Server, "/a1.xml", "A1");
    ProtectedChannel(second, "/b.xml", "B");
    // A realm in ISO 8859-1, as older servers send it.
    second.Add("/b.xml", testnet::BasicProtected(testnet::Body(Feed("B")), "jana", "tajne heslo", "Zpr\xe1vy"));
    ProtectedChannel(Server, "/a2.xml", "A2");
    ProtectedChannel(third, "/c.xml", "C");
    Server.Add("/volny.xml", testnet::Body(Feed("Volný")));
    FStored.push_back({"Volný", Server.Url("/volny.xml"), {}});
    WriteChannels();
    TLoginAnswerer answerer([](const QString&) { return Right; });
    CreateWindow();
    ASSERT_TRUE(AllFresh());
    EXPECT_FALSE(answerer.TwoAtOnce);
    EXPECT_EQ(answerer.Prompts.size(), 3u) << "one question for each server";
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Row(i)->FailureText().empty());
    }
    EXPECT_EQ(std::count_if(answerer.Prompts.begin(), answerer.Prompts.end(),
                            [](const QString& prompt) { return prompt.contains("Zprávy"); }),
              1);
    for (const char* title : {"B", "C"})
        EXPECT_EQ(std::count_if(answerer.Prompts.begin(), answerer.Prompts.end(),
                                [&](const QString& prompt) { return prompt.contains(QString("Uložený ") + title); }),
                  1);
}

// A login for the feed's server is not given to the server a redirect leads to: that one
// asks for its own, and the download is made again to it with the login typed for it.
TEST_F(FeedLoginsTest, ARedirectToAnotherServerAsksForThatServersLogin)
{
    testnet::TTestHttpServer other;
    other.Add("/feed.xml", testnet::BasicProtected(testnet::Body(Feed("Jinde")), "jana", "tajne heslo"));
    const std::string target = "http://localhost:" + std::to_string(other.Port()) + "/feed.xml";
    Server.Add("/feed.xml", testnet::Redirect(target));
    const std::string address = "http://petr:jeho%20heslo@127.0.0.1:" + std::to_string(Server.Port()) + "/feed.xml";
    WriteDataXml({{"Přesměrovaný", address, {}}});
    TLoginAnswerer answerer(InTurn({Right}));
    CreateWindow();
    ASSERT_TRUE(AllFresh());
    ASSERT_EQ(answerer.Prompts.size(), 1u);
    EXPECT_TRUE(answerer.Prompts[0].contains("localhost")) << answerer.Prompts[0].toStdString();
    EXPECT_TRUE(Row(0)->FailureText().empty());
    EXPECT_EQ(TitleOf(0), "Jinde");
    // The login of the address goes only to a server that asks for it.
    EXPECT_FALSE(Server.LastRequest("/feed.xml")->HasHeader("authorization"));
    // Reached by the redirect without a login, then asked directly: libcurl gives the login
    // once the server's 401 has said which method it takes.
    EXPECT_EQ(other.Hits("/feed.xml"), 3);
    EXPECT_EQ(other.LastRequest("/feed.xml")->Header("authorization"), JanasAuthorization);
    EXPECT_EQ(Row(0)->Channel().RssLink(), AddressWithoutLogin(address));
}

// However a login comes in an address (data.xml of an earlier run, a typed address, an
// OPML file), the feed is downloaded with it unasked, the login is kept, and neither
// data.xml, nor an OPML export, nor the tree holds the password.
TEST_F(FeedLoginsTest, ALoginInAnAddressIsKeptAndNeverWrittenOrShown)
{
    enum class TEntry { OldDataXml, AddedByAddress, OpmlImport };
    for (const TEntry entry : {TEntry::OldDataXml, TEntry::AddedByAddress, TEntry::OpmlImport}) {
        SCOPED_TRACE(static_cast<int>(entry));
        testnet::TTestHttpServer server;
        server.Add("/chraneny.xml", testnet::BasicProtected(testnet::Body(Feed("Chráněný")), "jana", "tajne heslo"));
        const std::string address =
            "http://jana:tajne%20heslo@127.0.0.1:" + std::to_string(server.Port()) + "/chraneny.xml";
        const std::string bare = server.Url("/chraneny.xml");
        QFile::remove(DataFile());
        if (entry == TEntry::OldDataXml) {
            // As a channel added by its address and never read is stored: the address is
            // its title and home address too.
            TDesktop desktop(DataFile().toStdString());
            desktop.StoreChannel(TXMLChannel(address, address, "Neznámý", address));
            desktop.SaveDocument();
            QFile file(DataFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            ASSERT_TRUE(file.readAll().contains("tajne%20heslo"));
        }
        TLoginAnswerer answerer([](const QString&) { return std::nullopt; });
        TfRssMain& window = CreateWindow();
        if (entry == TEntry::OldDataXml) {
            // Shown without the login before its feed is read.
            ASSERT_EQ(ChannelCount(), 1);
            EXPECT_EQ(TitleOf(0), bare);
            EXPECT_EQ(TRssTree::HintText(RowIndex(0)).toStdString().find("tajne"), std::string::npos);
        } else if (entry == TEntry::AddedByAddress) {
            window.AddChannelByUrl(QString::fromStdString(address));
        } else {
            const QString opml = Home.filePath("import.opml");
            QFile file(opml);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString("<?xml version=\"1.0\"?><opml version=\"2.0\"><body><outline text=\"C\" "
                                                 "type=\"rss\" xmlUrl=\"" + address + "\"/></body></opml>"));
            file.close();
            ASSERT_TRUE(window.ImportOpmlFile(opml));
        }
        ASSERT_EQ(ChannelCount(), 1);
        ASSERT_TRUE(AllFresh());
        EXPECT_TRUE(answerer.Prompts.empty());
        EXPECT_TRUE(Row(0)->FailureText().empty());
        EXPECT_EQ(Row(0)->Channel().RssLink(), bare);
        EXPECT_EQ(server.LastRequest("/chraneny.xml")->Header("authorization"), JanasAuthorization);
        EXPECT_TRUE(KeptFor(server).has_value());

        // Written at the next save without it.
        ASSERT_TRUE(WaitUntil([&] { return !window.SaveSchedule.Pending() && !window.BackgroundSaveRunning(); }, 20000));
        QFile saved(DataFile());
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        EXPECT_TRUE(bytes.contains(QByteArray::fromStdString(bare)));
        EXPECT_FALSE(bytes.contains("tajne")) << bytes.toStdString();
        EXPECT_FALSE(bytes.contains("jana")) << bytes.toStdString();

        const QString exported = Home.filePath("export.opml");
        ASSERT_TRUE(window.ExportOpmlFile(exported));
        QFile opml(exported);
        ASSERT_TRUE(opml.open(QIODevice::ReadOnly));
        const QByteArray opmlBytes = opml.readAll();
        EXPECT_TRUE(opmlBytes.contains(QByteArray::fromStdString(bare)));
        EXPECT_FALSE(opmlBytes.contains("tajne")) << opmlBytes.toStdString();
        ASSERT_TRUE(CloseWindow());
        DestroyWindow();
    }
}

// A login the add dialog's download was given reaches the channel's refreshes: unticked
// for this run only, ticked for later starts too.
TEST_F(FeedLoginsTest, ALoginGivenWhenTheChannelWasAddedServesItsRefreshes)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        testnet::TTestHttpServer server;
        server.Add("/chraneny.xml", testnet::BasicProtected(testnet::Body(Feed("Chráněný")), "jana", "tajne heslo"));
        QFile::remove(DataFile());
        TLoginAnswerer answerer([](const QString&) { return std::nullopt; });
        TfRssMain& window = CreateWindow();
        window.FeedLogins->GiveLogin(server.Url("/chraneny.xml"), {"jana", "tajne heslo"}, keep);
        window.AddChannelByUrl(QString::fromStdString(server.Url("/chraneny.xml")));
        ASSERT_TRUE(AllFresh());
        EXPECT_TRUE(answerer.Prompts.empty());
        EXPECT_TRUE(Row(0)->FailureText().empty());
        EXPECT_EQ(KeptFor(server).has_value(), keep);
        ASSERT_TRUE(CloseWindow());
        DestroyWindow();
    }
}

// A feed on https whose redirect leads to http never gets a question, whatever the
// server there asks: a login typed for it would go out unencrypted. The same 401 from
// the https address itself asks.
TEST(FeedLogins, ARedirectFromHttpsToHttpAsksNothing)
{
    int asked = 0;
    const browser::TLoginAsker previous = browser::SetLoginAsker([&](QWidget*, const browser::TLoginRequest&) {
        ++asked;
        return std::nullopt;
    });
    std::vector<std::int32_t> applied;
    TFeedLogins::THooks hooks;
    hooks.Feed = [](std::int32_t) { return TFeedLogins::TFeed{"https://example.cz/rss.xml", "Kanál"}; };
    hooks.Fetch = [](std::int32_t, const std::string&, const THttpLogin&) { ADD_FAILURE() << "fetched again"; };
    hooks.Apply = [&](std::int32_t id, TDownloadResult) { applied.push_back(id); };
    TFeedLogins logins(nullptr, hooks);
    for (const std::string finalUrl : {"http://example.cz/rss.xml", "https://example.cz/rss.xml"}) {
        SCOPED_TRACE(finalUrl);
        TDownloadResult result;
        result.Outcome.StatusCode = 401;
        result.Outcome.FinalUrl = finalUrl;
        result.Outcome.LoginAsked = TLoginChallenge{"realm"};
        const bool downgraded = finalUrl.starts_with("http:");
        EXPECT_EQ(logins.TakeResult(1, result), !downgraded);
        QCoreApplication::processEvents();
        EXPECT_EQ(asked, downgraded ? 0 : 1);
    }
    EXPECT_EQ(applied, std::vector<std::int32_t>{1}) << "Storno applies the refusal";
    browser::SetLoginAsker(previous);
}
