/*
 * Draws the channel tree's rows and its hint window. TRssTreeDelegate holds no state of its own:
 * each height and picture comes from the row's kind, its model roles and the tree's metrics,
 * icons, expansion and hot row, read again at each paint. paint() clips to the row and dispatches
 * on the kind, with view rows drawn as folder rows. TTreeHint is a small top-level window:
 * ShowHint() measures the text, places the window near the pointer inside the screen and starts a
 * timer that hides it.
 */
#include "ui/main/ChannelTreePaint.h"

#include "ui/main/ChannelTree.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <qdrawutil.h>

#include <cmath>

namespace {

// Writes text with the top of its line at (x, top), as a row's texts are placed.
void drawTextAt(QPainter* painter, int x, int top, const QString& text)
{
    // QPainter::drawText takes the baseline, so adding the ascent puts the line's top at top: with
    // an ascent of 12 and top 5 the baseline is at 17.
    painter->drawText(QPoint(x, top + painter->fontMetrics().ascent()), text);
}

} // namespace

// The tree is the delegate's parent and owner; FTree supplies the metrics, icons, expansion state
// and hot row that painting reads.
TRssTreeDelegate::TRssTreeDelegate(TRssTree* tree) : QStyledItemDelegate(tree), FTree(tree) {}

// The height depends only on the row's kind. At FontSize 1, a folder or view row is 14 + 8 = 22, a
// channel row 35 and an article row 14. The width is whatever the view offers.
QSize TRssTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TRowMetrics metrics = FTree->Metrics();
    switch (TChannelItemModel::KindOf(index)) {
    case TChannelItemModel::TRowKind::Folder:
    case TChannelItemModel::TRowKind::View: return {option.rect.width(), metrics.FolderRowHeight()};
    case TChannelItemModel::TRowKind::Channel: return {option.rect.width(), metrics.ChannelRowHeight};
    default: return {option.rect.width(), metrics.ArticleRowHeight};
    }
}

void TRssTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    // The clip keeps one row's drawing inside its rect, and the save/restore pair keeps each row
    // painter's font, pen, brush and render hints from reaching the next row.
    painter->save();
    painter->setClipRect(option.rect);
    switch (TChannelItemModel::KindOf(index)) {
    case TChannelItemModel::TRowKind::Folder: paintFolderRow(painter, option, index); break;
    case TChannelItemModel::TRowKind::Channel: paintChannelRow(painter, option, index); break;
    case TChannelItemModel::TRowKind::Article:
    case TChannelItemModel::TRowKind::ViewArticle: paintArticleRow(painter, option, index); break;
    // A view row has a folder's layout; paintFolderRow tells it apart through ViewOf and draws the
    // view's icon instead of a folder.
    case TChannelItemModel::TRowKind::View: paintFolderRow(painter, option, index); break;
    }
    painter->restore();
}

// The star glyph leaves its pen and brush on the painter. Without this save/restore, the folder
// name that follows would be written in the star's brown.
void TRssTreeDelegate::paintViewIcon(QPainter* painter, const QRect& r, TViewKind view) const
{
    painter->save();
    paintViewGlyph(painter, r, view);
    painter->restore();
}

// The star has 10 points at alternating radii 7.5 and 3.2. It starts straight up (-π/2) and steps
// π/5 (36°), so i = 0 is 7.5 px above the centre and i = 1 is 3.2 px out at -54°.
void TRssTreeDelegate::paintViewGlyph(QPainter* painter, const QRect& r, TViewKind view) const
{
    switch (view) {
    case TViewKind::Unread: painter->drawPixmap(r.topLeft(), FTree->Icons().NewMark); return;
    case TViewKind::Starred: {
        // A five-pointed star in gold.
        QPolygonF star;
        const QPointF centre = QRectF(r).center();
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 == 0 ? 7.5 : 3.2;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QColor(0x9A, 0x6B, 0x00));
        painter->setBrush(QColor(0xF2, 0xC0, 0x1E));
        painter->drawPolygon(star);
        painter->setRenderHint(QPainter::Antialiasing, false);
        return;
    }
    case TViewKind::Search:
        FTree->style()->standardIcon(QStyle::SP_FileDialogContentsView).paint(painter, r);
        return;
    }
}

// The count uses the painter's current font and pen and starts one space past the title's width.
// For example, 3 draws "(3)" just after the name, and 0 draws nothing.
void TRssTreeDelegate::paintCount(QPainter* painter, int x, int top, const QString& title, int count)
{
    // The count of new and unread articles follows the title in the title's style.
    if (count != 0)
        drawTextAt(painter, x + painter->fontMetrics().horizontalAdvance(title + u' '), top,
                   QStringLiteral("(%1)").arg(count));
}

