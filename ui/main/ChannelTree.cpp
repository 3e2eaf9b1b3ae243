#include "ui/main/ChannelTree.h"

#include "ui/main/ChannelTreePaint.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

const char* const TRssTree::EmptyTreeLine1 = QT_TR_NOOP("Drag links to RSS channels");
const char* const TRssTree::EmptyTreeLine2 = QT_TR_NOOP("here from a web browser.");

TRowMetrics TRowMetrics::ForFontSize(int fontSize)
{
    switch (fontSize) {
    case 0: return {31, 12, 7, 14};
    case 1: return {35, 14, 8, 15};
    default: return {37, 16, 9, 16};
    }
}

namespace {

// Sets a flag for its own lifetime.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& flag) : FFlag(flag), FWas(flag) { FFlag = true; }
    ~TFlagGuard() { FFlag = FWas; }

private:
    bool& FFlag;
    bool FWas;
};

using TRowKind = TChannelItemModel::TRowKind;

bool isKind(const QModelIndex& index, TRowKind kind)
{
    return index.isValid() && TChannelItemModel::KindOf(index) == kind;
}

} // namespace

const QPixmap& ChannelLamp(const TTreeIcons& icons, TChannelLamp lamp)
{
    switch (lamp) {
    case TChannelLamp::Pending: return icons.Pending;
    case TChannelLamp::Failed: return icons.Failed;
    default: return icons.Fresh;
    }
}

TRssTree::TRssTree(TChannelItemModel& items, QWidget* parent) : QTreeView(parent), FItems(items)
{
    setObjectName("RssTree");
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(12);
    setUniformRowHeights(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(false);
    setAnimated(true);
    setExpandsOnDoubleClick(true);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Folders and channels move by dragging them inside the tree.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setItemDelegate(new TRssTreeDelegate(this));
    setModel(&FItems);
    header()->setStretchLastSection(true);
    FHint = new TTreeHint(this);

    TReadingModel& reading = FItems.Model();
    connect(&reading, &TReadingModel::FolderExpansionChanged, this, &TRssTree::followFolderExpansion);
    connect(&reading, &TReadingModel::FilterChanged, this, &TRssTree::applyFilter);
    connect(&reading, &TReadingModel::ChannelChanged, this, [this](const TReadingChannel* channel) {
        if (Reading().Filter().IsActive())
            applyFilterTo(*channel);
    });
    connect(&reading, &TReadingModel::FolderChanged, this, [this](const TReadingFolder* folder) {
        if (Reading().Filter().IsActive())
            applyFilterToFolder(*folder);
    });
    connect(&reading, &TReadingModel::TreeRearranged, this, [this] {
        if (Reading().Filter().IsActive())
            applyFilter();
    });
    connect(&reading, &TReadingModel::Reset, this, [this] { followFolderExpansion(nullptr); });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { keepFolderExpansion(index, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { keepFolderExpansion(index, false); });
}

TRssTree::~TRssTree() = default;

// ---------------------------------------------------------------------------------------
// Rows and nodes

TReadingChannel* TRssTree::ChannelOf(const QModelIndex& index) const
{
    return const_cast<TReadingChannel*>(FItems.ChannelOf(index));
}

TReadingFolder* TRssTree::FolderOf(const QModelIndex& index) const
{
    if (!isKind(index, TRowKind::Folder))
        return nullptr;
    return const_cast<TReadingFolder*>(FItems.FolderOf(index));
}

QModelIndex TRssTree::FirstSelectedIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? QModelIndex() : rows.constFirst();
}

TReadingFolder& TRssTree::SelectedFolder() const
{
    const QModelIndex selected = FirstSelectedIndex();
    if (TReadingFolder* folder = FolderOf(selected))
        return *folder;
    if (const TReadingChannel* channel = ChannelOf(selected))
        return *channel->Folder();
    return Reading().Top();
}

void TRssTree::SetCurrentQuietly(const QModelIndex& index, bool select)
{
    TFlagGuard guard(FQuietCurrent);
    const QSignalBlocker quiet(this);
    // The window listens to the selection model: it must not hear this change either.
    const QSignalBlocker quietSelection(selectionModel());
    selectionModel()->setCurrentIndex(index, select ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                    : QItemSelectionModel::Clear);
    viewport()->update();
}

void TRssTree::RevealNode(const TReadingNode& node)
{
    for (const TReadingFolder* folder = node.Parent(); folder && !folder->IsTop(); folder = folder->Parent())
        expand(IndexOf(*folder));
}

// ---------------------------------------------------------------------------------------
// Looks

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
    return QTreeView::event(event);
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
    // Row heights come from the delegate, which asks the metrics.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

QString TRssTree::HintText(const QModelIndex& index)
{
    if (!index.isValid())
        return {};
    // A folder has a hint only while its account's sync fails: the reason.
    return index.data(Qt::ToolTipRole).toString();
}

// ---------------------------------------------------------------------------------------
// Folders open and close

void TRssTree::followFolderExpansion(const TReadingFolder* folder)
{
    TFlagGuard following(FFollowingModel);
    if (folder) {
        setExpanded(IndexOf(*folder), folder->Expanded());
        return;
    }
    // After a reset: every folder as the model has it.
    const std::function<void(const TReadingFolder&)> follow = [&](const TReadingFolder& at) {
        for (int i = 0; i < at.FolderCount(); ++i) {
            const TReadingFolder& sub = *at.FolderAt(i);
            setExpanded(IndexOf(sub), sub.Expanded());
            follow(sub);
        }
    };
    follow(Reading().Top());
}

void TRssTree::keepFolderExpansion(const QModelIndex& index, bool expanded)
{
    // What the filter opens is the filter's; the folders keep what the user chose.
    if (FFollowingModel || Reading().Filter().IsActive())
        return;
    if (TReadingFolder* folder = FolderOf(index)) {
        TFlagGuard following(FFollowingModel);
        Reading().SetExpanded(*folder, expanded);
    }
}

void TRssTree::toggleFolder(const QModelIndex& index)
{
    setExpanded(index, !isExpanded(index));
}

void TRssTree::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTreeView::rowsInserted(parent, start, end);
    const bool filtering = Reading().Filter().IsActive();
    for (int row = start; row <= end; ++row) {
        const QModelIndex index = FItems.index(row, 0, parent);
        if (const TReadingFolder* folder = FolderOf(index)) {
            TFlagGuard following(FFollowingModel);
            setExpanded(index, folder->Expanded());
        }
        if (filtering)
            setRowHidden(row, parent, !index.data(TChannelItemModel::ShownRole).toBool());
    }
}

