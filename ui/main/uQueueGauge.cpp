#include "ui/main/uQueueGauge.h"

#include <QEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

TQueueGauge::TQueueGauge(QWidget* parent) : QWidget(parent)
{
    setObjectName("QueueGauge");
    FTimer.setInterval(StepMs);
    connect(&FTimer, &QTimer::timeout, this, &TQueueGauge::step);
}

int TQueueGauge::blockWidth() const
{
    return std::max(8, width() / 4);
}

void TQueueGauge::step()
{
    const int travel = std::max(1, width() - 4 - blockWidth());
    const int stepSize = std::max(1, travel * StepMs / (Speed * 100));
    FPosition += FDirection * stepSize;
    if (FPosition >= travel) {
        FPosition = travel;
        FDirection = -1;
    } else if (FPosition <= 0) {
        FPosition = 0;
        FDirection = 1;
    }
    update();
}

void TQueueGauge::updateAnimation()
{
    const bool run = isEnabled() && isVisible();
    if (run && !FTimer.isActive())
        FTimer.start();
    else if (!run && FTimer.isActive())
        FTimer.stop();
    update();
}

void TQueueGauge::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateAnimation();
}

void TQueueGauge::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateAnimation();
}

void TQueueGauge::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateAnimation();
}

void TQueueGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 1, 0, -1);
    qDrawShadePanel(&painter, frame, palette(), true, 1);
    if (!isEnabled())
        return;
    const QRect block(frame.left() + 2 + FPosition, frame.top() + 2, blockWidth(), frame.height() - 4);
    QLinearGradient fill(block.topLeft(), block.bottomLeft());
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    fill.setColorAt(0, highlight.lighter(140));
    fill.setColorAt(1, highlight);
    painter.fillRect(block, fill);
}
