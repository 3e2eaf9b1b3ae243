#include "ui/main/uMainActions.h"

#include <QCoreApplication>

namespace {

// The table holds the English texts; the language is chosen when the window is made.
QString translated(const QString& text)
{
    return text.isEmpty() ? text : QCoreApplication::translate("MainActions", text.toUtf8().constData());
}

} // namespace

const std::vector<TActionDef>& MainActionDefs()
{
    using I = TToolImage;
    static const std::vector<TActionDef> defs = {
        {"AcExpand", QT_TRANSLATE_NOOP("MainActions", "Expand"),
         QT_TRANSLATE_NOOP("MainActions", "Expand|Expand the list"), I::Expand},
        {"AcCollapse", QT_TRANSLATE_NOOP("MainActions", "Collapse"),
         QT_TRANSLATE_NOOP("MainActions", "Collapse|Collapse the list"), I::Collapse},
        {"AcAddChannel", QT_TRANSLATE_NOOP("MainActions", "Add"),
         QT_TRANSLATE_NOOP("MainActions", "Add|Add a new channel"), I::AddChannel},
        {"AcEditLink", QT_TRANSLATE_NOOP("MainActions", "Edit"),
         QT_TRANSLATE_NOOP("MainActions", "Edit|Edit the channel"), I::EditChannel},
        {"AcDeleteLink", QT_TRANSLATE_NOOP("MainActions", "Delete"),
         QT_TRANSLATE_NOOP("MainActions", "Delete|Delete the selected channel"), I::DeleteChannel},
        {"AcRefresh", QT_TRANSLATE_NOOP("MainActions", "Refresh"),
         QT_TRANSLATE_NOOP("MainActions", "Refresh|Load again"), I::RefreshAll},
        {"AcImport", QT_TRANSLATE_NOOP("MainActions", "Import"),
         QT_TRANSLATE_NOOP("MainActions", "Download|Download the list of channels from the web"), I::Import},
        {"AcSetup", QT_TRANSLATE_NOOP("MainActions", "Settings"),
         QT_TRANSLATE_NOOP("MainActions", "Settings|Program settings"), I::Setup},
        {"AcAbout", QT_TRANSLATE_NOOP("MainActions", "About"),
         QT_TRANSLATE_NOOP("MainActions", "About|About the application"), I::About},
        {"AcBack", QT_TRANSLATE_NOOP("MainActions", "Back"), QT_TRANSLATE_NOOP("MainActions", "Back"), I::Back},
        {"AcForward", QT_TRANSLATE_NOOP("MainActions", "Forward"),
         QT_TRANSLATE_NOOP("MainActions", "Forward"), I::Forward},
        {"AcStop", QT_TRANSLATE_NOOP("MainActions", "Stop"),
         QT_TRANSLATE_NOOP("MainActions", "Stop|Stop loading"), I::Stop},
        {"AcActualize", QT_TRANSLATE_NOOP("MainActions", "Reload"),
         QT_TRANSLATE_NOOP("MainActions", "Reload page|Reload the page"), I::ReloadPage},
        {"AcHome", QT_TRANSLATE_NOOP("MainActions", "Home"),
         QT_TRANSLATE_NOOP("MainActions", "Home|Home page"), I::Home},
        {"AcActualizeChannel", QT_TRANSLATE_NOOP("MainActions", "Refresh channel"),
         QT_TRANSLATE_NOOP("MainActions", "Refreshes only the selected channel"), std::nullopt},
        {"AcGoBlogHome", QT_TRANSLATE_NOOP("MainActions", "Go to channel"),
         QT_TRANSLATE_NOOP("MainActions", "Goes to the channel's main page"), std::nullopt},
        {"AcChannelToWin", QT_TRANSLATE_NOOP("MainActions", "Channel in a window"), QString(), std::nullopt},
        {"EAcClosePage", QT_TRANSLATE_NOOP("MainActions", "Close this page"), QString(), std::nullopt},
        {"AcImportOpml", QT_TRANSLATE_NOOP("MainActions", "Import OPML..."),
         QT_TRANSLATE_NOOP("MainActions", "Import OPML|Add channels from an OPML file"), std::nullopt},
        {"AcExportOpml", QT_TRANSLATE_NOOP("MainActions", "Export OPML..."),
         QT_TRANSLATE_NOOP("MainActions", "Export OPML|Save the list of channels to an OPML file"), std::nullopt},
        // Commands beyond the toolbar's first set: reading, filtering, pages by keyboard, help.
        {"AcMarkChannelRead", QT_TRANSLATE_NOOP("MainActions", "Mark channel as read"),
         QT_TRANSLATE_NOOP("MainActions", "Mark channel as read|Marks every article of the selected channel as read"),
         std::nullopt},
        {"AcMarkAllRead", QT_TRANSLATE_NOOP("MainActions", "Mark all as read"),
         QT_TRANSLATE_NOOP("MainActions", "Mark all as read|Marks every article of every channel as read"),
         std::nullopt},
        {"AcNextUnread", QT_TRANSLATE_NOOP("MainActions", "Next unread article"),
         QT_TRANSLATE_NOOP("MainActions", "Next unread|Opens the next new or unread article"), std::nullopt},
        {"AcPreviousUnread", QT_TRANSLATE_NOOP("MainActions", "Previous unread article"),
         QT_TRANSLATE_NOOP("MainActions", "Previous unread|Opens the previous new or unread article"), std::nullopt},
        {"AcFilter", QT_TRANSLATE_NOOP("MainActions", "Filter"),
         QT_TRANSLATE_NOOP("MainActions", "Filter|Show only unread or searched-for articles"), I::Filter},
        {"AcFind", QT_TRANSLATE_NOOP("MainActions", "Find"),
         QT_TRANSLATE_NOOP("MainActions", "Find|Find in the titles of articles"), std::nullopt},
        {"AcFindInArticles", QT_TRANSLATE_NOOP("MainActions", "Find in articles"),
         QT_TRANSLATE_NOOP("MainActions", "Find in articles|Finds the articles of every channel whose "
                                          "title or text holds the words searched for"),
         std::nullopt},
        {"AcFocusAddress", QT_TRANSLATE_NOOP("MainActions", "Address"),
         QT_TRANSLATE_NOOP("MainActions", "Address|Go to the address bar"), std::nullopt},
        {"AcNewPage", QT_TRANSLATE_NOOP("MainActions", "New page"),
         QT_TRANSLATE_NOOP("MainActions", "New page|Open a new page"), std::nullopt},
        {"AcClosePage", QT_TRANSLATE_NOOP("MainActions", "Close page"),
         QT_TRANSLATE_NOOP("MainActions", "Close page|Closes the page that is shown"), std::nullopt},
        {"AcNextPage", QT_TRANSLATE_NOOP("MainActions", "Next page"),
         QT_TRANSLATE_NOOP("MainActions", "Next page|Switch to the next page"), std::nullopt},
        {"AcPreviousPage", QT_TRANSLATE_NOOP("MainActions", "Previous page"),
         QT_TRANSLATE_NOOP("MainActions", "Previous page|Switch to the previous page"), std::nullopt},
        {"AcHelp", QT_TRANSLATE_NOOP("MainActions", "Help"),
         QT_TRANSLATE_NOOP("MainActions", "Help|Help for the program"), I::Help},
        // Folders of the tree.
        {"AcNewFolder", QT_TRANSLATE_NOOP("MainActions", "New folder..."),
         QT_TRANSLATE_NOOP("MainActions", "New folder|Creates a new folder for channels"), std::nullopt},
        {"AcRenameFolder", QT_TRANSLATE_NOOP("MainActions", "Rename folder..."),
         QT_TRANSLATE_NOOP("MainActions", "Rename folder|Renames the selected folder"), std::nullopt},
        {"AcDeleteFolder", QT_TRANSLATE_NOOP("MainActions", "Delete folder"),
         QT_TRANSLATE_NOOP("MainActions", "Delete folder|Deletes the selected folder; its channels move one level up"),
         std::nullopt},
        {"AcRefreshFolder", QT_TRANSLATE_NOOP("MainActions", "Refresh folder"),
         QT_TRANSLATE_NOOP("MainActions", "Refresh folder|Refreshes every channel in the selected folder"),
         std::nullopt},
        {"AcMarkFolderRead", QT_TRANSLATE_NOOP("MainActions", "Mark folder as read"),
         QT_TRANSLATE_NOOP("MainActions", "Mark folder as read|Marks every article of the channels in the selected folder as read"),
         std::nullopt},
        {"AcImportOpmlIntoFolder", QT_TRANSLATE_NOOP("MainActions", "Import OPML into folder..."),
         QT_TRANSLATE_NOOP("MainActions", "Import OPML into folder|Adds channels from an OPML file into the selected folder"),
         std::nullopt},
        // Marks of one article.
        {"AcStarArticle", QT_TRANSLATE_NOOP("MainActions", "Star"),
         QT_TRANSLATE_NOOP("MainActions", "Star|Stars the article or takes its star away; a starred article is never deleted"),
         std::nullopt},
        {"AcMarkArticleUnread", QT_TRANSLATE_NOOP("MainActions", "Mark as unread"),
         QT_TRANSLATE_NOOP("MainActions", "Mark as unread|Marks a read article as unread again"), std::nullopt},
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
    auto* action = new QAction(translated(def.Caption), owner);
    action->setObjectName(def.Name);
    ApplyHint(action, translated(def.Hint));
    if (def.Image)
        action->setIcon(TImageLists::ToolIcon(*def.Image));
    return action;
}
