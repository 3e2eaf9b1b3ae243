#pragma once

#include <QObject>

class QWidget;

namespace browser {

// The engine shows a document in a widget of its own inside the view, and swaps that widget
// for a new one when a page of another kind comes (another renderer). The keyboard focus
// stays with the old widget or goes nowhere then, and keys meant for the new page are lost.
// While the focus belongs to the document, this moves it on to the view's current widget.
class TViewFocusKeeper : public QObject {
public:
    explicit TViewFocusKeeper(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowFocus(QWidget* now);
    void MoveFocusToCurrentWidget();

    QWidget* FView;
    bool FDocumentFocused = false;
};

} // namespace browser
