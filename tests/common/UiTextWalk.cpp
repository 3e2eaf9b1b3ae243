/*
 * Gathers every non-empty text a widget tree shows, each tagged with where it comes from, and
 * checks two such gatherings for the language tests. TWalk keeps one list in visit order.
 * ShownTexts visits the root, then each descendant widget, then each descendant action, so the
 * same window walked in two languages gives lists that pair up index by index. UntranslatedAmong
 * compares them in those pairs. LooksCzech flags text outside ASCII or a listed Czech word.
 * CzechTextsAmong and UntranslatedAmong turn their hits into one "Where: Text" line each, for a
 * readable failure message.
 */
#include "UiTextWalk.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// Class name and object name joined by '#': a QLabel named "title" gives "QLabel#title", and an
// unnamed one gives "QLabel#".
QString nameOf(const QObject& object)
{
    return QString::fromLatin1(object.metaObject()->className()) + u'#' + object.objectName();
}

// Widget and Action call each other through menus, so a submenu's texts are gathered at any depth.
class TWalk {
public:
    QList<TShownText> Texts;

    void Add(const QObject& owner, const char* which, const QString& text)
    {
        // Whitespace-only texts are skipped, but a kept text is stored untrimmed.
        if (!text.trimmed().isEmpty())
            Texts.append({nameOf(owner) + u'.' + QLatin1String(which), text});
    }

    // The type checks are separate ifs rather than else-ifs, so a widget that is several of these
    // types reports the texts of each.
    void Widget(const QWidget& widget)
    {
        // Only a window shows its title, so a child widget's windowTitle is not gathered.
        if (widget.isWindow())
            Add(widget, "windowTitle", widget.windowTitle());
        Add(widget, "toolTip", widget.toolTip());
        Add(widget, "statusTip", widget.statusTip());
        Add(widget, "whatsThis", widget.whatsThis());
        if (const auto* label = qobject_cast<const QLabel*>(&widget))
            Add(widget, "text", label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
            Add(widget, "text", button->text());
        if (const auto* box = qobject_cast<const QGroupBox*>(&widget))
            Add(widget, "title", box->title());
        if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
            Add(widget, "placeholderText", edit->placeholderText());
        if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
            for (int i = 0; i < combo->count(); ++i)
                Add(widget, "item", combo->itemText(i));
        if (const auto* tabs = qobject_cast<const QTabBar*>(&widget))
            for (int i = 0; i < tabs->count(); ++i) {
                Add(widget, "tabText", tabs->tabText(i));
                Add(widget, "tabToolTip", tabs->tabToolTip(i));
            }
        if (const auto* tree = qobject_cast<const QTreeWidget*>(&widget))
            Tree(*tree);
        if (const auto* list = qobject_cast<const QListWidget*>(&widget))
            for (int i = 0; i < list->count(); ++i)
                Add(widget, "item", list->item(i)->text());
        if (const auto* menu = qobject_cast<const QMenu*>(&widget))
            Add(widget, "title", menu->title());
        // Actions added to a widget are walked here and again by ShownTexts when they are also its
        // children, so one action can be listed twice; this happens equally in both walks.
        for (const QAction* action : widget.actions())
            Action(*action);
    }

    void Tree(const QTreeWidget& tree)
    {
        for (int column = 0; column < tree.columnCount(); ++column)
            Add(tree, "header", tree.headerItem()->text(column));
        // QTreeWidgetItemIterator needs a non-const tree, hence the const_cast; it visits every
        // item, nested ones included, and each column of each item is read.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
            for (int column = 0; column < tree.columnCount(); ++column) {
                Add(tree, "item", (*it)->text(column));
                Add(tree, "itemToolTip", (*it)->toolTip(column));
            }
    }

    void Action(const QAction& action)
    {
        // A separator carries no text.
        if (action.isSeparator())
            return;
        Add(action, "text", action.text());
        // Qt gives an action without a tooltip its text: no text of its own.
        if (action.toolTip() != QString(action.text()).remove(u'&'))
            Add(action, "toolTip", action.toolTip());
        Add(action, "statusTip", action.statusTip());
        // A submenu is walked as a widget, which in turn walks the submenu's own actions.
        if (const QMenu* menu = action.menu())
            Widget(*menu);
    }
};

} // namespace

QList<TShownText> ShownTexts(const QWidget& root)
{
    TWalk walk;
    walk.Widget(root);
    // findChildren searches recursively, so grandchildren are visited too, after the root itself.
    for (const QWidget* child : root.findChildren<QWidget*>())
        walk.Widget(*child);
    for (const QAction* action : root.findChildren<QAction*>())
        walk.Action(*action);
    return walk.Texts;
}

bool LooksCzech(const QString& text)
{
    // Any character above 0x7f counts, so "café" or a curly quote is reported as well.
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return true;
    // Word boundaries and case-insensitive matching: "Storno" and "STORNO" match, but "anon" does
    // not match "ano". The expression is static, so it is compiled once.
    static const QRegularExpression czechWords(
        QStringLiteral("\\b(storno|pomoc|ano|ne|vse|zavrit|pridat|ulozit|nastaveni|nastavit|kanal|kanaly|kanalu|"
                       "heslo|jmeno|adresa|zpet|vpred|obnovit|stahnout|stahni|aktualizovat|aktualizuj|"
                       "prihlaseni|uzivatel|zapamatovat|napoveda|nelze|neni|chyba|soubor|slozka|polozka|"
                       "nazev|obsah|kategorie|znovu|ignorovat|prerusit|zastavit|okno|seznam|stranka|clanek)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return czechWords.match(text).hasMatch();
}

QString CzechTextsAmong(const QList<TShownText>& texts)
{
    QString found;
    for (const TShownText& text : texts)
        if (LooksCzech(text.Text))
            found += text.Where + QStringLiteral(": ") + text.Text + u'\n';
    // "" when nothing is found, so an EXPECT_EQ against "" prints the offending texts only on
    // failure.
    return found;
}

QString UntranslatedAmong(const QList<TShownText>& english, const QList<TShownText>& czech,
                          const QStringList& sameInEveryLanguage)
{
    // Texts are paired by index, so walks of different lengths are reported as such instead of
    // being compared.
    if (english.size() != czech.size())
        return QStringLiteral("the walks differ in length: %1 English texts, %2 Czech").arg(english.size()).arg(czech.size());
    // Addresses, a name with its version ("Qt 6.4.2") and numbers read the same in every language.
    static const QRegularExpression neutral(
        QStringLiteral("^(?:-\\s*)?(\\w+://\\S*|www\\.\\S+|[\\w.+-]+ \\d[\\w.+-]*|[\\d\\s.:,/()+-]*)$"));
    QString found;
    for (qsizetype i = 0; i < english.size(); ++i)
        if (english[i] == czech[i] && !sameInEveryLanguage.contains(english[i].Text) &&
            !neutral.match(english[i].Text.trimmed()).hasMatch())
            found += english[i].Where + QStringLiteral(": ") + english[i].Text + u'\n';
    return found;
}
