#include "ui/browser/uViewFocus.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace browser {

TViewFocusKeeper::TViewFocusKeeper(QWidget* view) : QObject(view), FView(view)
{
    view->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FollowFocus(now); });
}

void TViewFocusKeeper::FollowFocus(QWidget* now)
{
    // No focus widget at all is the window going inactive, or the document's widget going
    // away: the document keeps its claim then.
    if (now)
        FDocumentFocused = now == FView || FView->isAncestorOf(now);
}

bool TViewFocusKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // The view takes a new widget as its focus proxy when the widget comes into view, which
    // may be a while after the widget was added.
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto* child = static_cast<QChildEvent*>(event)->child(); watched == FView && child->isWidgetType())
            child->installEventFilter(this);
        [[fallthrough]];
    case QEvent::Show:
    case QEvent::Hide:
        QTimer::singleShot(0, this, &TViewFocusKeeper::MoveFocusToCurrentWidget);
        break;
    default: break;
    }
    return false;
}

void TViewFocusKeeper::MoveFocusToCurrentWidget()
{
    QWidget* current = FView->focusProxy();
    if (!FDocumentFocused || !current || !current->isVisible() || FView->window()->focusWidget() == current)
        return;
    current->setFocus(Qt::OtherFocusReason);
}

} // namespace browser
