#pragma once
// The channel tree's item model: a view of the reading model with a row for each folder
// and channel and, below a channel, one for each of its shown articles. Rows hold no
// copies: data() reads the reading model when asked. The item model follows the reading
// model's notifications with the matching begin and end calls, and a drop of dragged
// folders and channels moves them in the reading model.
//
// Each index carries the node its row belongs to: the folder holding a folder or channel
// row, the channel holding an article row.

#include "reading/uReadingModel.h"

#include <QAbstractItemModel>

class TChannelItemModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum class TRowKind { Folder, Channel, Article };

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
        DateRole,                    // article: its date as short text ("14:05", "včera", ...)
        StarredRole,                 // article: starred
    };

    // The most characters an article's hint shows of its description.
    static constexpr int ArticleHintCharacters = 400;

    // The drag data of folders and channels moved inside the tree.
    static const QString MimeType;

    explicit TChannelItemModel(TReadingModel& model, QObject* parent = nullptr);

    TReadingModel& Model() const { return FModel; }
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

    void connectModel();
    void beginRearrangement();
    void endRearrangement();

    // A row remembered over a rearrangement: a folder, a channel (by its identifier, which
    // outlives any move) or an article of a channel.
    struct TRememberedRow {
        const TReadingFolder* Folder = nullptr;
        std::int32_t ChannelId = 0;
        int Article = -1;
    };

    TReadingModel& FModel;
    QModelIndexList FRearranging;
    std::vector<TRememberedRow> FRemembered;
};
