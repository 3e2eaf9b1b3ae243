// The browser's own texts in both languages: English with no Czech left in it, Czech as the
// browser has always shown it.

#include "ui/browser/frBrowserIntf.h"
#include "ui/browser/frBrowserWindow.h"
#include "ui/browser/frmLogin.h"
#include "ui/browser/uExternalLinks.h"
#include "ui/browser/uOfflinePage.h"

#include "BothLanguages.h"

#include <QTextDocument>
#include <QUrl>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// An HTML page as the reader sees it.
QString plainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

TEST(BrowserTexts, LoginDialogForAPageAChannelAndAProxy)
{
    const browser::TLoginRequest requests[] = {
        {QUrl("http://example.cz/a"), QString(), QString()},
        {QUrl("http://example.cz/rss.xml"), QStringLiteral("members"), QString(), QStringLiteral("News"), true},
        {QUrl("http://example.cz/"), QString(), QStringLiteral("proxy.example.cz:3128")},
    };
    const auto texts = InBothLanguages([&requests] {
        QList<TShownText> shown;
        for (const auto& request : requests) {
            browser::TfLogin dialog(request);
            shown += ShownTexts(dialog);
        }
        return shown;
    });
    ExpectTranslated(texts, {"OK"});
    const QStringList czech = TextsOf(texts.Czech);
    for (const char* text : {"Přihlášení", "Přihlášení k proxy serveru", "Zapamatovat", "Storno", "&Uživatel:", "&Heslo:",
                             "Server <b>example.cz</b> žádá přihlášení.",
                             "Kanál <b>News</b><br>Server <b>example.cz</b> žádá přihlášení: members"
                             "<br>Zadané přihlášení server odmítl.",
                             "Proxy server <b>proxy.example.cz:3128</b> žádá přihlášení."})
        EXPECT_TRUE(czech.contains(QString::fromUtf8(text))) << text;
}

TEST(BrowserTexts, SeparateBrowserWindow)
{
    QWebEngineProfile profile;
    const auto texts = InBothLanguages([&profile] {
        browser::TBrowserWindow window(nullptr, &profile);
        return ShownTexts(window);
    });
    ExpectTranslated(texts);
    const QStringList czech = TextsOf(texts.Czech);
    for (const char* text : {"Zpět", "Zpět na předchozí stránku", "Vpřed", "Vpřed na následující stránku", "Zastavit",
                             "Zastavit načítání stránky", "Obnovit", "Načíst stránku znovu", "Adresa"})
        EXPECT_TRUE(czech.contains(QString::fromUtf8(text))) << text;
}

TEST(BrowserTexts, CaptionsQuestionAndOfflinePage)
{
    const QUrl link("ssh://host/");
    const QUrl refused("http://example.cz/a?b=1");
    const auto texts = InBothLanguages([&] {
        return QList<TShownText>{{"loading", browser::LoadingCaption()},
                                 {"untitled", browser::UntitledCaption()},
                                 {"question", browser::ExternalLinkQuestion(link)},
                                 {"offline page", plainText(browser::OfflinePageHtml(refused))}};
    });
    ExpectTranslated(texts);
    EXPECT_EQ(TextsOf(texts.Czech).mid(0, 3),
              QStringList({"Načítám...", "Bez názvu",
                           QString::fromUtf8("Odkaz chce otevřít jiný program (schéma „ssh“):\n\nssh://host/\n\nOtevřít ho?")}));
    EXPECT_TRUE(texts.Czech[3].Text.contains(QString::fromUtf8("Stránku http://example.cz/a?b=1 proto nenačetl.")))
        << texts.Czech[3].Text.toStdString();
    EXPECT_TRUE(texts.English[3].Text.contains("That is why it did not load the page http://example.cz/a?b=1."))
        << texts.English[3].Text.toStdString();
    EXPECT_TRUE(browser::OfflinePageHtml(refused).startsWith("<!DOCTYPE html><html lang=\"cs\">"));
}