void TRssTree::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // Rows about to disappear are no change of focus: the current row goes quietly.
    for (QModelIndex at = currentIndex(); at.isValid(); at = at.parent())
        if (at.parent() == parent && at.row() >= start && at.row() <= end) {
            SetCurrentQuietly(QModelIndex(), false);
            break;
        }
    if (FHotIndex.isValid())
        setHotRow(QModelIndex());
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

// ---------------------------------------------------------------------------------------
// The filter

void TRssTree::applyFilter()
{
    const std::function<void(const TReadingFolder&)> apply = [&](const TReadingFolder& folder) {
        for (int i = 0; i < folder.FolderCount(); ++i)
            applyFilterToFolder(*folder.FolderAt(i));
        for (int i = 0; i < folder.ChannelCount(); ++i)
            applyFilterTo(*folder.ChannelAt(i));
        for (int i = 0; i < folder.FolderCount(); ++i)
            apply(*folder.FolderAt(i));
    };
    apply(Reading().Top());
    viewport()->update();
}

void TRssTree::applyFilterToFolder(const TReadingFolder& folder)
{
    if (folder.IsTop())
        return;
    const QModelIndex index = IndexOf(folder);
    setRowHidden(index.row(), index.parent(), !Reading().Shows(folder));
}

void TRssTree::applyFilterTo(const TReadingChannel& channel)
{
    const QModelIndex index = IndexOf(channel);
    setRowHidden(index.row(), index.parent(), !Reading().Shows(channel));
    for (int i = 0; i < channel.ShownArticles(); ++i)
        setRowHidden(i, index, !channel.ArticleMatches(i));
}

// ---------------------------------------------------------------------------------------
// The mouse and the keyboard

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
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return; // without a row the hint stays as it is
    FHint->ShowHint(HintText(index), font(), viewport()->mapToGlobal(viewportPos), TTreeHint::DisplayMs);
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
    return QTreeView::viewportEvent(event);
}

void TRssTree::mouseMoveEvent(QMouseEvent* event)
{
    QTreeView::mouseMoveEvent(event);
    setHotRow(indexAt(event->position().toPoint()));
}