void TRssTreeDelegate::paintFolderRow(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const QRect r = option.rect;
    const QPalette& palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(r, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Window));
    painter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::WindowText));

    // An arrow that says whether the folder is open, then a folder picture and its name.
    const bool open = FTree->isExpanded(index);
    // The arrow is centred on the row's middle. Open, it is a triangle pointing down, 8 px wide;
    // closed, it points right, 8 px tall.
    const int middle = r.top() + r.height() / 2;
    QPolygon arrow;
    if (open)
        arrow << QPoint(r.left() + 3, middle - 2) << QPoint(r.left() + 11, middle - 2) << QPoint(r.left() + 7, middle + 3);
    else
        arrow << QPoint(r.left() + 5, middle - 4) << QPoint(r.left() + 10, middle) << QPoint(r.left() + 5, middle + 4);
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The arrow is filled in the text colour. That brush stays set, which is why the focus frame
    // below clears it first.
    painter->setBrush(painter->pen().color());
    painter->drawPolygon(arrow);
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The 16 × 16 icon sits 14 px in, centred on the row. The name at left + 34 leaves 4 px after
    // it.
    const QRect iconRect(r.left() + 14, middle - 8, 16, 16);
    if (const std::optional<TViewKind> view = FTree->Items().ViewOf(index))
        paintViewIcon(painter, iconRect, *view);
    else
        FTree->style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon).paint(painter, iconRect);
    // A synced account's folder whose last sync failed carries the failure lamp on its picture.
    if (static_cast<TChannelLamp>(index.data(TChannelItemModel::LampRole).toInt()) == TChannelLamp::Failed)
        painter->drawPixmap(iconRect.topLeft(), ChannelLamp(FTree->Icons(), TChannelLamp::Failed));

    painter->setFont(FTree->RowFont(true, false));
    const QString name = index.data(Qt::DisplayRole).toString();
    // This top centres the bold line vertically on the arrow and icon.
    const int top = middle - painter->fontMetrics().height() / 2;
    drawTextAt(painter, r.left() + 34, top, name);
    paintCount(painter, r.left() + 34, top, name, index.data(TChannelItemModel::CountRole).toInt());
    // The dotted focus frame shows only while the tree itself has focus. On a selected row it uses
    // the highlighted-text colour so that it stays visible.
    if ((option.state & QStyle::State_HasFocus) && FTree->hasFocus()) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight), 1, Qt::DotLine));
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TRssTreeDelegate::paintChannelRow(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const QRect r = option.rect;
    const QPalette& palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    // The face is inset by 2 px, leaving the outer pixels for the raised edge that qDrawWinButton
    // draws last over the full rect.
    const QColor face = selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Button);
    const QColor titleColor = selected ? palette.color(QPalette::HighlightedText)
                                       : palette.color(QPalette::WindowText);
    const QColor descriptionColor = selected ? palette.color(QPalette::HighlightedText)
                                             : QColor::fromRgb(DescriptionColor);

    painter->fillRect(r.adjusted(2, 2, -2, -2), face);

    const TRowMetrics metrics = FTree->Metrics();
    const QString title = index.data(Qt::DisplayRole).toString();
    painter->setFont(FTree->RowFont(true, false));
    painter->setPen(titleColor);
    // The texts start at left + 20 to clear the 16 px lamp drawn at left + 2. The second line
    // drops by SecondLineOffset, for example 15 px at FontSize 1.
    drawTextAt(painter, r.left() + 20, r.top() + 2, title);
    paintCount(painter, r.left() + 20, r.top() + 2, title, index.data(TChannelItemModel::CountRole).toInt());
    painter->setFont(FTree->RowFont(false, false));
    painter->setPen(descriptionColor);
    drawTextAt(painter, r.left() + 20, r.top() + metrics.SecondLineOffset,
               index.data(TChannelItemModel::SecondLineRole).toString());

    const auto lamp = static_cast<TChannelLamp>(index.data(TChannelItemModel::LampRole).toInt());
    painter->drawPixmap(r.left() + 2, r.top() + 2, ChannelLamp(FTree->Icons(), lamp));

    // The raised edge of a button: an outer and an inner one-pixel edge.
    qDrawWinButton(painter, r, palette, false, nullptr);
}

