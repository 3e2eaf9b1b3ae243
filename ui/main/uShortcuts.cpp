#include "ui/main/uShortcuts.h"

#include <QAction>
#include <QWidget>

namespace {

// The shown key first, then the platform's other bindings of the standard key.
QList<QKeySequence> standardKeys(const QKeySequence& shown, QKeySequence::StandardKey standard)
{
    QList<QKeySequence> keys{shown};
    for (const QKeySequence& key : QKeySequence::keyBindings(standard))
        if (!keys.contains(key))
            keys.append(key);
    return keys;
}

} // namespace

const std::vector<TShortcutDef>& MainShortcutDefs()
{
    static const std::vector<TShortcutDef> defs = {
        {"AcRefresh", standardKeys(Qt::Key_F5, QKeySequence::Refresh)},
        {"AcActualizeChannel", {QKeySequence(Qt::SHIFT | Qt::Key_F5)}},
        {"AcAddChannel", standardKeys(Qt::CTRL | Qt::Key_N, QKeySequence::New)},
        {"AcEditLink", {QKeySequence(Qt::Key_F2)}},
        {"AcDeleteLink", standardKeys(Qt::Key_Delete, QKeySequence::Delete), TShortcutScope::Tree},
        {"AcFocusAddress", {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::ALT | Qt::Key_D)}},
        {"AcNewPage", standardKeys(Qt::CTRL | Qt::Key_T, QKeySequence::AddTab)},
        // The tab menu's command closes the tab under the menu; the key closes the page in view.
        {"EAcClosePage", standardKeys(Qt::CTRL | Qt::Key_W, QKeySequence::Close), TShortcutScope::Menu},
        {"AcClosePage", standardKeys(Qt::CTRL | Qt::Key_W, QKeySequence::Close)},
        {"AcNextPage", standardKeys(Qt::CTRL | Qt::Key_Tab, QKeySequence::NextChild)},
        {"AcPreviousPage", standardKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, QKeySequence::PreviousChild)},
        {"AcBack", standardKeys(Qt::ALT | Qt::Key_Left, QKeySequence::Back)},
        {"AcForward", standardKeys(Qt::ALT | Qt::Key_Right, QKeySequence::Forward)},
        {"AcStop", {QKeySequence(Qt::Key_Escape)}},
        {"AcNextUnread", {QKeySequence(Qt::Key_N)}, TShortcutScope::Tree},
        {"AcPreviousUnread", {QKeySequence(Qt::Key_P)}, TShortcutScope::Tree},
        {"AcStarArticle", {QKeySequence(Qt::Key_S)}, TShortcutScope::Tree},
        {"AcMarkArticleUnread", {QKeySequence(Qt::Key_U)}, TShortcutScope::Tree},
        {"AcMarkChannelRead", {QKeySequence(Qt::CTRL | Qt::Key_M)}},
        {"AcMarkAllRead", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)}},
        {"AcFind", standardKeys(Qt::CTRL | Qt::Key_F, QKeySequence::Find)},
        {"AcFindInArticles", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}},
        {"AcHelp", standardKeys(Qt::Key_F1, QKeySequence::HelpContents)},
    };
    return defs;
}

QString TooltipWithShortcut(const QString& tooltip, const QList<QKeySequence>& keys)
{
    if (keys.isEmpty() || tooltip.trimmed().isEmpty())
        return tooltip;
    return tooltip.trimmed() + QStringLiteral(" (%1)").arg(keys.constFirst().toString(QKeySequence::NativeText));
}

void ApplyShortcuts(QWidget* window, QWidget* tree)
{
    for (const TShortcutDef& def : MainShortcutDefs()) {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(def.Action), Qt::FindDirectChildrenOnly);
        if (!action)
            continue;
        action->setShortcuts(def.Keys);
        action->setToolTip(TooltipWithShortcut(action->toolTip(), def.Keys));
        switch (def.Scope) {
        case TShortcutScope::Window:
            action->setShortcutContext(Qt::WindowShortcut);
            window->addAction(action);
            break;
        case TShortcutScope::Tree:
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            tree->addAction(action);
            break;
        case TShortcutScope::Menu:
            action->setShortcutContext(Qt::WidgetShortcut);
            break;
        }
    }
}
