// The main window's texts in both languages: English with no Czech left in it, Czech as the
// window has always shown it, and nothing shown the same in both unless it is the same in
// every language.

#include "uMainWindowFixture.h"

#include "BothLanguages.h"
#include "store/uOpml.h"
#include "ui/main/uRefreshReport.h"
#include "ui/main/uSyncRunner.h"
#include "ui/main/uUnreadCounts.h"

#include <QSystemTrayIcon>

namespace {

// Each test collects the texts shown to the user, once in English and once in Czech, through
// InBothLanguages. It passes both lists to ExpectTranslated and uses expectCzechShows to check
// that given Czech texts are among them. The window test takes its texts from a window built with
// one channel holding one article, plus the tray icons' tooltips. The message test takes them from
// messageTexts, which calls the window's static text builders and the refresh, sync, tray and OPML
// helpers with fixed inputs chosen to reach each Czech plural form.
class WindowTextsTest : public TMainWindowTest {};

// Only presence is checked; order, repeats and other Czech texts do not matter.
void expectCzechShows(const TBothLanguages& texts, const QStringList& expected)
{
    const QStringList czech = TextsOf(texts.Czech);
    for (const QString& text : expected)
        EXPECT_TRUE(czech.contains(text)) << text.toStdString() << " is missing from the Czech texts";
}

// What the window tells in messages, questions, the status bar, error lamps and the tray.
QList<TShownText> messageTexts()
{
    QList<TShownText> shown;
    // Each text is paired with the name of the builder that made it, and several entries share a
    // name.
    const auto add = [&shown](const char* where, const QString& text) { shown.append({QLatin1String(where), text}); };
    add("DeleteQuestion", TfRssMain::DeleteQuestion(QStringLiteral("News")));
    add("FirstRunQuestion", TfRssMain::FirstRunQuestion());
    add("DeleteFolderQuestion", TfRssMain::DeleteFolderQuestion(QStringLiteral("Sport")));
    add("FolderNameTakenText", TfRssMain::FolderNameTakenText(QStringLiteral("Sport")));
    TOpmlSkipped skipped;
    skipped.AlreadySubscribed = 1;
    // The skipped counts total 6, the figure after "skipped" in each summary.
    skipped.RepeatedInFile = 2;
    skipped.NotWebAddress = 3;
    // The counts 1, 3 and 5 reach the three Czech forms: "Přidán 1 kanál", "Přidány 3 kanály" and
    // "Přidáno 5 kanálů".
    for (const int added : {1, 3, 5})
        add("OpmlImportSummary", TfRssMain::OpmlImportSummary(added, skipped));
    add("AddAddressQuestion", TfRssMain::AddAddressQuestion(QStringLiteral("http://example.org/rss")));
    add("NotAChannelAddressText", TfRssMain::NotAChannelAddressText(QStringLiteral("ftp://example.org/rss")));
    add("SaveFailedText", TfRssMain::SaveFailedText(QStringLiteral("disk full")));
    for (const TRefreshFailure kind : {TRefreshFailure::HttpStatus, TRefreshFailure::NoConnection, TRefreshFailure::TimedOut,
                                       TRefreshFailure::TransferBroken, TRefreshFailure::NotAFeed,
                                       TRefreshFailure::NoFeedLink})
        add("RefreshErrorText", RefreshErrorText({kind, 503}));
    // Pairs of updated and failed counts; with 0 failed the summary has no error part, as
    // "Aktualizován 1 kanál" shows.
    for (const auto& [updated, failed] : {std::pair{1, 0}, {3, 1}, {5, 2}})
        add("RefreshSummaryText", RefreshSummaryText(updated, failed));
    for (const int count : {1, 2, 5})
        add("NewArticlesTitle", NewArticlesTitle(count));
    QList<TNewArticlesByChannel> channels;
    // Six channels with 1 to 6 new articles; the text lists five of them and sums up the rest as
    // "a další kanály (1)".
    for (int i = 1; i <= 6; ++i)
        channels.append({QStringLiteral("Channel %1").arg(i), i});
    add("NewArticlesText", NewArticlesText(channels));
    TSyncJobResult sync;
    sync.Ok = true;
    // A successful sync that reads as "3 kanály, 1 nový článek, odesláno změn: 2, server odmítl:
    // no".
    sync.Summary = {3, 1, 2, {QStringLiteral("no")}};
    add("SyncSummaryText", SyncSummaryText(sync));
    // The same result turned into a failure that carries a reason.
    sync.Ok = false;
    sync.Reason = QStringLiteral("gone");
    add("SyncSummaryText", SyncSummaryText(sync));
    add("TrayTooltipWithTotal", TrayTooltipWithTotal(4));
    // An imported channel's description until its first refresh.
    add("ChannelFromOutline", QString::fromStdString(ChannelFromOutline({"News", "http://example.org/rss"})->Description()));
    return shown;
}

} // namespace