void TRssTree::mousePressEvent(QMouseEvent* event)
{
    FHint->hide();
    const QModelIndex pressed = indexAt(event->position().toPoint());
    // A right click makes the row under the pointer the target of the menu: it becomes
    // the selected row without being opened.
    if (event->button() == Qt::RightButton) {
        event->accept();
        if (pressed.isValid())
            SetCurrentQuietly(pressed, true);
        return;
    }
    FPressedFolder = event->button() == Qt::LeftButton && isKind(pressed, TRowKind::Folder) ? pressed : QModelIndex();
    // Qt drops a press while an opening or closing row still slides: a click that comes
    // so soon after the keyboard or another click opened a row is taken all the same.
    if (state() == AnimatingState)
        setState(NoState);
    QTreeView::mousePressEvent(event);
}

void TRssTree::mouseReleaseEvent(QMouseEvent* event)
{
    // A click on a folder row opens or closes it (a drag started from it never gets here).
    const QModelIndex released = indexAt(event->position().toPoint());
    const bool folderClicked = FPressedFolder.isValid() && released == FPressedFolder;
    FPressedFolder = QModelIndex();
    QTreeView::mouseReleaseEvent(event);
    if (folderClicked)
        toggleFolder(released);
}

void TRssTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click on a folder row toggles it once more, as a click.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && isKind(index, TRowKind::Folder)) {
        FPressedFolder = index;
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void TRssTree::keyPressEvent(QKeyEvent* event)
{
    TFlagGuard keyboard(FKeyboardActing);
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            if (const QModelIndex current = currentIndex(); current.isValid()) {
                // A folder or channel row opens or closes; an article row opens its article.
                if (isKind(current, TRowKind::Article) || isKind(current, TRowKind::ViewArticle))
                    emit RowOpenRequested(current);
                else
                    setExpanded(current, !isExpanded(current));
                event->accept();
                return;
            }
        }
        break;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}

void TRssTree::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    if (FQuietCurrent || !current.isValid())
        return;
    // After the event that moved the focus: a mouse press still selects the row under the
    // pointer, which must not have moved by then.
    QMetaObject::invokeMethod(
        this, [this, now = QPersistentModelIndex(current), before = QPersistentModelIndex(previous)] {
            expandFocusedRow(now, before);
        },
        Qt::QueuedConnection);
}

void TRssTree::expandFocusedRow(const QModelIndex& now, const QModelIndex& before)
{
    // A view's row opens as a channel's does.
    const auto listsArticles = [](const QModelIndex& index) {
        return isKind(index, TRowKind::Channel) || isKind(index, TRowKind::View);
    };
    if (!listsArticles(now))
        return;
    if (listsArticles(before) && before != now && isExpanded(before))
        collapse(before);
    expand(now);
}

void TRssTree::paintEvent(QPaintEvent* event)
{
    // A scale that changed without a change of screen shows here first.
    FitIconsToScale();
    FPaintedRows.PaintStarts(event->rect(), viewport()->rect());
    QTreeView::paintEvent(event);
    if (FItems.rowCount() == 0)
        paintEmptyTreeText();
}

void TRssTree::paintEmptyTreeText()
{
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    const QFontMetrics metrics = painter.fontMetrics();
    const int width = viewport()->width() - 20;
    const QString line1 = tr(EmptyTreeLine1);
    const QString line2 = tr(EmptyTreeLine2);
    if (metrics.horizontalAdvance(line1) <= width &&
        metrics.horizontalAdvance(line2) <= width) {
        painter.drawText(QPoint(10, 10 + metrics.ascent()), line1);
        painter.drawText(QPoint(10, 26 + metrics.ascent()), line2);
        return;
    }
    // A narrow panel: wrap the invitation rather than cut it off.
    painter.drawText(QRect(10, 10, std::max(width, 1), viewport()->height() - 10),
                     Qt::TextWordWrap, line1 + u' ' + line2);
}

// Row heights follow only the kind of a row, so a change of a row's data never moves rows.
// The tree view's own handling measures where every changed row is, walking the rows above
// it; while thousands of channels change in a refresh that walk took most of the time. A
// change of a row on screen repaints the viewport once (the repaints of one pass of the
// event loop are one); a change off screen repaints nothing.
void TRssTree::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.parent() != bottomRight.parent()) {
        QTreeView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    if (FPaintedRows.Full() || FPaintedRows.Shows(topLeft, bottomRight))
        viewport()->update();
}

void TRssTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    FPaintedRows.Painted(index);
    QTreeView::drawRow(painter, option, index);
}
