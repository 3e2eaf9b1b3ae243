#include "ui/main/uMainActions.h"

#include <QCoreApplication>

const std::vector<TActionDef>& MainActionDefs()
{
    using I = TToolImage;
    static const std::vector<TActionDef> defs = {
        {"AcExpand", QStringLiteral("Rozbalit"), QStringLiteral("Rozbalit|Rozbalit seznam"), I::Expand},
        {"AcCollapse", QStringLiteral("Sbalit"), QStringLiteral("Sbalit|Sbalit seznam"), I::Collapse},
        {"AcAddChannel", QStringLiteral("Přidat"), QStringLiteral("Přidej|Přidej nový kanál"), I::AddChannel},
        {"AcEditLink", QStringLiteral("Upravit"), QStringLiteral("Upravit|Upravit kanál"), I::EditChannel},
        {"AcDeleteLink", QStringLiteral("Odstranit"), QStringLiteral("Vymaž|Vymaž zvolený kanál"), I::DeleteChannel},
        {"AcRefresh", QStringLiteral("Aktualizovat"), QStringLiteral("Aktaulizuj|Znovu načíst"), I::RefreshAll},
        {"AcImport", QStringLiteral("Import"), QStringLiteral("Načíst|Stáhnout seznam kanálů z webu"), I::Import},
        {"AcSetup", QStringLiteral("Nastavit"), QStringLiteral("Nastavit|Nastavení programu"), I::Setup},
        {"AcAbout", QStringLiteral("O programu"), QStringLiteral("O programu|Informace o aplikaci"), I::About},
        {"AcBack", QStringLiteral("Zpět"), QStringLiteral("Zpět"), I::Back},
        {"AcForward", QStringLiteral("Vpřed"), QStringLiteral("Vpřed"), I::Forward},
        {"AcStop", QStringLiteral("Stop"), QStringLiteral("Zastavit|Ukončit načítání"), I::Stop},
        {"AcActualize", QStringLiteral("Obnovit"), QStringLiteral("Aktualizovat |Aktualizovat stránku"), I::ReloadPage},
        {"AcHome", QStringLiteral("Domů"), QStringLiteral("Domů|Domovská stránka"), I::Home},
        {"AcActualizeChannel", QStringLiteral("Aktualizovat kanál"), QStringLiteral("Aktualizuje pouze vybraný kanál"), std::nullopt},
        {"AcGoBlogHome", QStringLiteral("Přejít na kanál"), QStringLiteral("Přejde na hlavní stránku kanálu"), std::nullopt},
        {"AcChannelToWin", QStringLiteral("Kanál do okna"), QString(), std::nullopt},
        {"EAcClosePage", QStringLiteral("Zavři stránku"), QString(), std::nullopt},
        {"AcImportOpml", QStringLiteral("Importovat OPML…"), QStringLiteral("Importovat OPML|Přidat kanály ze souboru OPML"), std::nullopt},
        {"AcExportOpml", QStringLiteral("Exportovat OPML…"), QStringLiteral("Exportovat OPML|Uložit seznam kanálů do souboru OPML"), std::nullopt},
        // Commands beyond the toolbar's first set: reading, filtering, pages by keyboard, help.
        {"AcMarkChannelRead", QStringLiteral("Označit kanál jako přečtený"),
         QStringLiteral("Označit kanál jako přečtený|Označí všechny články vybraného kanálu jako přečtené"), std::nullopt},
        {"AcMarkAllRead", QStringLiteral("Označit vše jako přečtené"),
         QStringLiteral("Označit vše jako přečtené|Označí všechny články všech kanálů jako přečtené"), std::nullopt},
        {"AcNextUnread", QStringLiteral("Další nepřečtený článek"),
         QStringLiteral("Další nepřečtený|Otevře další nový nebo nepřečtený článek"), std::nullopt},
        {"AcPreviousUnread", QStringLiteral("Předchozí nepřečtený článek"),
         QStringLiteral("Předchozí nepřečtený|Otevře předchozí nový nebo nepřečtený článek"), std::nullopt},
        {"AcFilter", QStringLiteral("Filtr"), QStringLiteral("Filtr|Zobrazit jen nepřečtené nebo hledané články"), I::Filter},
        {"AcFind", QStringLiteral("Hledat"), QStringLiteral("Hledat|Hledat v názvech článků"), std::nullopt},
        {"AcFindInArticles", QCoreApplication::translate("MainActions", "Find in articles"),
         QCoreApplication::translate("MainActions", "Find in articles|Finds the articles of every channel whose "
                                                    "title or text holds the words searched for"),
         std::nullopt},
        {"AcFocusAddress", QStringLiteral("Adresa"), QStringLiteral("Adresa|Přejít do adresního řádku"), std::nullopt},
        {"AcNewPage", QStringLiteral("Nová stránka"), QStringLiteral("Nová stránka|Otevřít novou stránku"), std::nullopt},
        {"AcClosePage", QStringLiteral("Zavřít stránku"), QStringLiteral("Zavřít stránku|Zavře stránku, která je vidět"), std::nullopt},
        {"AcNextPage", QStringLiteral("Další stránka"), QStringLiteral("Další stránka|Přepnout na další stránku"), std::nullopt},
        {"AcPreviousPage", QStringLiteral("Předchozí stránka"),
         QStringLiteral("Předchozí stránka|Přepnout na předchozí stránku"), std::nullopt},
        {"AcHelp", QStringLiteral("Pomoc"), QStringLiteral("Pomoc|Nápověda k programu"), I::Help},
        // Folders of the tree.
        {"AcNewFolder", QStringLiteral("Nová složka…"), QStringLiteral("Nová složka|Vytvoří novou složku pro kanály"), std::nullopt},
        {"AcRenameFolder", QStringLiteral("Přejmenovat složku…"), QStringLiteral("Přejmenovat složku|Přejmenuje vybranou složku"), std::nullopt},
        {"AcDeleteFolder", QStringLiteral("Odstranit složku"),
         QStringLiteral("Odstranit složku|Odstraní vybranou složku, její kanály se přesunou o úroveň výš"), std::nullopt},
        {"AcRefreshFolder", QStringLiteral("Aktualizovat složku"),
         QStringLiteral("Aktualizovat složku|Aktualizuje všechny kanály ve vybrané složce"), std::nullopt},
        {"AcMarkFolderRead", QStringLiteral("Označit složku jako přečtenou"),
         QStringLiteral("Označit složku jako přečtenou|Označí všechny články kanálů ve vybrané složce jako přečtené"), std::nullopt},
        {"AcImportOpmlIntoFolder", QStringLiteral("Importovat OPML do složky…"),
         QStringLiteral("Importovat OPML do složky|Přidá kanály ze souboru OPML do vybrané složky"), std::nullopt},
        // Marks of one article.
        {"AcStarArticle", QStringLiteral("Označit hvězdičkou"),
         QStringLiteral("Označit hvězdičkou|Označí článek hvězdičkou, nebo ji odebere; článek s hvězdičkou se nesmaže"),
         std::nullopt},
        {"AcMarkArticleUnread", QStringLiteral("Označit jako nepřečtené"),
         QStringLiteral("Označit jako nepřečtené|Označí přečtený článek znovu jako nepřečtený"), std::nullopt},
    };
    return defs;
}

void ApplyHint(QAction* action, const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    const QString tooltip = bar < 0 ? hint : hint.left(bar);
    const QString status = bar < 0 ? hint : hint.mid(bar + 1);
    // An empty tooltip would make Qt show the caption instead; a space-only one shows nothing.
    action->setToolTip(tooltip);
    action->setStatusTip(status);
}

QAction* CreateAction(const TActionDef& def, QObject* owner)
{
    auto* action = new QAction(def.Caption, owner);
    action->setObjectName(def.Name);
    ApplyHint(action, def.Hint);
    if (def.Image)
        action->setIcon(TImageLists::ToolIcon(*def.Image));
    return action;
}
