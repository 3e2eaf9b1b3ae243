#include "ui/main/ChannelTree.h"

#include "ui/main/ChannelTreePaint.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <algorithm>

const QString TRssTree::EmptyTreeLine1 = QStringLiteral("Sem přetahujte z WWW prohlížeče");
const QString TRssTree::EmptyTreeLine2 = QStringLiteral("odkazy na RSS kanály.");

TRowMetrics TRowMetrics::ForFontSize(int fontSize)
{
    switch (fontSize) {
    case 0: return {31, 12, 7, 14};
    case 1: return {35, 14, 8, 15};
    default: return {37, 16, 9, 16};
    }
}

namespace {

// Sets a flag for its own lifetime: rows about to disappear are no change of focus
// (FRemovingRows), a key press is acting (FKeyboardActing).
class TFlagGuard {
public:
    explicit TFlagGuard(bool& flag) : FFlag(flag), FWas(flag) { FFlag = true; }
    ~TFlagGuard() { FFlag = FWas; }

private:
    bool& FFlag;
    bool FWas;
};

bool isChannelRow(const QTreeWidgetItem* row) { return row && row->type() == TChannelRow::RowType; }
bool isArticleRow(const QTreeWidgetItem* row) { return row && row->type() == TArticleRow::RowType; }

} // namespace

QVariant TArticleRow::data(int column, int role) const
{
    if (role == Qt::SizeHintRole)
        if (const auto* tree = qobject_cast<const TRssTree*>(treeWidget()))
            return QSize(0, tree->Metrics().ArticleRowHeight);
    return QTreeWidgetItem::data(column, role);
}

TRssTree::TRssTree(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("RssTree");
    setColumnCount(1);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(false);
    setAnimated(true);
    setExpandsOnDoubleClick(true);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setItemDelegate(new TRssTreeDelegate(this));
    FHint = new TTreeHint(this);
}

TRssTree::~TRssTree() = default;

void TRssTree::SetIconSource(TIconSource source)
{
    FIconSource = std::move(source);
    FIconScale = 0;
    FitIconsToScale();
}

void TRssTree::FitIconsToScale()
{
    const qreal scale = devicePixelRatioF();
    if (!FIconSource || qFuzzyCompare(scale, FIconScale))
        return;
    FIcons = FIconSource(scale);
    FIconScale = scale;
    viewport()->update();
}

bool TRssTree::event(QEvent* event)
{
    // Sent to every widget of a window that has moved to another screen.
    if (event->type() == QEvent::ScreenChangeInternal)
        FitIconsToScale();
    return QTreeWidget::event(event);
}

QFont TRssTree::RowFont(bool bold, bool underline) const
{
    QFont rowFont(QStringLiteral("Arial"));
    rowFont.setPointSize(Metrics().FontPointSize);
    rowFont.setBold(bold);
    rowFont.setUnderline(underline);
    return rowFont;
}

void TRssTree::SetFontSize(int fontSize)
{
    FFontSize = fontSize;
    IterateNodes(true, [this](QTreeWidgetItem* row) { return SetRowHeight(row); });
    scheduleDelayedItemsLayout();
    viewport()->update();
}

bool TRssTree::SetRowHeight(QTreeWidgetItem* row)
{
    const TRowMetrics metrics = Metrics();
    const int height = isChannelRow(row) ? metrics.ChannelRowHeight : metrics.ArticleRowHeight;
    if (row->sizeHint(0).height() != height)
        row->setSizeHint(0, QSize(0, height));
    return true;
}

TChannelRow* TRssTree::ChannelRowAt(int index) const
{
    return static_cast<TChannelRow*>(topLevelItem(index));
}

TChannelRow* TRssTree::AppendChannelRow()
{
    auto* row = new TChannelRow;
    SetRowHeight(row);
    addTopLevelItem(row);
    viewport()->update(); // the empty-tree text goes away
    return row;
}

void TRssTree::DeleteChannelRow(TChannelRow* row)
{
    TFlagGuard guard(FRemovingRows);
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        QTreeWidgetItem* currentRow = itemFromIndex(current);
        if (currentRow == row || currentRow->parent() == row)
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    delete row;
    viewport()->update();
}

void TRssTree::DeleteAllRows()
{
    TFlagGuard guard(FRemovingRows);
    clear();
}

TChannelRow* TRssTree::FindChannelNode(std::int32_t id) const
{
    if (id == -1)
        return nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        TChannelRow* row = ChannelRowAt(i);
        if (row->Record.Id == id)
            return row;
    }
    return nullptr;
}

