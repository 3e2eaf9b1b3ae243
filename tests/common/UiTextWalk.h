#pragma once
// What a person reads in a window, gathered for the language tests: a walk over a widget and
// everything it holds.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

struct TShownText {
    QString Where; // the widget's or action's class and object name, and which text
    QString Text;

    bool operator==(const TShownText&) const = default;
};

// Every non-empty text the widget and its children show: window titles, labels, buttons,
// check boxes, group box titles, combo box items, placeholders, tab captions, tree and list
// headers and items, menus and actions (text, tooltip, status tip), and every widget's
// tooltip, status tip and "what's this". A message box is a widget like any other.
QList<TShownText> ShownTexts(const QWidget& root);

// Not English: a character outside ASCII, or one of a few Czech words that need no
// diacritics ("Storno", "Pomoc", "Adresa", ...).
bool LooksCzech(const QString& text);

// The texts that look Czech, for a readable failure message ("" when none).
QString CzechTextsAmong(const QList<TShownText>& texts);

// The texts shown the same in both walks, except those on the list of texts that are the
// same in every language (OK, Proxy, names), addresses, a name with its version and numbers.
// The walks are of the same window in two languages; "" when none.
QString UntranslatedAmong(const QList<TShownText>& english, const QList<TShownText>& czech,
                          const QStringList& sameInEveryLanguage);
