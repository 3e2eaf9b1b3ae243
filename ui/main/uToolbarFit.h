#pragma once
// Keeps every command of a toolbar in view as its width changes: of the looks below, the
// first whose buttons all fit the bar's width is used, from large icons with their text
// under them down to small icons alone (whose tooltips still name the commands).

#include <QObject>
#include <QSize>

#include <vector>

class QToolBar;

struct TToolbarLook {
    Qt::ToolButtonStyle Style;
    int IconSize;
    bool operator==(const TToolbarLook&) const = default;
};

class TToolbarFit : public QObject {
    Q_OBJECT

public:
    // Watches bar (which it is a child of) and fits it at every change of its width.
    explicit TToolbarFit(QToolBar* bar);

    // The looks in the order they are tried; the first is the bar's look when it has room.
    static const std::vector<TToolbarLook>& Looks();
    // The look the bar has now.
    TToolbarLook Current() const;
    // Gives the bar the first look whose buttons fit width pixels (the last look when none does).
    void FitTo(int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply(const TToolbarLook& look);
    int WidthWith(const TToolbarLook& look);

    QToolBar* FBar;
    bool FFitting = false;
};
