// Every text of the dialogs in both languages: English with no Czech left in it, Czech as the
// dialogs have always shown it, and nothing shown the same in both unless it is the same in
// every language.

#include "ui/dialogs/fBaseDlg.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmImport.h"
#include "ui/dialogs/frmNewChannel.h"
#include "ui/dialogs/frmSetup.h"
#include "ui/dialogs/qzDialogButtons.h"
#include "ui/dialogs/uFeedProbe.h"

#include "settings/dm.h"

#include "DialogTestKit.h"
#include "BothLanguages.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Looks for each expected text anywhere among the Czech texts, so order and extra texts do not
// matter; each missing text is reported on its own.
void expectCzechShows(const TBothLanguages& texts, const QStringList& expected)
{
    const QStringList czech = TextsOf(texts.Czech);
    for (const QString& text : expected)
        EXPECT_TRUE(czech.contains(text)) << text.toStdString() << " is missing from the Czech texts";
}

} // namespace

TEST(DialogTexts, AboutForm)
{
    const auto texts = InBothLanguages([] {
        TAboutForm form;
        return ShownTexts(form);
    });
    // The listed texts are the ones that may read the same in both languages.
    ExpectTranslated(texts, {"Zorvane", "Build:", "OK"});
    expectCzechShows(texts, {"O aplikaci", TAboutForm::Motto(), "Aktualizace najdete na",
                             "V aplikaci jsou použity následující komp/knihovny pod svými licencemi"});
}

TEST(DialogTexts, ImportDialogAndItsMessage)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The import dialog keeps its data under ZORVANE_HOME, so it is pointed at the temporary
    // directory until both language runs are done.
    qputenv("ZORVANE_HOME", home.path().toUtf8());
    TData data;
    // The dialog, and the message box of Add with nothing ticked.
    const auto walk = [&data] {
        TfImportLinks dialog(data);
        QList<TShownText> shown = ShownTexts(dialog);
        dlgtest::ExecWith(dialog, [&](QWidget*) {
            // The handler for the next modal window is registered before the click, because Add
            // with nothing ticked opens a message box that would block the click; Escape closes it
            // and the box's texts join the dialog's.
            dlgtest::OnNextModal(
                [&shown](QWidget* box) {
                    shown += ShownTexts(*box);
                    QTest::keyClick(box, Qt::Key_Escape);
                },
                &dialog);
            QTest::mouseClick(dialog.BtnAddNews, Qt::LeftButton);
        });
        return shown;
    };
    const auto texts = InBothLanguages(walk);
    qunsetenv("ZORVANE_HOME");
    ExpectTranslated(texts, {"Import", "Rank", "Zorvane", "OK"});
    expectCzechShows(texts, {"Název", "Kategorie", "Obsah", "Stáhnout", "Stáhni seznam z webu", "Přidat",
                             "Přidat označené kanály", "Zavřít okno", "Nevybral jste žádný kanál k importu."});
}

TEST(DialogTexts, DialogButtonCaptions)
{
    // Every button kind, in the order of the Czech captions expected below; only "OK" may stay the
    // same in English.
    const TBitBtnKind kinds[] = {bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll};
    const auto texts = InBothLanguages([&kinds] {
        QList<TShownText> shown;
        for (const TBitBtnKind kind : kinds)
            shown.append({QString::number(kind), TqzDialogButtons::Caption(kind)});
        return shown;
    });
    ExpectTranslated(texts, {"OK"});
    EXPECT_EQ(TextsOf(texts.Czech), QStringList({"OK", "Storno", "Pomoc", "Ano", "Ne", "Zavřít", "Přerušit", "Znovu",
                                                 "Ignorovat", "Vše"}));
}