TNodeClass TRssTree::ClassifyNode(QTreeWidgetItem* row)
{
    TNodeClass result;
    if (isChannelRow(row)) {
        result.Kind = TNodeKind::Channel;
        result.ChannelRow = static_cast<TChannelRow*>(row);
        result.Channel = &result.ChannelRow->Record;
    } else if (isArticleRow(row) && isChannelRow(row->parent())) {
        result.Kind = TNodeKind::Article;
        result.ChannelRow = static_cast<TChannelRow*>(row->parent());
        result.Channel = &result.ChannelRow->Record;
        result.Article = &static_cast<TArticleRow*>(row)->Record;
    }
    return result;
}

QTreeWidgetItem* TRssTree::FirstSelectedRow() const
{
    const QList<QTreeWidgetItem*> rows = selectedItems();
    return rows.isEmpty() ? nullptr : rows.constFirst();
}

void TRssTree::DeleteArticleRows(TChannelRow* row)
{
    if (row->Record.Channel) {
        TXMLChannel& channel = *row->Record.Channel;
        for (int i = 0; i < channel.ArticleCount(); ++i)
            channel.Article(i)->SetNode(nullptr);
    }
    if (row->childCount() == 0)
        return;
    TFlagGuard guard(FRemovingRows);
    const QModelIndex current = currentIndex();
    if (current.isValid() && itemFromIndex(current)->parent() == row)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    const QList<QTreeWidgetItem*> children = row->takeChildren();
    qDeleteAll(children);
}

bool TRssTree::AppendArticleRows(TChannelRow* row, int count)
{
    if (!row->Record.Channel)
        return false;
    TXMLChannel& channel = *row->Record.Channel;
    const int shown = std::min(count, channel.ArticleCount());
    QList<QTreeWidgetItem*> rows;
    rows.reserve(shown);
    bool anyNew = false;
    for (int i = 0; i < shown; ++i) {
        TXMLArticle& article = *channel.Article(i);
        auto* articleRow = new TArticleRow;
        articleRow->Record.Article = &article;
        articleRow->Record.Status = article.Status();
        article.SetNode(articleRow);
        anyNew = anyNew || article.Status() == asNew;
        rows.append(articleRow);
    }
    row->addChildren(rows);
    return anyNew;
}

bool TRssTree::MarkReadByUrl(const QString& url)
{
    const std::string link = url.toStdString();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        TRssChannel& record = ChannelRowAt(i)->Record;
        if (!record.Channel)
            continue;
        TXMLArticle* article = record.Channel->FindArticleByLink(link);
        if (!article)
            continue;
        const bool changed = article->Status() != asRead;
        article->SetStatus(asRead);
        if (auto* articleRow = static_cast<TArticleRow*>(article->Node()))
            articleRow->Record.Status = asRead;
        viewport()->update();
        return changed;
    }
    return false;
}

void TRssTree::IterateNodes(bool deep, const TNodeCallback& callback) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* channelRow = topLevelItem(i);
        if (!callback(channelRow))
            return;
        if (!deep)
            continue;
        for (int j = 0; j < channelRow->childCount(); ++j)
            if (!callback(channelRow->child(j)))
                return;
    }
}

QTreeWidgetItem* TRssTree::HotRow() const
{
    return FHotIndex.isValid() ? itemFromIndex(FHotIndex) : nullptr;
}

const QPixmap& ChannelLamp(const TTreeIcons& icons, const TRssChannel& channel)
{
    if (channel.Pending)
        return icons.Pending;
    return channel.Error.Failed() ? icons.Failed : icons.Fresh;
}

QString ChannelSecondLine(const TRssChannel& channel)
{
    if (!channel.Description.trimmed().isEmpty() || !channel.Channel)
        return channel.Description;
    for (const std::string& address : {channel.Channel->Link(), channel.Channel->RssLink()}) {
        const QString host = QUrl(QString::fromStdString(address)).host();
        if (!host.isEmpty())
            return host;
    }
    return channel.Description;
}

QString TRssTree::HintText(QTreeWidgetItem* row)
{
    const TNodeClass node = ClassifyNode(row);
    switch (node.Kind) {
    case TNodeKind::Article: return node.Article->Description();
    case TNodeKind::Channel:
        if (!node.Channel->Pending && node.Channel->Error.Failed())
            return RefreshErrorText(node.Channel->Error) + '\n' + node.Channel->Description;
        return node.Channel->Description;
    default: return {};
    }
}

