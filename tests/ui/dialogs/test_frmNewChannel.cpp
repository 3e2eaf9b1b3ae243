/*
 * Tests TfNewChannel, the dialog for adding or editing a channel: its address box, its
 * ten-position interval slider with a Czech label, its optional name box and, once CheckFeedOnOk
 * arms it, the feed lookup that OK starts before the dialog may close. The plain tests call
 * Prepare with an address, an interval code and sometimes a name, then read back Address,
 * AutoLoad, Title and the label text. The fixture tests show the dialog modally through
 * dlgtest::ExecWith against a local test HTTP server, type an address, press Enter and poll
 * LbFeedState until the check reports. A first OK looks for the feed, and a second OK closes the
 * dialog. TakeFoundFeed then hands over what was found, and only once.
 */
#include "ui/dialogs/frmNewChannel.h"

#include "DialogTestKit.h"
#include "TestLanguage.h"
#include "net/thHttp.h"
#include "tests/net/uTestHttpServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

TEST(TfNewChannel, ShowsTheAddressBoxAndTheIntervalSlider)
{
    // A dialog before any Prepare: the slider spans positions 0 to 9 with one tick per step, and
    // position 0 carries the off label.
    TfNewChannel dialog;
    EXPECT_EQ(dialog.windowTitle(), "Nový kanál");
    EXPECT_TRUE(dialog.TrackBar->isEnabled());
    EXPECT_EQ(dialog.TrackBar->minimum(), 0);
    EXPECT_EQ(dialog.TrackBar->maximum(), 9);
    EXPECT_EQ(dialog.TrackBar->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(dialog.TrackBar->tickInterval(), 1);
    EXPECT_EQ(dialog.TrackLabel->text(), "Vypnuto");
    EXPECT_EQ(dialog.DlgButtons->Buttons(), (TqzdbButtons{bkOK, bkCancel, bkHelp}));
    EXPECT_TRUE(dialog.DlgButtons->ShowSeparator());
}

TEST(TfNewChannel, TheLabelNamesEverySliderPosition)
{
    // Indexed by slider position: 0 turns automatic loading off and 9 is once a day.
    const char* const names[] = {"Vypnuto", "5 minut", "10 minut", "20 minut", "30 minut",
                                 "1 hodinu", "2 hodiny", "5 hodin", "12 hodin", "1 denně"};
    TfNewChannel dialog;
    // The positions are visited out of order, so each label must come from the position just set
    // and not from a step away from the one before.
    for (int position : {9, 3, 0, 5, 1, 2, 4, 6, 7, 8}) {
        dialog.Prepare(QStringLiteral("http://example.org/%1").arg(position), position);
        EXPECT_EQ(dialog.TrackLabel->text(), QString::fromUtf8(names[position])) << position;
        EXPECT_EQ(dialog.AutoLoad(), position);
    }
    // A code beyond the slider's range shows the nearest position with its name.
    dialog.Prepare(QStringLiteral("http://example.org/"), 15);
    // The clamping reaches AutoLoad too, which returns 9 and not the 15 passed in.
    EXPECT_EQ(dialog.AutoLoad(), 9);
    EXPECT_EQ(dialog.TrackLabel->text(), "1 denně");
}

TEST(TfNewChannel, AddingAfterEditingShowsAFreshAddress)
{
    TfNewChannel dialog;
    dialog.Prepare(QStringLiteral("http://example.org/feed.xml"), 5);
    EXPECT_EQ(dialog.TrackLabel->text(), "1 hodinu");
    // The same dialog is reused for adding after an edit, so Prepare must reset the address, the
    // slider and the label, leaving nothing of feed.xml or position 5.
    dialog.Prepare(QStringLiteral("http://"), 0);
    EXPECT_EQ(dialog.Address(), "http://");
    EXPECT_EQ(dialog.TrackBar->value(), 0);
    EXPECT_EQ(dialog.TrackLabel->text(), "Vypnuto");
}

TEST(TfNewChannel, TypedAddressAndEnterCloseWithOk)
{
    TfNewChannel dialog;
    dialog.Prepare(QStringLiteral("http://"), 0);
    bool focused = false;
    // The lambda acts on the dialog while it is shown modally, and ExecWith returns the code the
    // dialog closed with.
    const int result = dlgtest::ExecWith(dialog, [&](QWidget*) {
        // Visible comes before active; on a busy machine the poll can see the one first.
        dlgtest::WaitUntil([&] { return dialog.isActiveWindow(); }, 5000);
        // QTest::keyClicks sends keys straight to the widget it is given, so only this focus check
        // shows that the address box gets focus when the dialog opens.
        focused = QApplication::focusWidget() == dialog.EdChannelName;
        // The preset text is selected: typing replaces it.
        QTest::keyClicks(dialog.EdChannelName, "http://example.org/rss?a=1&b=2");
        QTest::keyClick(dialog.EdChannelName, Qt::Key_Return);
    });
    EXPECT_TRUE(focused);
    EXPECT_EQ(result, mrOk);
    // The query part with "&" and "=" comes back exactly as typed.
    EXPECT_EQ(dialog.Address(), "http://example.org/rss?a=1&b=2");
}

TEST(TfNewChannel, EmptyAddressIsAcceptedAndEscCancels)
{
    TfNewChannel dialog;
    dialog.Prepare(QStringLiteral("http://example.org/old"), 2);
    // No check is armed in this test, so OK closes at once even with an empty address.
    int result = dlgtest::ExecWith(dialog, [&dialog](QWidget*) {
        dialog.EdChannelName->clear();
        QTest::mouseClick(dialog.DlgButtons->Button(bkOK), Qt::LeftButton);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dialog.Address(), "");
    // The interval is untouched by clearing the address, so it stays at the 2 given to Prepare.
    EXPECT_EQ(dialog.AutoLoad(), 2);

    // The dialog keeps its contents between showings; Esc closes with Storno's result.
    result = dlgtest::ExecWith(dialog, [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(dialog.Address(), "");
}

TEST(TfNewChannel, NameBoxShowsTheChannelsNameAndHandsBackWhatWasTyped)
{
    TfNewChannel dialog;
    // The third argument of Prepare is the channel's current name, which is placed in EdTitle.
    dialog.Prepare(QStringLiteral("http://example.org/rss"), 0, QStringLiteral("Zprávy z Prahy"));
    const int result = dlgtest::ExecWith(dialog, [&](QWidget*) {
        dialog.EdTitle->selectAll();
        // insert replaces the selection and keeps the spaces in the box, so Title itself must do
        // the trimming.
        dialog.EdTitle->insert(QStringLiteral("  Moje zprávy ")); // typed over the selected name
        QTest::keyClick(dialog.EdTitle, Qt::Key_Return);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dialog.Title(), "Moje zprávy") << "trimmed";
    EXPECT_EQ(dialog.Address(), "http://example.org/rss");

    // Adding: the name box starts empty; left so, the feed's title is used.
    dialog.Prepare(QStringLiteral("http://"), 0);
    EXPECT_EQ(dialog.Title(), "");
    // An empty name box shows a hint in its place.
    EXPECT_FALSE(dialog.EdTitle->placeholderText().isEmpty());
}

TEST(TfNewChannel, PositionZeroNamesTheDefaultIntervalWhenThereIsOne)
{
    TfNewChannel dialog;
    dialog.Prepare(QStringLiteral("http://example.org/rss"), 0);
    EXPECT_EQ(dialog.TrackLabel->text(), "Vypnuto");
    // SetDefaultInterval renames only position 0, at once and without another Prepare: a default
    // of 5 shows as "Výchozí" with position 5's name, "1 hodinu", in parentheses. Other positions
    // keep their own names, and a default of 0 brings back "Vypnuto".
    dialog.SetDefaultInterval(5);
    EXPECT_EQ(dialog.TrackLabel->text(), "Výchozí (1 hodinu)");
    dialog.Prepare(QStringLiteral("http://example.org/rss"), 2);
    EXPECT_EQ(dialog.TrackLabel->text(), "10 minut") << "a channel's own interval is named as it is";
    dialog.SetDefaultInterval(0);
    dialog.Prepare(QStringLiteral("http://example.org/rss"), 0);
    EXPECT_EQ(dialog.TrackLabel->text(), "Vypnuto");
}

// ---------------------------------------------------------------------------------------
// Adding: the feed is looked for before the dialog closes

namespace {

// Every test gets its own local HTTP server and a dialog prepared for adding, with the feed check
// armed.
class NewChannelCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Empty proxy values are set first, so no proxy setting from elsewhere in the test run
        // carries into these requests.
        SetProxyValues({});
        Dialog.Prepare(QStringLiteral("http://"), 0);
        // The callback passed here returns an empty QString for any address it is handed.
        Dialog.CheckFeedOnOk([](const std::string&) { return QString(); });
    }

    // A web page rather than a feed, with an HTML Content-Type, so the check has to look inside it
    // for an alternate link.
    static testnet::TEndpoint Page(const std::string& head)
    {
        testnet::TEndpoint page = testnet::Body("<!DOCTYPE html><html><head><title>Web</title>" + head +
                                                "</head><body>Vítejte</body></html>");
        page.Headers = {{"Content-Type", "text/html; charset=utf-8"}};
        return page;
    }

    // An RSS 2.0 document with exactly one item, so a found channel has an ArticleCount of 1. The
    // title is inserted verbatim, so entities such as "&lt;" reach the parser still escaped.
    static std::string Rss(const std::string& title)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>" + title +
               "</title><item><title>Článek</title><link>http://example.cz/1</link></item></channel></rss>";
    }

    // The box's whole text is selected first, so the server's absolute URL replaces what was
    // there; Return then acts as OK.
    void TypeAndConfirm(const std::string& path)
    {
        Dialog.EdChannelName->selectAll();
        QTest::keyClicks(Dialog.EdChannelName, QString::fromStdString(Server.Url(path)));
        QTest::keyClick(Dialog.EdChannelName, Qt::Key_Return);
    }

    // Polls the status label until it starts with the given text or boundMs runs out (15 seconds
    // by default), returning false on a timeout.
    bool StateStartsWith(const QString& text, int boundMs = 15000)
    {
        return dlgtest::WaitUntil([&] { return Dialog.LbFeedState->text().startsWith(text); }, boundMs);
    }

    testnet::TTestHttpServer Server;
    TfNewChannel Dialog;
};

} // namespace

TEST_F(NewChannelCheckTest, OkFindsTheFeedASitesPageAnnouncesAndShowsItThenASecondOkCloses)
{
    // The href is relative, so the check must resolve it against the page's own address to reach
    // /web/rss.xml.
    Server.Add("/web/", Page(R"(<link rel="alternate" type="application/rss+xml" href="/web/rss.xml">)"));
    // The title holds escaped markup, and the dialog must show it once decoded, as the literal
    // text "Kanál <b>webu</b>".
    Server.Add("/web/rss.xml", testnet::Body(Rss("Kanál &lt;b&gt;webu&lt;/b&gt;")));
    QString shown;
    bool openAfterFirstOk = false;
    const int result = dlgtest::ExecWith(Dialog, [&](QWidget*) {
        EXPECT_TRUE(Dialog.LbFeedState->isVisible());
        TypeAndConfirm("/web/");
        ASSERT_TRUE(StateStartsWith(QStringLiteral("Nalezen kanál")));
        // Finding the feed does not close the dialog; only the second Return further down does.
        openAfterFirstOk = Dialog.isVisible();
        shown = Dialog.LbFeedState->text();
        EXPECT_EQ(Dialog.EdTitle->placeholderText(), "Kanál <b>webu</b>") << "the name the channel gets";
        EXPECT_TRUE(Dialog.DlgButtons->Button(bkOK)->isEnabled());
        QTest::keyClick(Dialog.EdChannelName, Qt::Key_Return);
    });
    EXPECT_TRUE(openAfterFirstOk);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(shown, QStringLiteral("Nalezen kanál „Kanál <b>webu</b>“.\nAdresa kanálu: %1\nPotvrďte OK a kanál se přidá.")
                         .arg(QString::fromStdString(Server.Url("/web/rss.xml"))));
    // Plain text keeps the decoded "<b>" as characters instead of rendering it as bold.
    EXPECT_EQ(Dialog.LbFeedState->textFormat(), Qt::PlainText) << "a feed's title is no markup of the dialog";

    // The found channel arrives with its parsed articles, so adding it needs no further download.
    std::optional<TProbeResult> found = Dialog.TakeFoundFeed();
    ASSERT_TRUE(found && found->Channel);
    EXPECT_EQ(found->Address, Server.Url("/web/rss.xml"));
    EXPECT_EQ(found->Channel->ArticleCount(), 1);
    EXPECT_FALSE(Dialog.TakeFoundFeed()) << "taken once";
    // One request for the feed across both OKs: the second OK uses what the check found instead of
    // downloading again.
    EXPECT_EQ(Server.Hits("/web/rss.xml"), 1);
}

TEST_F(NewChannelCheckTest, ARefusalKeepsTheDialogOpenWithItsReasonUntilAnotherAddressIsFound)
{
    // A page with no alternate link at all, which produces the refusal.
    Server.Add("/plain/", Page(""));
    Server.Add("/rss.xml", testnet::Body(Rss("Zprávy")));
    QString refusal;
    QColor refusalColour;
    bool openAfterRefusal = false;
    QString afterEdit;
    const int result = dlgtest::ExecWith(Dialog, [&](QWidget*) {
        TypeAndConfirm("/plain/");
        ASSERT_TRUE(StateStartsWith(QStringLiteral("Na stránce")));
        refusal = Dialog.LbFeedState->text();
        // The colour is compared below with the dialog's own text colour.
        refusalColour = Dialog.LbFeedState->palette().color(QPalette::WindowText);
        // After a refusal both the dialog and OK stay usable, so the address can be corrected.
        openAfterRefusal = Dialog.isVisible() && Dialog.DlgButtons->Button(bkOK)->isEnabled();
        // A changed address is checked anew; the refusal belonged to the old one.
        TypeAndConfirm("/rss.xml");
        ASSERT_TRUE(StateStartsWith(QStringLiteral("Nalezen kanál „Zprávy“.")));
        // Backspace and then "l" turn "/rss.xml" into "/rss.xm" and back again, yet the edit alone
        // must drop the earlier result, and the next Return checks the address again.
        QTest::keyClick(Dialog.EdChannelName, Qt::Key_Backspace);
        afterEdit = Dialog.LbFeedState->text();
        QTest::keyClicks(Dialog.EdChannelName, "l");
        QTest::keyClick(Dialog.EdChannelName, Qt::Key_Return);
        ASSERT_TRUE(StateStartsWith(QStringLiteral("Nalezen kanál „Zprávy“.")));
        QTest::mouseClick(Dialog.DlgButtons->Button(bkOK), Qt::LeftButton);
    });
    EXPECT_EQ(refusal, "Na stránce není žádný kanál RSS, Atom ani JSON Feed.");
    EXPECT_NE(refusalColour, Dialog.palette().color(QPalette::WindowText)) << "a refusal stands out";
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_FALSE(afterEdit.startsWith("Nalezen")) << "what was found belonged to the old address";
    EXPECT_EQ(result, mrOk);
    std::optional<TProbeResult> found = Dialog.TakeFoundFeed();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Address, Server.Url("/rss.xml"));
    // Two requests, one for each check of the same address: identical retyped text is still
    // checked anew.
    EXPECT_EQ(Server.Hits("/rss.xml"), 2);
}

TEST_F(NewChannelCheckTest, WhatTheCheckFindsIsToldInEnglishToo)
{
    // The page links to none.xml, which serves HTML rather than a feed, which gives the "links,
    // but nothing there" refusal.
    Server.Add("/web/", Page(R"(<link rel="alternate" type="application/rss+xml" href="/web/none.xml">)"));
    Server.Add("/web/none.xml", Page(""));
    Server.Add("/rss.xml", testnet::Body(Rss("News")));
    // The dialog's texts switch to English for this test only; Czech is restored before the
    // comparisons.
    ASSERT_TRUE(UseTestLanguage(TLanguage::English));
    QString refusal;
    QString found;
    dlgtest::ExecWith(Dialog, [&](QWidget*) {
        TypeAndConfirm("/web/");
        // The reads are guarded by if rather than ASSERT, so Escape still closes the dialog; a
        // text that never appeared shows up as an empty string in the EXPECTs.
        if (StateStartsWith(QStringLiteral("The page links")))
            refusal = Dialog.LbFeedState->text();
        TypeAndConfirm("/rss.xml");
        if (StateStartsWith(QStringLiteral("Channel \"News\" found.")))
            found = Dialog.LbFeedState->text();
        QTest::keyClick(Dialog.EdChannelName, Qt::Key_Escape);
    });
    EXPECT_TRUE(UseTestLanguage(TLanguage::Czech));
    EXPECT_EQ(refusal, QStringLiteral("The page links to a channel, but there is no channel at its address.\n"
                                      "Channel address from the page: %1")
                           .arg(QString::fromStdString(Server.Url("/web/none.xml"))));
    EXPECT_EQ(found, QStringLiteral("Channel \"News\" found.\nChannel address: %1\nConfirm with OK and the channel is added.")
                         .arg(QString::fromStdString(Server.Url("/rss.xml"))));
}

TEST_F(NewChannelCheckTest, StornoDuringASlowAnswerClosesAtOnceAndEndsTheDownload)
{
    // The stalled endpoint keeps the check waiting, so Storno is pressed while the download is
    // still running.
    Server.Add("/slow.xml", testnet::Stall());
    QString whileChecking;
    bool okEnabledWhileChecking = true;
    QElapsedTimer closing;
    const int result = dlgtest::ExecWith(Dialog, [&](QWidget*) {
        TypeAndConfirm("/slow.xml");
        // Waiting for the request to reach the server makes sure the cancel lands during the
        // download and not before it begins.
        ASSERT_TRUE(dlgtest::WaitUntil([&] { return Server.Hits("/slow.xml") == 1; }, 10000));
        whileChecking = Dialog.LbFeedState->text();
        okEnabledWhileChecking = Dialog.DlgButtons->Button(bkOK)->isEnabled();
        closing.start();
        QTest::mouseClick(Dialog.DlgButtons->Button(bkCancel), Qt::LeftButton);
    });
    // A close within 5 seconds shows that Storno does not wait for the stalled answer.
    EXPECT_LT(closing.elapsed(), 5000);
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(whileChecking, "Hledám kanál na zadané adrese…");
    // OK is disabled while a check runs, so a second check cannot start on top of it.
    EXPECT_FALSE(okEnabledWhileChecking);
    EXPECT_FALSE(Dialog.TakeFoundFeed());
    EXPECT_TRUE(testnet::TTestHttpServer::WaitFor([&] { return Server.StallsLeftByClient() == 1; }, std::chrono::seconds(10)))
        << "the download was ended, not left to run";

    // Editing a channel afterwards: OK closes at once, without a check.
    Dialog.Prepare(QString::fromStdString(Server.Url("/slow.xml")), 0);
    EXPECT_EQ(dlgtest::ExecWith(Dialog, [&](QWidget*) { QTest::keyClick(Dialog.EdChannelName, Qt::Key_Return); }), mrOk);
    EXPECT_FALSE(Dialog.LbFeedState->isVisible());
    EXPECT_EQ(Server.Hits("/slow.xml"), 1);
}