void TRssTreeDelegate::paintArticleRow(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const QRect r = option.rect;
    // A new article's title is bold, and the row under the pointer is underlined.
    painter->fillRect(r, option.palette.color(QPalette::Base));

    const bool hot = FTree->HotIndex() == index;
    const auto status = static_cast<TArticleStatus>(index.data(TChannelItemModel::StatusRole).toInt());
    // The date and the star at the right edge; the title takes what room is left.
    const int right = paintArticleDateAndStar(painter, option, index);
    painter->setFont(FTree->RowFont(status == asNew, hot));
    painter->setPen(option.palette.color(QPalette::Text));
    QString title = index.data(Qt::DisplayRole).toString();
    int titleEnd = right;
    // An article in a view names its channel before the date (at most a third of the row),
    // its title cut short before it where the row is narrow.
    if (const QString channel = index.data(TChannelItemModel::ChannelNameRole).toString(); !channel.isEmpty()) {
        painter->save();
        painter->setFont(FTree->RowFont(false, false));
        painter->setPen(option.palette.color(QPalette::PlaceholderText));
        const QFontMetrics small = painter->fontMetrics();
        // The channel name gets at most a third of the room between left + 20 and right − 4. For
        // example, with left 0 and right 300 the room is 276, so the name may use 92 px. An 80 px
        // name is drawn at 216, and titleEnd becomes 300 − 4 − 80 − 8 = 208.
        const int room = right - 4 - (r.left() + 20);
        const QString name = small.elidedText(channel, Qt::ElideRight, std::max(room / 3, 0));
        const int nameWidth = small.horizontalAdvance(name);
        drawTextAt(painter, right - 4 - nameWidth, r.top() + 1, name);
        painter->restore();
        titleEnd = right - 4 - nameWidth - 8;
    }
    // The title is elided to the space that is left. Clamping to 0 keeps a very narrow row from
    // passing a negative width.
    title = painter->fontMetrics().elidedText(title, Qt::ElideRight, std::max(titleEnd - (r.left() + 20), 0));
    drawTextAt(painter, r.left() + 20, r.top() + 1, title);

    // The row the keyboard is on shows a focus frame, so that N, P and the arrows can be followed.
    if ((option.state & QStyle::State_HasFocus) && FTree->hasFocus()) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1, Qt::DotLine));
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }

    const TTreeIcons& icons = FTree->Icons();
    // These marks are drawn last, over the text area at left + 4. Other statuses get no mark.
    if (status == asNew)
        painter->drawPixmap(r.left() + 4, r.top(), icons.NewMark);
    else if (status == asUnread)
        painter->drawPixmap(r.left() + 4, r.top(), icons.UnreadMark);
}

int TRssTreeDelegate::paintArticleDateAndStar(QPainter* painter, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    const QRect r = option.rect;
    // right moves leftwards from the edge, less one margin. The date and then the star are each
    // taken off by their width plus a margin m, so a 60 px date leaves right at r.right − 2m − 60.
    int right = r.right() - ArticleRowMargin;
    const QString date = index.data(TChannelItemModel::DateRole).toString();
    painter->setFont(FTree->RowFont(false, false));
    const QFontMetrics metrics = painter->fontMetrics();
    if (!date.isEmpty()) {
        right -= metrics.horizontalAdvance(date);
        painter->setPen(option.palette.color(QPalette::PlaceholderText));
        drawTextAt(painter, right, r.top() + 1, date);
        right -= ArticleRowMargin;
    }
    if (index.data(TChannelItemModel::StarredRole).toBool()) {
        // U+2605, the filled star character, drawn in StarColor.
        const QString star = QStringLiteral("\u2605");
        right -= metrics.horizontalAdvance(star);
        painter->setPen(QColor::fromRgb(StarColor));
        drawTextAt(painter, right, r.top() + 1, star);
        right -= ArticleRowMargin;
    }
    return right;
}

// The hint is a frameless tool-tip window that takes no focus. WA_ShowWithoutActivating keeps the
// main window active while the hint shows, and the single-shot timer hides it.
TTreeHint::TTreeHint(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      FHideTimer(new QTimer(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName("RssTreeHint");
    FHideTimer->setSingleShot(true);
    connect(FHideTimer, &QTimer::timeout, this, &QWidget::hide);
}

// The text wraps at WrapWidth inside a box 500 high. Both sides get 15 px added, for the 5 px
// inset and the frame. For example, wrapped bounds of 0..119 × 0..29 give 135 × 45.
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
    // FText is set before the empty check, so empty text also clears what a later paint would
    // show.
    FText = text;
    if (size.isEmpty()) {
        hide();
        return;
    }
    setFont(font);
    resize(size);
    // The hint sits 2 px right of and 18 px below the pointer. It is pulled left to stay on the
    // screen, and it flips above the pointer when it would pass the bottom. When no screen is
    // found at the point, it goes unadjusted.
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
    // Each ShowHint restarts the timer, so the hint hides displayMs after the latest call.
    FHideTimer->start(displayMs);
}

void TTreeHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette hintPalette = QToolTip::palette();
    painter.fillRect(rect(), hintPalette.color(QPalette::ToolTipBase));
    painter.setPen(hintPalette.color(QPalette::ToolTipText));
    // The text is inset 5 px from the left, top and right, matching the padding that MeasureHint
    // added.
    painter.drawRect(rect().adjusted(0, 0, -1, -1)); // the window's own frame
    painter.setFont(font());
    painter.drawText(rect().adjusted(5, 5, -5, 0), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, FText);
}