TEST_F(WindowTextsTest, WindowToolbarMenusAndTray)
{
    // One channel with one article, so the title and the tray tooltip show an unread count of 1,
    // as in "(1) Zorvane".
    WriteDataXml({{"News", Server.Url("/rss.xml"), {{"First", "http://example.org/1"}}}});
    auto texts = InBothLanguages([this] {
        // Each language gets its own window, destroyed before the lambda returns, so the next run
        // starts from nothing.
        TfRssMain& window = CreateWindow();
        QList<TShownText> shown = ShownTexts(window);
        // Tray tooltips are gathered separately and appended to the window's texts.
        for (const QSystemTrayIcon* tray : window.findChildren<QSystemTrayIcon*>())
            shown.append({QStringLiteral("TrayIcon.toolTip"), tray->toolTip()});
        DestroyWindow();
        return shown;
    });
    // The web view's own Back and Forward are Qt WebEngine's, which has no Czech translation.
    const auto webEngines = [](const TShownText& shown) {
        return shown.Where == QStringLiteral("QAction#.text") &&
               (shown.Text == QStringLiteral("Back") || shown.Text == QStringLiteral("Forward"));
    };
    // Removed from both lists alike, so neither language keeps texts the other lacks.
    texts.English.removeIf(webEngines);
    texts.Czech.removeIf(webEngines);
    ExpectTranslated(texts, {"(1) Zorvane", "Import", "Stop", "Start"});
    expectCzechShows(texts, {"Přidat", "Přidej (Ctrl+N)", "Přidej nový kanál", "Aktaulizuj (F5)", "Znovu načíst",
                             "Aktualizovat ", "Aktualizovat stránku", "Načíst", "Stáhnout seznam kanálů z webu",
                             "Aktualizovat vše", "Aktualizovat kanál", "Kanál do okna", "Zavři stránku",
                             "Importovat OPML…", "Exportovat OPML…", "Označit hvězdičkou", "Nová složka…",
                             "Odstranit složku", "Adresa", "Zobrazit", "Pracovat offline", "Ukončit",
                             "Všechny kanály i články", "Pouze novinky", "Nové a nepřečtené",
                             "Hledat v názvech článků", "Zorvane – nepřečtené články: 1"});
}

TEST_F(WindowTextsTest, MessagesQuestionsAndReports)
{
    const auto texts = InBothLanguages(messageTexts);
    ExpectTranslated(texts);
    // The first four entries come from the four questions and notices, so entries 4 to 6 are the
    // three OPML summaries for 1, 3 and 5 channels.
    EXPECT_EQ(TextsOf(texts.English).mid(4, 3),
              QStringList({"Added 1 channel, skipped 6 (already subscribed: 1, repeated in the file: 2, address "
                           "other than http or https: 3).",
                           "Added 3 channels, skipped 6 (already subscribed: 1, repeated in the file: 2, address "
                           "other than http or https: 3).",
                           "Added 5 channels, skipped 6 (already subscribed: 1, repeated in the file: 2, address "
                           "other than http or https: 3)."}));
    expectCzechShows(texts, {
        "Opravdu odstranit „News“?",
        "Protože nemáte definovány žádné kanály, můžete pro začátek použít námi doporučené. Chcete ?\r\n"
        "(Pokud zvolíte NE, můžete později seznam otevřít tlačítkem IMPORT)",
        "Opravdu odstranit složku „Sport“?\nJejí kanály a podsložky se přesunou o úroveň výš, žádný kanál se neodstraní.",
        "Složka „Sport“ už na tomto místě je. Zvolte jiný název.",
        "Přidán 1 kanál, přeskočeno 6 (už odebírané: 1, opakované v souboru: 2, adresa jiná než http nebo https: 3).",
        "Přidány 3 kanály, přeskočeno 6 (už odebírané: 1, opakované v souboru: 2, adresa jiná než http nebo https: 3).",
        "Přidáno 5 kanálů, přeskočeno 6 (už odebírané: 1, opakované v souboru: 2, adresa jiná než http nebo https: 3).",
        "Data nelze uložit: disk full",
        "Aktualizace selhala: server odpověděl chybou HTTP 503.",
        "Aktualizován 1 kanál", "Aktualizovány 3 kanály, 1 s chybou", "Aktualizováno 5 kanálů, 2 s chybou",
        "1 nový článek", "2 nové články", "5 nových článků",
        "Channel 1: 1\nChannel 2: 2\nChannel 3: 3\nChannel 4: 4\nChannel 5: 5\na další kanály (1)",
        "Synchronizováno s Tiny Tiny RSS: 3 kanály, 1 nový článek, odesláno změn: 2, server odmítl: no",
        "Synchronizace Tiny Tiny RSS selhala: gone",
        "Zorvane – nepřečtené články: 4", "Neznámý"});
}
