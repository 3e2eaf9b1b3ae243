#pragma once
// Links dragged from a web browser: the address a drag carries, and a drop target that a
// widget is registered on and that reports every address dropped onto it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QDropEvent;
class QMimeData;
class QWidget;

// The address of a dragged link: the first URL of the drag's URL list (text/uri-list),
// else its plain text when that is one absolute address with a host (the first line,
// trimmed). Empty when the drag carries no link.
QString DroppedUrl(const QMimeData* mime);

class TDropURLTarget : public QObject {
    Q_OBJECT
public:
    explicit TDropURLTarget(QObject* parent = nullptr);
    ~TDropURLTarget() override;

    // Accepts links dragged onto widget (onto its viewport, for a scroll area) for copy,
    // move and link drags; the drag's data is read when it enters. One widget at a time.
    // Drags carrying one of ownFormats are the widget's own (rows moved inside it): they
    // go to the widget as if no target were registered.
    void Register(QWidget* widget, const QStringList& ownFormats = {});
    // Stops accepting drops on the registered widget.
    void Unregister();
    bool IsRegistered() const { return !FWidget.isNull(); }

signals:
    // A link was dropped on the registered widget.
    void Drop(const QString& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool widgetsOwn(const QDropEvent* event) const;

    QStringList FOwnFormats;
    QPointer<QWidget> FWidget;     // the registered widget
    QPointer<QWidget> FDropArea;   // where the drag events arrive: it, or its viewport
};
