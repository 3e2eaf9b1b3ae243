#pragma once
// The channel tree's item model: a view of the reading model with a row for each folder
// and channel and, below a channel, one for each of its shown articles. Rows hold no
// copies: data() reads the reading model when asked. The item model follows the reading
// model's notifications with the matching begin and end calls, and a drop of dragged
// folders and channels moves them in the reading model.
//
// Each index carries the node its row belongs to: the folder holding a folder or channel
// row, the channel holding an article row. Above the folders and channels stand the rows
// of the article views (TArticleViews), when the model has them: "Nepřečtené", "S
// hvězdičkou" and, while a search is on, "Výsledky hledání"; below each its articles,
// whose indexes carry the view instead of a node.

#include "reading/uArticleViews.h"
#include "reading/uReadingModel.h"

#include <QAbstractItemModel>

#include <functional>
#include <optional>
#include <vector>

class TChannelItemModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum class TRowKind { Folder, Channel, Article, View, ViewArticle };

    enum TRole {
        KindRole = Qt::UserRole + 1, // TRowKind as int
        SecondLineRole,              // channel: its description, or its site's host
        LampRole,                    // channel: TChannelLamp as int; a synced account's folder: Failed or Fresh
        StatusRole,                  // article: TArticleStatus as int
        NewRole,                     // article: new (drawn bold)
        NewCountRole,                // folder, channel: new articles
        UnreadCountRole,             // folder, channel: unread articles
        CountRole,                   // folder, channel: new and unread (beside the title)
        LinkRole,                    // article: its link; channel: its site
        ChannelIdRole,               // channel and article: the channel's identifier
        ExpandedRole,                // folder: open in the tree
        ShownRole,                   // whether the filter lets the tree show the row
        ChannelNameRole,             // a view's article: its channel's title
        DateRole,                    // article: its date as short text ("14:05", "včera", ...)
        StarredRole,                 // article: starred
    };

    // The most characters an article's hint shows of its description.
    static constexpr int ArticleHintCharacters = 400;

    // The drag data of folders and channels moved inside the tree.
    static const QString MimeType;

    explicit TChannelItemModel(TReadingModel& model, QObject* parent = nullptr);

    TReadingModel& Model() const { return FModel; }
    // The article views shown above the folders and channels (none: no view rows).
    void SetViews(TArticleViews* views);
    TArticleViews* Views() const { return FViews; }
    // The view of a view row; none for other rows.
    std::optional<TViewKind> ViewOf(const QModelIndex& index) const;
    // The view's row; the invalid index for the search view while no search is on.
    QModelIndex IndexOfView(TViewKind kind) const;
    // The channel and article of an article row, in its channel or in a view.
    TArticleViews::TArticleAt ArticleOf(const QModelIndex& index) const;
    static TRowKind KindOf(const QModelIndex& index);
    // The folder or channel of a row; none for an article row and for the top.
    const TReadingNode* NodeOf(const QModelIndex& index) const;
    // The channel of a channel row or of an article row.
    const TReadingChannel* ChannelOf(const QModelIndex& index) const;
    // The folder of a folder row; the top folder for the invalid index.
    const TReadingFolder* FolderOf(const QModelIndex& index) const;
    // The index of a folder or channel; the invalid index for the top folder.
    QModelIndex IndexOf(const TReadingNode& node) const;
    QModelIndex IndexOfArticle(const TReadingChannel& channel, int article) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    // A view lists its articles when its row is opened.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

private:
    struct TDropped {
        std::vector<TReadingFolder*> Folders;
        std::vector<TReadingChannel*> Channels;
    };
    TDropped decode(const QMimeData* data) const;
    // The folder a drop onto `parent` goes into; none where nothing may be dropped.
    TReadingFolder* dropTarget(const QModelIndex& parent) const;
    QVariant folderData(const TReadingFolder& folder, int role) const;
    QVariant channelData(const TReadingChannel& channel, int role) const;
    QVariant articleData(const TReadingChannel& channel, int article, int role) const;
    QVariant viewData(TViewKind kind, int role) const;
    QVariant viewArticleData(const QModelIndex& index, int role) const;
    // The rows of the views above the top folder's children: none while it has none.
    int viewRows() const;
    int shownViewRows() const;
    // A change of a view told to the tree only while the view's row is there.
    void beginViewChange(bool shown, const std::function<void()>& begin);
    bool endViewChange();
    static bool isViewArticle(const QModelIndex& index) { return (index.internalId() & 1) != 0; }
    static TViewKind viewOfArticle(const QModelIndex& index) { return static_cast<TViewKind>(index.internalId() >> 1); }
    QModelIndex viewArticleIndex(TViewKind kind, int row) const;
    // A row of the top folder's children as the item model counts it, and back.
    int topRow(const TReadingFolder& folder, int row) const { return folder.IsTop() ? row + viewRows() : row; }
    void connectViews();

    void connectModel();
    void beginRearrangement();
    void endRearrangement();

    // A row remembered over a rearrangement: a folder, a channel (by its identifier, which
    // outlives any move) or an article of a channel.
    struct TRememberedRow {
        const TReadingFolder* Folder = nullptr;
        std::int32_t ChannelId = 0;
        int Article = -1;
        QModelIndex ViewRow; // a view's row or article: it stays where it is
    };

    TReadingModel& FModel;
    TArticleViews* FViews = nullptr;
    std::vector<bool> FViewChanges; // the view changes begun: whether each was told
    QModelIndexList FRearranging;
    std::vector<TRememberedRow> FRemembered;
};
