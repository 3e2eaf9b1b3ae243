#include "ui/main/uArticleKeys.h"

#include <QKeyEvent>
#include <QWebEnginePage>
#include <QWebEngineScript>

std::optional<TArticleKey> ArticleKeyOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_N: return TArticleKey::Next;
    case Qt::Key_P: return TArticleKey::Previous;
    case Qt::Key_Space: return TArticleKey::Space;
    case Qt::Key_U: return TArticleKey::Unread;
    case Qt::Key_S: return TArticleKey::Star;
    case Qt::Key_Return:
    case Qt::Key_Enter: return TArticleKey::Open;
    default: return std::nullopt;
    }
}

bool PageCanScrollDown(const QWebEnginePage& page, const QSize& viewSize)
{
    const qreal zoom = page.zoomFactor() > 0 ? page.zoomFactor() : 1.0;
    const qreal below = page.contentsSize().height() - page.scrollPosition().y() - viewSize.height() / zoom;
    // Less than a pixel is rounding, not more to read.
    return below >= 1.0;
}

void ScrollPageDown(QWebEnginePage& page)
{
    // As a browser pages down: the view's height less a little that stays in sight.
    page.runJavaScript(QStringLiteral("window.scrollBy(0, Math.max(window.innerHeight - 40, 40));"),
                       QWebEngineScript::ApplicationWorld);
}

TArticleKeys::TArticleKeys(THandler handler, QObject* parent) : QObject(parent), FHandler(std::move(handler)) {}

void TArticleKeys::Watch(QObject* widget)
{
    widget->installEventFilter(this);
}

bool TArticleKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const std::optional<TArticleKey> key = ArticleKeyOf(*keyEvent);
    if (!key || !FHandler(*key, watched))
        return false;
    keyEvent->accept();
    return true;
}
