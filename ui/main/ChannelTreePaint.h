#pragma once
// Drawing of the channel tree: every row is painted completely by TRssTreeDelegate, and
// the hint window for the row under the mouse is TTreeHint.

#include <QStyledItemDelegate>
#include <QWidget>

#include <cstdint>

class TRssTree;
enum class TViewKind : std::uint8_t;

class TRssTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TRssTreeDelegate(TRssTree* tree);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The blue of a channel's description.
    static constexpr QRgb DescriptionColor = 0xFF0000FF;
    // The gold of a starred article's star.
    static constexpr QRgb StarColor = 0xFFE0A000;
    // Room between the texts at an article row's right edge.
    static constexpr int ArticleRowMargin = 4;

private:
    void paintFolderRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintChannelRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintArticleRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Draws an article's date and its star (when starred) at the row's right edge; returns
    // where the room left of them ends.
    int paintArticleDateAndStar(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Draws "(n)" after a title drawn at x in the painter's font, when n is not 0.
    void paintViewIcon(QPainter* painter, const QRect& r, TViewKind view) const;
    void paintViewGlyph(QPainter* painter, const QRect& r, TViewKind view) const;
    static void paintCount(QPainter* painter, int x, int top, const QString& title, int count);

    TRssTree* FTree;
};

// A small window showing a row's description, word-wrapped to 200 pixels.
class TTreeHint : public QWidget {
    Q_OBJECT
public:
    explicit TTreeHint(QWidget* parent);

    // Size of the hint for text in font: the word-wrapped text's rectangle widened by
    // 15 pixels to the right and downwards; empty for an empty text.
    static QSize MeasureHint(const QString& text, const QFont& font);

    // Shows text near globalPos for at most displayMs; an empty text hides the window.
    void ShowHint(const QString& text, const QFont& font, const QPoint& globalPos, int displayMs);
    QString Text() const { return FText; }

    static constexpr int WrapWidth = 200;
    static constexpr int DisplayMs = 10000;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FText;
    class QTimer* FHideTimer;
};
