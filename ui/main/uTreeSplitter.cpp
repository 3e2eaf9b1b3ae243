#include "ui/main/uTreeSplitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>

TTreeSplitter::TTreeSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    setObjectName("Splitter");
    setHandleWidth(HandleWidth);
    setChildrenCollapsible(true);
    setOpaqueResize(true);
}

QSplitterHandle* TTreeSplitter::createHandle()
{
    return new TTreeSplitterHandle(orientation(), this);
}

void TTreeSplitter::SetInitialPanelWidth(int width)
{
    FRememberedWidth = width;
    SetPanelWidth(width);
}

int TTreeSplitter::PanelWidth() const
{
    const QList<int> widths = sizes();
    return widths.isEmpty() ? 0 : widths.constFirst();
}

void TTreeSplitter::SetPanelWidth(int width)
{
    // Before the first showing the panels have no real widths to share out; the width is
    // given again once they have.
    if (!isVisible())
        FPendingWidth = width;
    applyPanelWidth(width);
}

void TTreeSplitter::showEvent(QShowEvent* event)
{
    QSplitter::showEvent(event);
    if (FPendingWidth >= 0)
        applyPanelWidth(FPendingWidth);
    FPendingWidth = -1;
}

void TTreeSplitter::applyPanelWidth(int width)
{
    if (count() < 2)
        return;
    const QList<int> widths = sizes();
    int total = 0;
    for (int w : widths)
        total += w;
    if (total <= 0)
        total = std::max(width + 1, this->width() - handleWidth());
    setSizes({width, std::max(0, total - width)});
    if (auto* handle = qobject_cast<TTreeSplitterHandle*>(this->handle(1)))
        handle->update();
}

void TTreeSplitter::ToggleCollapsed()
{
    if (IsCollapsed()) {
        SetPanelWidth(FRememberedWidth);
    } else {
        FRememberedWidth = PanelWidth();
        SetPanelWidth(0);
    }
    emit splitterMoved(PanelWidth(), 1);
}

void TTreeSplitter::DragEnded()
{
    if (!IsCollapsed())
        FRememberedWidth = PanelWidth();
}

QToolButton* TTreeSplitter::CollapseButton() const
{
    auto* handle = qobject_cast<TTreeSplitterHandle*>(this->handle(1));
    return handle ? handle->Button() : nullptr;
}

TTreeSplitterHandle::TTreeSplitterHandle(Qt::Orientation orientation, TTreeSplitter* parent)
    : QSplitterHandle(orientation, parent), FSplitter(parent), FButton(new QToolButton(this))
{
    FButton->setObjectName("SplitterButton");
    FButton->setAutoRaise(true);
    FButton->setCursor(Qt::PointingHandCursor);
    FButton->setFocusPolicy(Qt::NoFocus);
    connect(FButton, &QToolButton::clicked, FSplitter, &TTreeSplitter::ToggleCollapsed);
    connect(FSplitter, &QSplitter::splitterMoved, this, &TTreeSplitterHandle::updateArrow);
    updateArrow();
}

void TTreeSplitterHandle::updateArrow()
{
    FButton->setArrowType(FSplitter->IsCollapsed() ? Qt::RightArrow : Qt::LeftArrow);
}

void TTreeSplitterHandle::resizeEvent(QResizeEvent* event)
{
    QSplitterHandle::resizeEvent(event);
    const int buttonHeight = 48;
    FButton->setGeometry(0, (height() - buttonHeight) / 2, width(), buttonHeight);
    updateArrow();
}

void TTreeSplitterHandle::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 0, 0, height());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(width() - 1, 0, width() - 1, height());
}

void TTreeSplitterHandle::mousePressEvent(QMouseEvent* event)
{
    FDragged = false;
    QSplitterHandle::mousePressEvent(event);
}

void TTreeSplitterHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        FDragged = true;
    QSplitterHandle::mouseMoveEvent(event);
}

void TTreeSplitterHandle::mouseReleaseEvent(QMouseEvent* event)
{
    QSplitterHandle::mouseReleaseEvent(event);
    if (FDragged && event->button() == Qt::LeftButton)
        FSplitter->DragEnded();
    FDragged = false;
    updateArrow();
}
