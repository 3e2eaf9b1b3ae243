#pragma once
// The channel tree of the main window: a view of the reading model through its item model.
// A folder row shows its name and the sum of its channels' new and unread articles; a
// channel row is raised, with its lamp, title and description; below it one row per shown
// article with its new/unread mark. The rows hold nothing of their own: everything drawn
// is read from the model when painted.

#include "ui/main/uChannelItemModel.h"
#include "ui/main/uPaintedRows.h"

#include <QPersistentModelIndex>
#include <QPixmap>
#include <QString>
#include <QTreeView>

#include <functional>

class TTreeHint;

// Row heights and text metrics for one FontSize (0 small, 1 normal, 2 large).
struct TRowMetrics {
    int ChannelRowHeight;
    int ArticleRowHeight;
    int FontPointSize;
    int SecondLineOffset;

    // A folder row is one line of bold text.
    int FolderRowHeight() const { return ArticleRowHeight + 8; }
    // Every value other than 0 and 1 counts as 2.
    static TRowMetrics ForFontSize(int fontSize);
};

// The 16 x 16 pictures the rows are drawn with.
struct TTreeIcons {
    QPixmap Pending; // a dark lamp: the channel waits for its download
    QPixmap Fresh;   // a green lamp
    QPixmap NewMark; // a red arrow
    QPixmap UnreadMark; // a hollow arrow
    QPixmap Failed;  // a red lamp: the channel's last refresh failed
};

// The lamp of a channel: pending while it waits for its download, else failed when its
// last refresh failed, else fresh.
const QPixmap& ChannelLamp(const TTreeIcons& icons, TChannelLamp lamp);

class TRssTree : public QTreeView {
    Q_OBJECT
public:
    using TRowKind = TChannelItemModel::TRowKind;

    TRssTree(TChannelItemModel& items, QWidget* parent = nullptr);
    ~TRssTree() override;

    TChannelItemModel& Items() const { return FItems; }
    TReadingModel& Reading() const { return FItems.Model(); }

    // The text size of the rows; SetFontSize also gives every row its new height.
    int FontSize() const { return FFontSize; }
    void SetFontSize(int fontSize);
    TRowMetrics Metrics() const { return TRowMetrics::ForFontSize(FFontSize); }
    QFont RowFont(bool bold, bool underline) const;

    const TTreeIcons& Icons() const { return FIcons; }
    // Draws the icons for a screen scale (device pixel ratio). The tree draws them for its
    // screen's scale now and again whenever it is shown at another one (the window moved to
    // another screen, the screen's scale changed).
    using TIconSource = std::function<TTreeIcons(qreal scale)>;
    void SetIconSource(TIconSource source);
    qreal IconScale() const { return FIconScale; }

    // Rows of nodes and articles, and the nodes of rows.
    QModelIndex IndexOf(const TReadingNode& node) const { return FItems.IndexOf(node); }
    QModelIndex IndexOfArticle(const TReadingChannel& channel, int article) const
    {
        return FItems.IndexOfArticle(channel, article);
    }
    // The channel of a channel row or of an article row; none otherwise.
    TReadingChannel* ChannelOf(const QModelIndex& index) const;
    // The folder of a folder row; none otherwise (also for the invalid index).
    TReadingFolder* FolderOf(const QModelIndex& index) const;
    // The first selected row, or the invalid index.
    QModelIndex FirstSelectedIndex() const;
    // The folder a new channel goes into: the selected folder row's, else the folder of the
    // selected channel or article; the top when nothing is selected.
    TReadingFolder& SelectedFolder() const;

    // Makes index the current row (invalid: no current row), selected or not, without the
    // selection's notification and without opening it.
    void SetCurrentQuietly(const QModelIndex& index, bool select);
    // Opens every folder above the node, so that its row can be seen.
    void RevealNode(const TReadingNode& node);
    // Every folder row open or closed as its folder is in the model.
    void ShowFolderExpansion() { followFolderExpansion(nullptr); }
    // True while a key press moves the current row or opens a row: what that opens keeps
    // the keyboard focus in the tree.
    bool KeyboardActing() const { return FKeyboardActing; }

    // Whether an expansion or collapse is being animated (clicks wait for its end).
    bool IsAnimating() const { return state() == QAbstractItemView::AnimatingState; }

    // The row under the mouse pointer, or the invalid index.
    QModelIndex HotIndex() const { return FHotIndex; }
    // The text of the hint window for a row; empty gives no hint.
    static QString HintText(const QModelIndex& index);
    TTreeHint* HintWindow() const { return FHint; }

    // Texts shown while the tree has no row.
    static const char* const EmptyTreeLine1;
    static const char* const EmptyTreeLine2;

signals:
    // Space or Enter on an article row: open it (again).
    void RowOpenRequested(const QModelIndex& index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Folder rows draw their own arrow; the indentation stays empty.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void setHotRow(const QModelIndex& index);
    // A channel row that received the focus opens; a channel row that had it closes first.
    void expandFocusedRow(const QModelIndex& now, const QModelIndex& before);
    void showHint(const QPoint& viewportPos);
    void paintEmptyTreeText();
    // The icons drawn again when the tree's scale is not the one they were drawn for.
    void FitIconsToScale();
    // Folder rows open as their folders are, and a folder opened or closed here is so in
    // the model (unless the filter opened it).
    void followFolderExpansion(const TReadingFolder* folder);
    void keepFolderExpansion(const QModelIndex& index, bool expanded);
    void toggleFolder(const QModelIndex& index);
    // The filter: rows it refuses are hidden.
    void applyFilter();
    void applyFilterTo(const TReadingChannel& channel);
    void applyFilterToFolder(const TReadingFolder& folder);

    TChannelItemModel& FItems;
    int FFontSize = 1;
    TTreeIcons FIcons;
    TIconSource FIconSource;
    qreal FIconScale = 0; // the scale FIcons were drawn for
    bool FQuietCurrent = false;
    bool FKeyboardActing = false;
    bool FFollowingModel = false;
    mutable TPaintedRows FPaintedRows;
    QPersistentModelIndex FHotIndex;
    QPersistentModelIndex FPressedFolder;
    TTreeHint* FHint = nullptr;
};

// While one lives, the tree's rows open and close at once, without an animation: for
// opening or closing many folders together. Each animated folder would first draw every row
// it moves into a picture, which takes seconds for a folder far above the rows on screen
// with thousands of rows below it.
class TUnanimatedTree {
public:
    explicit TUnanimatedTree(QTreeView& tree) : FTree(tree), FWasAnimated(tree.isAnimated()) { tree.setAnimated(false); }
    ~TUnanimatedTree() { FTree.setAnimated(FWasAnimated); }
    TUnanimatedTree(const TUnanimatedTree&) = delete;
    TUnanimatedTree& operator=(const TUnanimatedTree&) = delete;

private:
    QTreeView& FTree;
    bool FWasAnimated;
};