TEST(DialogTexts, ReasonsWhyAnAddressIsNotAdded)
{
    const auto texts = InBothLanguages([] {
        QList<TShownText> shown;
        // Steps through the verdicts by their integer values from InvalidAddress to
        // AnnouncedNotAFeed; the Czech list below expects nine texts in that order.
        for (int verdict = static_cast<int>(TProbeVerdict::InvalidAddress);
             verdict <= static_cast<int>(TProbeVerdict::AnnouncedNotAFeed); ++verdict) {
            TProbeResult result;
            result.Verdict = static_cast<TProbeVerdict>(verdict);
            // A fixed status and a Czech title make the texts that quote them exact, e.g. "Server
            // odpověděl chybou HTTP 404."
            result.HttpStatus = 404;
            result.SubscribedTitle = QStringLiteral("Zprávy");
            shown.append({QString::number(verdict), ProbeRefusalText(result)});
        }
        return shown;
    });
    // With no exceptions, no refusal text may read the same in both languages.
    EXPECT_EQ(UntranslatedAmong(texts.English, texts.Czech, {}).toStdString(), "");
    // The channel's own title is Czech here; the rest of the text is English.
    EXPECT_EQ(TextsOf(texts.English).filter(QStringLiteral("follow")),
              QStringList({"You follow this channel already: \"Zprávy\"."}));
    // Index 1 is the "already following" text, which quotes the Czech title, so it is left out of
    // the check for Czech words; mid(0, 1) + mid(2) is every other text.
    EXPECT_EQ(CzechTextsAmong(texts.English.mid(0, 1) + texts.English.mid(2)).toStdString(), "");
    EXPECT_EQ(TextsOf(texts.Czech),
              QStringList({"Adresa není platná.", "Tento kanál už odebíráte: „Zprávy“.", "Kanál vyžaduje přihlášení.",
                           "Server odpověděl chybou HTTP 404.", "Server nelze kontaktovat.", "Server neodpověděl včas.",
                           "Přenos dat se přerušil.", "Na stránce není žádný kanál RSS, Atom ani JSON Feed.",
                           "Stránka odkazuje na kanál, ale na jeho adrese žádný kanál není."}));
}

TEST(DialogTexts, SetupDialog)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    TData data;
    data.RestoreStoredValues();
    auto texts = InBothLanguages([&data] {
        TfSetup dialog(data);
        return ShownTexts(dialog);
    });
    // The language choice names each language in that language.
    const auto czechByName = [](const TShownText& shown) { return shown.Text == QStringLiteral("Čeština"); };
    // "Čeština" is the same in both runs. It must appear exactly once in English, and it is
    // removed from both lists so ExpectTranslated does not count it, while "English" is among the
    // allowed texts.
    ASSERT_EQ(std::count_if(texts.English.begin(), texts.English.end(), czechByName), 1);
    texts.English.removeIf(czechByName);
    texts.Czech.removeIf(czechByName);
    ExpectTranslated(texts, {"OK", "Proxy", "Host", "Port", "English"});
    expectCzechShows(texts, {"Nastavení", "Aktualizovat kanály při startu", "Pracovat offline", "Nová okna do záložek",
                             "Velikost textu v seznamu kanálů", "Malé", "Normální", "Velké", "Vypnuto", "1 hodinu",
                             "2 hodiny", "5 hodin", "1 denně", "Použít proxy", "Jméno", "Heslo", "Účet Tiny Tiny RSS",
                             "Vyzkoušet spojení", "5 minut", "6 hodin", "Synchronizovat", "webovou stránku",
                             "Program skončí až příkazem Ukončit v nabídce ikony"});
}

TEST(DialogTexts, NewChannelDialog)
{
    const auto texts = InBothLanguages([] {
        TfNewChannel dialog;
        dialog.Prepare(QStringLiteral("http://"), 0);
        dialog.SetDefaultInterval(3);
        dialog.SetFolders({QStringLiteral("Sport")}, 0);
        dialog.CheckFeedOnOk([](const std::string&) { return QString(); });
        QList<TShownText> shown = ShownTexts(dialog);
        // The interval of its own, then the default one.
        dialog.TrackBar->setValue(5);
        // TrackLabel is read again after the slider moves, adding a second text under the same
        // name.
        shown.append({QStringLiteral("TrackLabel"), dialog.TrackLabel->text()});
        // ValidationCaption belongs to no widget, so it is appended by hand; its Czech form is the
        // "Chybně vyplněno!" expected below.
        shown.append({QStringLiteral("ValidationCaption"), TfDialog::ValidationCaption()});
        return shown;
    });
    ExpectTranslated(texts, {"OK", "http://", "Sport"});
    expectCzechShows(texts, {"Nový kanál", "Adresa RSS kanálu", "Název kanálu", "podle kanálu",
                             "Interval pro automatickou aktualizaci", "Výchozí (20 minut)", "1 hodinu", "Složka",
                             "žádná (nejvyšší úroveň)", "výchozí (podle nastavení)", "obsah z kanálu",
                             "webová stránka", "Otevírat články jako", "Chybně vyplněno!",
                             "OK nejprve vyhledá kanál na zadané adrese (stačí i adresa webu)."});
}
