// Adding a channel through the real window and its channel dialog: the dialog finds the
// feed first, the window adds it with the articles already downloaded, selected and in
// view; an address that gives no feed adds nothing.

#include "tests/ui/dialogs/DialogTestKit.h"
#include "tests/ui/main/uMainWindowFixture.h"
#include "ui/browser/frmLogin.h"
#include "ui/dialogs/frmNewChannel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kWaitMs = 15000;

class AddChannelDialogTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        WriteSettings([](TData& data) { data.SetStoredValue("AutoActualize", false); });
    }

    TfRssMain& OpenWindow()
    {
        TfRssMain& window = CreateWindow();
        window.FirstRunPending = false; // no first-run question over an empty tree
        return window;
    }

    // Opens the add dialog, confirms the address and waits for the check; then whileOpen
    // runs with what the dialog says, and the dialog is closed with Esc unless it has closed.
    void AddThroughDialog(const QString& address, const std::function<void(TfNewChannel&, const QString&)>& whileOpen)
    {
        TfNewChannel* dialog = nullptr;
        dlgtest::OnNextModal([&](QWidget* modal) {
            dialog = qobject_cast<TfNewChannel*>(modal);
            ASSERT_TRUE(dialog);
            dialog->EdChannelName->setText(address);
            QTest::keyClick(dialog->EdChannelName, Qt::Key_Return);
            const bool ended = dlgtest::WaitUntil([&] { return !dialog->FeedProbe->Running(); }, kWaitMs);
            ASSERT_TRUE(ended);
            whileOpen(*dialog, dialog->LbFeedState->text());
            if (dialog->isVisible())
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        dlgtest::RunModal([&] {
            Window->AcAddChannel->trigger();
            return 0;
        });
    }

    static testnet::TEndpoint SitePage(const std::string& head)
    {
        testnet::TEndpoint page = testnet::Body("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Web</title>" +
                                                head + "</head><body><p>Vítejte</p></body></html>");
        page.Headers = {{"Content-Type", "text/html; charset=utf-8"}};
        return page;
    }

    QByteArray DataXmlBytes() const
    {
        QFile file(DataFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

};

} // namespace

TEST_F(AddChannelDialogTest, ASitesAddressAddsTheFeedItAnnouncesSelectedAndInViewWithoutDownloadingAgain)
{
    std::vector<TChannelFixture> stored;
    for (int i = 0; i < 60; ++i)
        stored.push_back({"Kanál " + std::to_string(i), "http://127.0.0.1:9/" + std::to_string(i) + ".xml", {}});
    WriteDataXml(stored);
    Server.Add("/web/", SitePage(R"(<link rel="alternate" type="application/atom+xml" href="feeds/atom.xml">)"));
    Server.Add("/web/feeds/atom.xml",
               testnet::Body(R"(<?xml version="1.0" encoding="utf-8"?><feed xmlns="http://www.w3.org/2005/Atom">)"
                             R"(<title>Atom webu</title><link href="/"/><entry><title>První</title><link href="p/1"/></entry>)"
                             R"(<entry><title>Druhý</title><link href="p/2"/></entry></feed>)"));
    TfRssMain& window = OpenWindow();
    window.RssTree->scrollToTop();

    AddThroughDialog(Url("/web/"), [&](TfNewChannel& dialog, const QString& state) {
        EXPECT_TRUE(state.startsWith(QStringLiteral("Nalezen kanál „Atom webu“.\nAdresa kanálu: %1")
                                         .arg(Url("/web/feeds/atom.xml"))))
            << state.toStdString();
        dialog.EdTitle->setText(QStringLiteral("Můj web"));
        dialog.DlgButtons->Button(bkOK)->click();
    });

    ASSERT_EQ(ChannelCount(), 61);
    TReadingChannel* added = Row(60);
    EXPECT_EQ(added->Channel().RssLink(), Server.Url("/web/feeds/atom.xml")) << "the feed's own address";
    EXPECT_EQ(added->AnnouncedRssLink(), Server.Url("/web/feeds/atom.xml"));
    EXPECT_EQ(added->Channel().ShownTitle(), "Můj web");
    EXPECT_EQ(added->Channel().Title(), "Atom webu");
    ASSERT_EQ(Window->TreeItems->rowCount(Window->RssTree->IndexOf(*added)), 2);
    EXPECT_EQ(Window->RssTree->IndexOfArticle(*added, 0).data(TChannelItemModel::LinkRole).toString().toStdString(), Server.Url("/web/feeds/p/1"));
    EXPECT_GT(added->Channel().LastRefresh(), 0) << "it counts as refreshed now";

    EXPECT_EQ(window.RssTree->FirstSelectedIndex(), window.RssTree->IndexOf(*added));
    const QRect shown = window.RssTree->visualRect(window.RssTree->IndexOf(*added));
    EXPECT_TRUE(window.RssTree->viewport()->rect().contains(shown.topLeft())) << "scrolled into view";

    QTest::qWait(300);
    window.UpdateTimerTimer();
    EXPECT_EQ(Server.Hits("/web/"), 1);
    EXPECT_EQ(Server.Hits("/web/feeds/atom.xml"), 1) << "the articles came from the dialog's download";

    ASSERT_TRUE(CloseWindow());
    const auto saved = ReadDataXml();
    ASSERT_EQ(saved.size(), 61u);
    EXPECT_EQ(saved[60]->RssLink(), Server.Url("/web/feeds/atom.xml"));
    EXPECT_EQ(saved[60]->ArticleCount(), 2);
    EXPECT_TRUE(Errors.empty());
}

TEST_F(AddChannelDialogTest, AnAddressWithoutAFeedIsRefusedInTheDialogAndNothingIsAdded)
{
    Server.Add("/rss.xml", testnet::Body(RssFeed("Zprávy", {{"z1", "http://example.cz/z1"}})));
    Server.Add("/plain/", SitePage(R"(<link rel="icon" href="/favicon.ico">)"));
    WriteDataXml({{"Zprávy", Server.Url("/rss.xml"), {{"z1", "http://example.cz/z1", asRead}}}});
    const QByteArray before = DataXmlBytes();
    ASSERT_FALSE(before.isEmpty());
    TfRssMain& window = OpenWindow();

    const std::pair<QString, QString> refused[] = {
        {Url("/plain/"), "Na stránce není žádný kanál RSS, Atom ani JSON Feed."},
        {Url("/missing.xml"), "Server odpověděl chybou HTTP 404."},
        {"http://127.0.0.1:9/rss.xml", "Server nelze kontaktovat."},
        {"http://", "Adresa není platná."},
        {Url("/rss.xml"), "Tento kanál už odebíráte: „Zprávy“."},
    };
    for (const auto& [address, reason] : refused) {
        AddThroughDialog(address, [&](TfNewChannel& dialog, const QString& state) {
            EXPECT_EQ(state, reason) << address.toStdString();
            // OK again checks again and refuses again; the dialog stays open.
            dialog.DlgButtons->Button(bkOK)->click();
            EXPECT_TRUE(dlgtest::WaitUntil([&] { return !dialog.FeedProbe->Running(); }, kWaitMs));
            EXPECT_TRUE(dialog.isVisible()) << address.toStdString();
        });
        EXPECT_EQ(ChannelCount(), 1) << address.toStdString();
    }
    EXPECT_EQ(Server.Hits("/rss.xml"), 0) << "a channel already there is known without a download";
    EXPECT_EQ(DataXmlBytes(), before);
    EXPECT_FALSE(window.BackgroundSaveRunning());

    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(DataXmlBytes(), before) << "nothing of the refused addresses reached data.xml";
    EXPECT_TRUE(Errors.empty());
}

// A feed behind a login: the add dialog asks in the login dialog (once more after a
// refusal), finds the feed with the login, and the window keeps the ticked login, so that
// the channel's refreshes ask nobody.
TEST_F(AddChannelDialogTest, AProtectedFeedAsksForTheLoginInTheDialogAndKeepsIt)
{
    browser::SetLoginAsker(nullptr); // the login dialog itself
    Server.Add("/chraneny.xml", testnet::BasicProtected(testnet::Body(RssFeed("Tajné", {{"t1", "http://example.cz/t1"}})),
                                                        "jana", "tajne heslo", "Kanály"));
    const std::vector<browser::TLoginAnswer> answers{{"jana", "stare", false}, {"jana", "tajne heslo", true}};
    std::vector<QString> prompts;
    QTimer loginAnswerer;
    QObject::connect(&loginAnswerer, &QTimer::timeout, [&] {
        auto* login = qobject_cast<browser::TfLogin*>(QApplication::activeModalWidget());
        if (!login || !login->isVisible() || login->property("answered").toBool())
            return;
        login->setProperty("answered", true);
        prompts.push_back(login->findChild<QLabel*>()->text());
        auto* buttons = login->findChild<QDialogButtonBox*>();
        if (prompts.size() > answers.size()) {
            buttons->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        const browser::TLoginAnswer& answer = answers[prompts.size() - 1];
        login->EdUser->setText(answer.User);
        login->EdPassword->setText(answer.Password);
        login->ChxRemember->setChecked(answer.Remember);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    loginAnswerer.start(20);
    TfRssMain& window = OpenWindow();

    QString state;
    dlgtest::OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TfNewChannel*>(modal);
        ASSERT_TRUE(dialog);
        dialog->EdChannelName->setText(Url("/chraneny.xml"));
        QTest::keyClick(dialog->EdChannelName, Qt::Key_Return);
        dlgtest::WaitUntil([&] { return dialog->LbFeedState->text().startsWith(QStringLiteral("Nalezen")); }, kWaitMs);
        state = dialog->LbFeedState->text();
        dialog->DlgButtons->Button(bkOK)->click();
        if (dialog->isVisible())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    dlgtest::RunModal([&] {
        window.AcAddChannel->trigger();
        return 0;
    });
    EXPECT_TRUE(state.startsWith(QStringLiteral("Nalezen kanál „Tajné“."))) << state.toStdString();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_FALSE(prompts[0].contains("odmítl")) << prompts[0].toStdString();
    EXPECT_TRUE(prompts[1].contains("odmítl")) << "asked again after the refusal: " << prompts[1].toStdString();
    ASSERT_EQ(ChannelCount(), 1);
    EXPECT_EQ(Row(0)->Channel().RssLink(), Server.Url("/chraneny.xml"));
    EXPECT_EQ(Row(0)->Channel().ArticleCount(), 1);

    // The refresh of the new channel takes the kept login unasked.
    const int hits = Server.Hits("/chraneny.xml");
    window.AcRefresh->trigger();
    ASSERT_TRUE(WaitUntil([&] { return Server.Hits("/chraneny.xml") > hits && FreshRowCount() == 1; }, kWaitMs));
    EXPECT_EQ(prompts.size(), 2u);
    EXPECT_EQ(Server.LastRequest("/chraneny.xml")->Header("authorization"),
              "Basic " + QByteArray("jana:tajne heslo").toBase64().toStdString());
    EXPECT_TRUE(Row(0)->FailureText().empty());

    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(DataXmlBytes().indexOf("tajne"), -1) << "no password in data.xml";
}
