#pragma once
// The reading keys (N, P, Space, U, S, Enter) also while a web page has the keyboard focus.
// A page keeps the keys it uses (typed into a field, taken by its scripts, Space while it
// scrolls) and hands every other key back to the widgets around its view, where these
// keys are caught.

#include <QObject>
#include <QSize>

#include <functional>
#include <optional>

class QKeyEvent;
class QWebEnginePage;

enum class TArticleKey {
    Next,     // N: the next new or unread article
    Previous, // P: the previous one
    Space,    // scroll the page, at its end the next article
    Unread,   // U: mark the article unread
    Star,     // S: star it or take the star away
    Open,     // Enter: the article's web page
};

// The reading key a key press is; only keys without modifiers (Enter also on the keypad).
std::optional<TArticleKey> ArticleKeyOf(const QKeyEvent& event);

// Whether the page shown in a view of this size can scroll further down.
bool PageCanScrollDown(const QWebEnginePage& page, const QSize& viewSize);
// Scrolls the page down by almost its view's height (in the page's own isolated world:
// also where scripts of the page are off).
void ScrollPageDown(QWebEnginePage& page);

// Catches the reading keys arriving at the watched widgets and hands them to a handler,
// which says whether it used the key; a used key goes no further.
class TArticleKeys : public QObject {
    Q_OBJECT
public:
    using THandler = std::function<bool(TArticleKey key, QObject* where)>;
    TArticleKeys(THandler handler, QObject* parent);
    void Watch(QObject* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    THandler FHandler;
};
