#pragma once
// The channel tree of the main window: one raised row per channel with its lamp, title
// and description, and below it one row per shown article with its new/unread mark.
// The rows carry the records TRssChannel and TRssArticle; a channel row owns its channel.

#include "decode/uDownloadedFeed.h"
#include "store/tpChannel.h"
#include "ui/main/uRefreshReport.h"

#include <QPersistentModelIndex>
#include <QPixmap>
#include <QString>
#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <memory>

class TTreeHint;

// Record of a channel row.
struct TRssChannel {
    std::int32_t Id = 0;
    QString Title;
    QString Description;
    bool Pending = false;
    TRefreshError Error; // why the last refresh failed; shown while the row is not pending
    std::unique_ptr<TXMLChannel> Channel; // the stored channel, released with the row
    // The feed address a page announced and the channel took over; empty when its address
    // was given by the user. A page found there is not followed again.
    std::string AnnouncedRssLink;
};

// Record of an article row: the article it shows, whose texts it reads when asked (the
// channel row's channel owns the article and drops the rows before it drops articles),
// and the row's own Status, which changes together with the article's.
struct TRssArticle {
    const TXMLArticle* Article = nullptr;
    TArticleStatus Status = asNew;

    QString Title() const { return text(&TXMLArticle::Title); }
    QString Link() const { return text(&TXMLArticle::Link); }
    QString Description() const { return text(&TXMLArticle::Description); }

private:
    QString text(const std::string& (TXMLArticle::*field)() const) const
    {
        return Article ? QString::fromStdString((Article->*field)()) : QString();
    }
};

class TChannelRow : public QTreeWidgetItem {
public:
    static constexpr int RowType = QTreeWidgetItem::UserType + 1;
    TChannelRow() : QTreeWidgetItem(RowType) {}
    TRssChannel Record;
};

class TArticleRow : public QTreeWidgetItem {
public:
    static constexpr int RowType = QTreeWidgetItem::UserType + 2;
    TArticleRow() : QTreeWidgetItem(RowType) {}
    TRssArticle Record;

    // The row's height comes from its tree's FontSize, so that no row stores one.
    QVariant data(int column, int role) const override;
};

enum class TNodeKind { None, Channel, Article };

// What a row is, with the records that belong to it (ClassifyNode).
struct TNodeClass {
    TNodeKind Kind = TNodeKind::None;
    TChannelRow* ChannelRow = nullptr;
    TRssChannel* Channel = nullptr;
    TRssArticle* Article = nullptr;
};

// A channel shows at most this many article rows.
inline constexpr int MaxArticleRows = 50;

// Row heights and text metrics for one FontSize (0 small, 1 normal, 2 large).
struct TRowMetrics {
    int ChannelRowHeight;
    int ArticleRowHeight;
    int FontPointSize;
    int SecondLineOffset;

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

// The lamp of a channel row: pending while it waits for its download, else failed when
// its last refresh failed, else fresh.
const QPixmap& ChannelLamp(const TTreeIcons& icons, const TRssChannel& channel);

// The second line of a channel row: its description, or the host of its site (else of
// its feed) for a channel that describes itself with nothing.
QString ChannelSecondLine(const TRssChannel& channel);

// Called for each row by IterateNodes; returns true to go on.
using TNodeCallback = std::function<bool(QTreeWidgetItem* row)>;

// The filter bar's entries (CbxView).
enum class TViewFilter { All = 0, NewOnly = 1, NewAndUnread = 2 };

class TRssTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TRssTree(QWidget* parent = nullptr);
    ~TRssTree() override;

    // The text size of the rows; SetFontSize also makes it the default row height and
    // gives every existing row its new height.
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

    int ChannelRowCount() const { return topLevelItemCount(); }
    TChannelRow* ChannelRowAt(int index) const;
    TChannelRow* AppendChannelRow();
    void DeleteChannelRow(TChannelRow* row);
    // Deletes every row; the channels are released with their rows.
    void DeleteAllRows();

    // The first channel row from the top with this identifier; none for -1.
    TChannelRow* FindChannelNode(std::int32_t id) const;
    static TNodeClass ClassifyNode(QTreeWidgetItem* row);
    QTreeWidgetItem* RowFromIndex(const QModelIndex& index) const { return itemFromIndex(index); }
    // The first selected row, or none.
    QTreeWidgetItem* FirstSelectedRow() const;

    // Deletes the channel row's article rows; the articles they showed lose their rows.
    void DeleteArticleRows(TChannelRow* row);
    // Appends rows for the first count articles of the row's channel (fewer when it has
    // fewer) and points each article at its row; true when any of them is new.
    bool AppendArticleRows(TChannelRow* row, int count);

    // Marks the first article (from the top channel) with exactly this link read; true
    // when it was not read before.
    bool MarkReadByUrl(const QString& url);
    // Walks the rows from the top: with deep every row in display order, otherwise the
    // channel rows only; stops when the callback returns false.
    void IterateNodes(bool deep, const TNodeCallback& callback) const;
    // Gives the row its height for the current FontSize; always true.
    bool SetRowHeight(QTreeWidgetItem* row);

    // Makes row the current row (none: no current row), selected or not, without the
    // selection's notification and without opening it.
    void SetCurrentRowQuietly(QTreeWidgetItem* row, bool select);
    // True while a key press moves the current row or opens a row: what that opens keeps
    // the keyboard focus in the tree.
    bool KeyboardActing() const { return FKeyboardActing; }

    // Whether an expansion or collapse is being animated (clicks wait for its end).
    bool IsAnimating() const { return state() == QAbstractItemView::AnimatingState; }

    // The row under the mouse pointer, or none.
    QTreeWidgetItem* HotRow() const;
    // The text of the hint window for a row; empty gives no hint.
    static QString HintText(QTreeWidgetItem* row);
    TTreeHint* HintWindow() const { return FHint; }

    // Texts shown while the tree has no channel row.
    static const QString EmptyTreeLine1;
    static const QString EmptyTreeLine2;

signals:
    // Space or Enter on an article row: open it (again).
    void RowOpenRequested(QTreeWidgetItem* row);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void setHotRow(const QModelIndex& index);
    // A row that received the focus opens; a channel row that had it closes first.
    void expandFocusedRow(QTreeWidgetItem* now, QTreeWidgetItem* before);
    void showHint(const QPoint& viewportPos);
    void paintEmptyTreeText();
    // The icons drawn again when the tree's scale is not the one they were drawn for.
    void FitIconsToScale();

    int FFontSize = 1;
    TTreeIcons FIcons;
    TIconSource FIconSource;
    qreal FIconScale = 0; // the scale FIcons were drawn for
    bool FRemovingRows = false;
    bool FKeyboardActing = false;
    QPersistentModelIndex FHotIndex;
    TTreeHint* FHint = nullptr;
};
