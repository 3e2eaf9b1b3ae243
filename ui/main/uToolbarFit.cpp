#include "ui/main/uToolbarFit.h"

#include <QEvent>
#include <QResizeEvent>
#include <QToolBar>

TToolbarFit::TToolbarFit(QToolBar* bar) : QObject(bar), FBar(bar)
{
    bar->installEventFilter(this);
}

const std::vector<TToolbarLook>& TToolbarFit::Looks()
{
    static const std::vector<TToolbarLook> looks = {
        {Qt::ToolButtonTextUnderIcon, 32},
        {Qt::ToolButtonTextUnderIcon, 24},
        {Qt::ToolButtonTextUnderIcon, 16},
        {Qt::ToolButtonIconOnly, 24},
        {Qt::ToolButtonIconOnly, 16},
    };
    return looks;
}

TToolbarLook TToolbarFit::Current() const
{
    return {FBar->toolButtonStyle(), FBar->iconSize().width()};
}

void TToolbarFit::Apply(const TToolbarLook& look)
{
    if (Current() == look)
        return;
    FBar->setToolButtonStyle(look.Style);
    FBar->setIconSize(QSize(look.IconSize, look.IconSize));
}

int TToolbarFit::WidthWith(const TToolbarLook& look)
{
    Apply(look);
    // The bar's size hint holds every button, also those an overflow menu would take.
    return FBar->sizeHint().width();
}

void TToolbarFit::FitTo(int width)
{
    if (FFitting || width <= 0)
        return;
    FFitting = true;
    const TToolbarLook before = Current();
    TToolbarLook chosen = Looks().back();
    for (const TToolbarLook& look : Looks())
        if (WidthWith(look) <= width) {
            chosen = look;
            break;
        }
    // Measuring has tried other looks; the bar ends in the chosen one, untouched when it
    // is the one it had.
    Apply(before);
    Apply(chosen);
    FFitting = false;
}

bool TToolbarFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FBar && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size().width() != resize->oldSize().width())
            FitTo(resize->size().width());
    }
    return QObject::eventFilter(watched, event);
}