void TRssTree::setHotRow(const QModelIndex& index)
{
    if (index == FHotIndex)
        return;
    const QPersistentModelIndex previous = FHotIndex;
    FHotIndex = index;
    FHint->hide();
    if (previous.isValid())
        viewport()->update(visualRect(previous));
    if (index.isValid())
        viewport()->update(visualRect(index));
    viewport()->setCursor(index.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TRssTree::showHint(const QPoint& viewportPos)
{
    QTreeWidgetItem* row = itemAt(viewportPos);
    if (!row)
        return; // without a row the hint stays as it is
    FHint->ShowHint(HintText(row), font(), viewport()->mapToGlobal(viewportPos), TTreeHint::DisplayMs);
}

bool TRssTree::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        showHint(static_cast<QHelpEvent*>(event)->pos());
        return true;
    case QEvent::Leave:
        setHotRow(QModelIndex());
        break;
    default:
        break;
    }
    return QTreeWidget::viewportEvent(event);
}

void TRssTree::mouseMoveEvent(QMouseEvent* event)
{
    QTreeWidget::mouseMoveEvent(event);
    setHotRow(indexAt(event->position().toPoint()));
}

void TRssTree::mousePressEvent(QMouseEvent* event)
{
    FHint->hide();
    // A right click makes the row under the pointer the target of the menu: it becomes
    // the selected row without being opened.
    if (event->button() == Qt::RightButton) {
        event->accept();
        if (QTreeWidgetItem* row = itemAt(event->position().toPoint()))
            SetCurrentRowQuietly(row, true);
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TRssTree::SetCurrentRowQuietly(QTreeWidgetItem* row, bool select)
{
    TFlagGuard guard(FRemovingRows);
    const QSignalBlocker quiet(this);
    const QModelIndex index = row ? indexFromItem(row) : QModelIndex();
    selectionModel()->setCurrentIndex(index, select ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                    : QItemSelectionModel::Clear);
    viewport()->update();
}

void TRssTree::keyPressEvent(QKeyEvent* event)
{
    TFlagGuard keyboard(FKeyboardActing);
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            if (QTreeWidgetItem* row = currentItem()) {
                // A channel row opens or closes; an article row opens its article.
                if (isChannelRow(row))
                    row->setExpanded(!row->isExpanded());
                else
                    emit RowOpenRequested(row);
                event->accept();
                return;
            }
        }
        break;
    default:
        break;
    }
    QTreeWidget::keyPressEvent(event);
}

void TRssTree::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeWidget::currentChanged(current, previous);
    if (FRemovingRows)
        return;
    // After the event that moved the focus: a mouse press still selects the row under the
    // pointer, which must not have moved by then.
    QMetaObject::invokeMethod(
        this, [this, now = QPersistentModelIndex(current), before = QPersistentModelIndex(previous)] {
            expandFocusedRow(itemFromIndex(now), itemFromIndex(before));
        },
        Qt::QueuedConnection);
}

void TRssTree::expandFocusedRow(QTreeWidgetItem* now, QTreeWidgetItem* before)
{
    if (isChannelRow(before) && isChannelRow(now) && before != now && before->isExpanded())
        before->setExpanded(false);
    if (now)
        now->setExpanded(true);
}

void TRssTree::paintEvent(QPaintEvent* event)
{
    // A scale that changed without a change of screen shows here first.
    FitIconsToScale();
    QTreeWidget::paintEvent(event);
    if (topLevelItemCount() == 0)
        paintEmptyTreeText();
}

void TRssTree::paintEmptyTreeText()
{
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    const QFontMetrics metrics = painter.fontMetrics();
    const int width = viewport()->width() - 20;
    if (metrics.horizontalAdvance(EmptyTreeLine1) <= width &&
        metrics.horizontalAdvance(EmptyTreeLine2) <= width) {
        painter.drawText(QPoint(10, 10 + metrics.ascent()), EmptyTreeLine1);
        painter.drawText(QPoint(10, 26 + metrics.ascent()), EmptyTreeLine2);
        return;
    }
    // A narrow panel: wrap the invitation rather than cut it off.
    painter.drawText(QRect(10, 10, std::max(width, 1), viewport()->height() - 10),
                     Qt::TextWordWrap, EmptyTreeLine1 + u' ' + EmptyTreeLine2);
}
