#include "ui/main/ChannelTreePaint.h"

#include "ui/main/ChannelTree.h"
#include "ui/main/uUnreadCounts.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <qdrawutil.h>

namespace {

// Writes text with the top of its line at (x, top), as a row's texts are placed.
void drawTextAt(QPainter* painter, int x, int top, const QString& text)
{
    painter->drawText(QPoint(x, top + painter->fontMetrics().ascent()), text);
}

} // namespace

TRssTreeDelegate::TRssTreeDelegate(TRssTree* tree) : QStyledItemDelegate(tree), FTree(tree) {}

QSize TRssTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant stored = index.data(Qt::SizeHintRole);
    const int height = stored.isValid() ? stored.toSize().height() : FTree->Metrics().ArticleRowHeight;
    return {option.rect.width(), height};
}

void TRssTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QTreeWidgetItem* item = FTree->RowFromIndex(index);
    if (!item)
        return;
    painter->save();
    painter->setClipRect(option.rect);
    if (item->type() == TChannelRow::RowType)
        paintChannelRow(painter, option, *static_cast<TChannelRow*>(item));
    else if (item->type() == TArticleRow::RowType)
        paintArticleRow(painter, option, *static_cast<TArticleRow*>(item));
    painter->restore();
}

void TRssTreeDelegate::paintChannelRow(QPainter* painter, const QStyleOptionViewItem& option,
                                       const TChannelRow& row) const
{
    const QRect r = option.rect;
    const QPalette& palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const QColor face = selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Button);
    const QColor titleColor = selected ? palette.color(QPalette::HighlightedText)
                                       : palette.color(QPalette::WindowText);
    const QColor descriptionColor = selected ? palette.color(QPalette::HighlightedText)
                                             : QColor::fromRgb(DescriptionColor);

    painter->fillRect(r.adjusted(2, 2, -2, -2), face);

    const TRowMetrics metrics = FTree->Metrics();
    painter->setFont(FTree->RowFont(true, false));
    painter->setPen(titleColor);
    drawTextAt(painter, r.left() + 20, r.top() + 2, row.Record.Title);
    // The count of new and unread articles follows the title in the title's style.
    if (const int unread = UnreadCount(row))
        drawTextAt(painter, r.left() + 20 + painter->fontMetrics().horizontalAdvance(row.Record.Title + u' '),
                   r.top() + 2, QStringLiteral("(%1)").arg(unread));
    painter->setFont(FTree->RowFont(false, false));
    painter->setPen(descriptionColor);
    drawTextAt(painter, r.left() + 20, r.top() + metrics.SecondLineOffset, ChannelSecondLine(row.Record));

    const TTreeIcons& icons = FTree->Icons();
    painter->drawPixmap(r.left() + 2, r.top() + 2, ChannelLamp(icons, row.Record));

    // The raised edge of a button: an outer and an inner one-pixel edge.
    qDrawWinButton(painter, r, palette, false, nullptr);
}

void TRssTreeDelegate::paintArticleRow(QPainter* painter, const QStyleOptionViewItem& option,
                                       const TArticleRow& row) const
{
    const QRect r = option.rect;
    painter->fillRect(r, option.palette.color(QPalette::Base));

    const bool hot = FTree->HotRow() == &row;
    const TArticleStatus status = row.Record.Status;
    painter->setFont(FTree->RowFont(status == asNew, hot));
    painter->setPen(option.palette.color(QPalette::Text));
    drawTextAt(painter, r.left() + 20, r.top() + 1, row.Record.Title());

    // The row the keyboard is on shows a focus frame, so that N, P and the arrows can be followed.
    if ((option.state & QStyle::State_HasFocus) && FTree->hasFocus()) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1, Qt::DotLine));
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }

    const TTreeIcons& icons = FTree->Icons();
    if (status == asNew)
        painter->drawPixmap(r.left() + 4, r.top(), icons.NewMark);
    else if (status == asUnread)
        painter->drawPixmap(r.left() + 4, r.top(), icons.UnreadMark);
}

TTreeHint::TTreeHint(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      FHideTimer(new QTimer(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName("RssTreeHint");
    FHideTimer->setSingleShot(true);
    connect(FHideTimer, &QTimer::timeout, this, &QWidget::hide);
}

QSize TTreeHint::MeasureHint(const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return {0, 0};
    const QRect wrapped = QFontMetrics(font).boundingRect(QRect(0, 0, WrapWidth, 500),
                                                         Qt::TextWordWrap | Qt::AlignLeft, text);
    return {wrapped.right() + 1 + 15, wrapped.bottom() + 1 + 15};
}

void TTreeHint::ShowHint(const QString& text, const QFont& font, const QPoint& globalPos, int displayMs)
{
    const QSize size = MeasureHint(text, font);
    FText = text;
    if (size.isEmpty()) {
        hide();
        return;
    }
    setFont(font);
    resize(size);
    QPoint pos = globalPos + QPoint(2, 18);
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        pos.setX(std::min(pos.x(), area.right() - size.width()));
        if (pos.y() + size.height() > area.bottom())
            pos.setY(globalPos.y() - size.height() - 2);
    }
    move(pos);
    show();
    raise();
    update();
    FHideTimer->start(displayMs);
}

void TTreeHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette hintPalette = QToolTip::palette();
    painter.fillRect(rect(), hintPalette.color(QPalette::ToolTipBase));
    painter.setPen(hintPalette.color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1)); // the window's own frame
    painter.setFont(font());
    painter.drawText(rect().adjusted(5, 5, -5, 0), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, FText);
}
