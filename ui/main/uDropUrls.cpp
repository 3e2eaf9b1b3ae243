#include "ui/main/uDropUrls.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace {

// A link points somewhere: it has a scheme and a host (a file path or "mailto:" does not).
bool isLink(const QUrl& url)
{
    return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty();
}

QString linkFromText(const QString& text)
{
    const QString line = text.section(u'\n', 0, 0).trimmed();
    if (line.isEmpty() || line.contains(u' ') || line.contains(u'\t'))
        return {};
    return isLink(QUrl(line, QUrl::StrictMode)) ? line : QString();
}

constexpr Qt::DropActions AcceptedActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Accepts the drag as the browser proposed it, or as a copy when it offers a copy.
template <typename TEvent>
bool acceptLinkDrag(TEvent* event)
{
    if (DroppedUrl(event->mimeData()).isEmpty() || !(event->possibleActions() & AcceptedActions)) {
        event->ignore();
        return false;
    }
    if (AcceptedActions & event->proposedAction())
        event->acceptProposedAction();
    else {
        event->setDropAction(event->possibleActions() & Qt::CopyAction ? Qt::CopyAction : Qt::LinkAction);
        event->accept();
    }
    return true;
}

} // namespace

QString DroppedUrl(const QMimeData* mime)
{
    if (!mime)
        return {};
    if (mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (isLink(url))
                return url.toString(QUrl::FullyEncoded);
    if (mime->hasText())
        return linkFromText(mime->text());
    return {};
}

TDropURLTarget::TDropURLTarget(QObject* parent) : QObject(parent)
{
}

TDropURLTarget::~TDropURLTarget()
{
    Unregister();
}

void TDropURLTarget::Register(QWidget* widget, const QStringList& ownFormats)
{
    Unregister();
    if (!widget)
        return;
    FWidget = widget;
    FOwnFormats = ownFormats;
    auto* scrollArea = qobject_cast<QAbstractScrollArea*>(widget);
    FDropArea = scrollArea ? scrollArea->viewport() : widget;
    widget->setAcceptDrops(true);
    FDropArea->setAcceptDrops(true);
    FDropArea->installEventFilter(this);
}

void TDropURLTarget::Unregister()
{
    if (FDropArea) {
        FDropArea->removeEventFilter(this);
        FDropArea->setAcceptDrops(false);
    }
    if (FWidget)
        FWidget->setAcceptDrops(false);
    FDropArea.clear();
    FWidget.clear();
}

bool TDropURLTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FDropArea)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (widgetsOwn(static_cast<QDropEvent*>(event)))
            return false;
        acceptLinkDrag(static_cast<QDragMoveEvent*>(event));
        return true;
    case QEvent::DragLeave:
        return false;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (widgetsOwn(drop))
            return false;
        if (acceptLinkDrag(drop))
            emit Drop(DroppedUrl(drop->mimeData()));
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool TDropURLTarget::widgetsOwn(const QDropEvent* event) const
{
    const QMimeData* mime = event->mimeData();
    return mime && std::any_of(FOwnFormats.begin(), FOwnFormats.end(),
                               [mime](const QString& format) { return mime->hasFormat(format); });
}
