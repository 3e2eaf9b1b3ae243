#include "ui/main/uChannelItemModel.h"

#include "decode/uHtmlText.h"
#include "reading/uArticleDate.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <unordered_set>

const QString TChannelItemModel::MimeType = QStringLiteral("application/x-zorvane-tree-nodes");

namespace {

QString text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// The second line of a channel row: its description, or the host of its site (else of its
// feed) for a channel that describes itself with nothing.
QString secondLine(const TXMLChannel& channel)
{
    const QString description = text(channel.Description());
    if (!description.trimmed().isEmpty())
        return description;
    for (const std::string& address : {channel.Link(), channel.RssLink()}) {
        const QString host = QUrl(text(address)).host();
        if (!host.isEmpty())
            return host;
    }
    return description;
}

// An article's hint: its description (else its content) as one line of text.
QString articleHint(const TXMLArticle& article)
{
    const std::string& html = article.Description().empty() ? article.FullText() : article.Description();
    return text(HintText(html, TChannelItemModel::ArticleHintCharacters));
}

// The rows from the top down to a node, for putting dragged nodes in tree order.
std::vector<int> rowPath(const TReadingNode& node)
{
    std::vector<int> rows;
    for (const TReadingNode* at = &node; at->Parent(); at = at->Parent())
        rows.push_back(at->Row());
    std::reverse(rows.begin(), rows.end());
    return rows;
}

const TReadingNode* nodeAt(const TReadingFolder& top, const QStringList& path)
{
    const TReadingFolder* folder = &top;
    for (const QString& name : path)
        if (!(folder = folder->FindFolder(name.toStdString())))
            return nullptr;
    return folder;
}

// Every folder of the tree, for telling live ones from removed ones.
void collectFolders(const TReadingFolder& folder, std::unordered_set<const TReadingFolder*>& folders)
{
    folders.insert(&folder);
    for (int i = 0; i < folder.FolderCount(); ++i)
        collectFolders(*folder.FolderAt(i), folders);
}

} // namespace

TChannelItemModel::TChannelItemModel(TReadingModel& model, QObject* parent) : QAbstractItemModel(parent), FModel(model)
{
    connectModel();
}

void TChannelItemModel::connectModel()
{
    using M = TReadingModel;
    connect(&FModel, &M::ChildrenAboutToBeInserted, this,
            [this](const TReadingFolder* folder, int first, int last) { beginInsertRows(IndexOf(*folder), first, last); });
    connect(&FModel, &M::ChildrenInserted, this, [this] { endInsertRows(); });
    connect(&FModel, &M::ChildrenAboutToBeRemoved, this,
            [this](const TReadingFolder* folder, int first, int last) { beginRemoveRows(IndexOf(*folder), first, last); });
    connect(&FModel, &M::ChildrenRemoved, this, [this] { endRemoveRows(); });
    connect(&FModel, &M::ArticlesAboutToBeInserted, this, [this](const TReadingChannel* channel, int first, int last) {
        beginInsertRows(IndexOf(*channel), first, last);
    });
    connect(&FModel, &M::ArticlesInserted, this, [this] { endInsertRows(); });
    connect(&FModel, &M::ArticlesAboutToBeRemoved, this, [this](const TReadingChannel* channel, int first, int last) {
        beginRemoveRows(IndexOf(*channel), first, last);
    });
    connect(&FModel, &M::ArticlesRemoved, this, [this] { endRemoveRows(); });
    connect(&FModel, &M::ArticlesChanged, this, [this](const TReadingChannel* channel, int first, int last) {
        emit dataChanged(IndexOfArticle(*channel, first), IndexOfArticle(*channel, last));
    });
    connect(&FModel, &M::ChannelChanged, this, [this](const TReadingChannel* channel) {
        const QModelIndex row = IndexOf(*channel);
        emit dataChanged(row, row);
    });
    connect(&FModel, &M::FolderChanged, this, [this](const TReadingFolder* folder) {
        const QModelIndex row = IndexOf(*folder);
        if (row.isValid())
            emit dataChanged(row, row);
    });
    connect(&FModel, &M::FolderExpansionChanged, this, [this](const TReadingFolder* folder) {
        const QModelIndex row = IndexOf(*folder);
        emit dataChanged(row, row, {ExpandedRole});
    });
    connect(&FModel, &M::TreeAboutToBeRearranged, this, &TChannelItemModel::beginRearrangement);
    connect(&FModel, &M::TreeRearranged, this, &TChannelItemModel::endRearrangement);
    connect(&FModel, &M::AboutToBeReset, this, [this] { beginResetModel(); });
    connect(&FModel, &M::Reset, this, [this] { endResetModel(); });
}

// ---------------------------------------------------------------------------------------
// Rows and indexes

TChannelItemModel::TRowKind TChannelItemModel::KindOf(const QModelIndex& index)
{
    const auto* holder = static_cast<const TReadingNode*>(index.internalPointer());
    if (holder->IsChannel())
        return TRowKind::Article;
    return index.row() < static_cast<const TReadingFolder*>(holder)->FolderCount() ? TRowKind::Folder
                                                                                    : TRowKind::Channel;
}

const TReadingNode* TChannelItemModel::NodeOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    const auto* holder = static_cast<const TReadingNode*>(index.internalPointer());
    return holder->IsFolder() ? static_cast<const TReadingFolder*>(holder)->ChildAt(index.row()) : nullptr;
}

const TReadingChannel* TChannelItemModel::ChannelOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    const auto* holder = static_cast<const TReadingNode*>(index.internalPointer());
    if (holder->IsChannel())
        return static_cast<const TReadingChannel*>(holder);
    const TReadingNode* node = NodeOf(index);
    return node && node->IsChannel() ? static_cast<const TReadingChannel*>(node) : nullptr;
}

const TReadingFolder* TChannelItemModel::FolderOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return &FModel.Top();
    const TReadingNode* node = NodeOf(index);
    return node && node->IsFolder() ? static_cast<const TReadingFolder*>(node) : nullptr;
}

QModelIndex TChannelItemModel::IndexOf(const TReadingNode& node) const
{
    if (!node.Parent())
        return {};
    return createIndex(node.Row(), 0, static_cast<const TReadingNode*>(node.Parent()));
}

QModelIndex TChannelItemModel::IndexOfArticle(const TReadingChannel& channel, int article) const
{
    return createIndex(article, 0, static_cast<const TReadingNode*>(&channel));
}

QModelIndex TChannelItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    if (const TReadingFolder* folder = FolderOf(parent))
        return createIndex(row, column, static_cast<const TReadingNode*>(folder));
    return createIndex(row, column, static_cast<const TReadingNode*>(ChannelOf(parent)));
}

QModelIndex TChannelItemModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return IndexOf(*static_cast<const TReadingNode*>(child.internalPointer()));
}

int TChannelItemModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    if (const TReadingFolder* folder = FolderOf(parent))
        return folder->ChildCount();
    if (KindOf(parent) == TRowKind::Channel)
        return ChannelOf(parent)->ShownArticles();
    return 0;
}

int TChannelItemModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool TChannelItemModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

// ---------------------------------------------------------------------------------------
// Data

QVariant TChannelItemModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == KindRole)
        return static_cast<int>(KindOf(index));
    switch (KindOf(index)) {
    case TRowKind::Folder: return folderData(*FolderOf(index), role);
    case TRowKind::Channel: return channelData(*ChannelOf(index), role);
    case TRowKind::Article: return articleData(*ChannelOf(index), index.row(), role);
    }
    return {};
}

QVariant TChannelItemModel::folderData(const TReadingFolder& folder, int role) const
{
    switch (role) {
    case Qt::DisplayRole: return text(folder.Name());
    case Qt::ToolTipRole:
        if (!folder.FailureText().empty())
            return text(folder.FailureText());
        return {};
    case LampRole:
        return static_cast<int>(folder.FailureText().empty() ? TChannelLamp::Fresh : TChannelLamp::Failed);
    case NewCountRole: return folder.Counts().New;
    case UnreadCountRole: return folder.Counts().Unread;
    case CountRole: return folder.Counts().Total();
    case ExpandedRole: return folder.Expanded();
    case ShownRole: return FModel.Shows(folder);
    default: return {};
    }
}

QVariant TChannelItemModel::channelData(const TReadingChannel& channel, int role) const
{
    const TXMLChannel& stored = channel.Channel();
    switch (role) {
    case Qt::DisplayRole: return text(stored.ShownTitle());
    case Qt::ToolTipRole:
        if (channel.Lamp() == TChannelLamp::Failed)
            return text(channel.FailureText()) + u'\n' + text(stored.Description());
        return text(stored.Description());
    case SecondLineRole: return secondLine(stored);
    case LampRole: return static_cast<int>(channel.Lamp());
    case NewCountRole: return channel.Counts().New;
    case UnreadCountRole: return channel.Counts().Unread;
    case CountRole: return channel.Counts().Total();
    case LinkRole: return text(stored.Link());
    case ChannelIdRole: return channel.Id();
    case ShownRole: return FModel.Shows(channel);
    default: return {};
    }
}

QVariant TChannelItemModel::articleData(const TReadingChannel& channel, int article, int role) const
{
    const TXMLArticle& shown = *channel.Channel().Article(article);
    switch (role) {
    case Qt::DisplayRole: return text(shown.Title());
    case Qt::ToolTipRole: return articleHint(shown);
    case StatusRole: return static_cast<int>(shown.Status());
    case DateRole: return ShortArticleDate(shown.Date());
    case StarredRole: return shown.Starred();
    case NewRole: return shown.Status() == asNew;
    case LinkRole: return text(shown.Link());
    case ChannelIdRole: return channel.Id();
    case ShownRole: return FModel.Shows(channel) && channel.ArticleMatches(article);
    default: return {};
    }
}

Qt::ItemFlags TChannelItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    switch (KindOf(index)) {
    case TRowKind::Folder:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    case TRowKind::Channel: return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    default: return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    }
}

// ---------------------------------------------------------------------------------------
// Dragging folders and channels

QStringList TChannelItemModel::mimeTypes() const
{
    return {MimeType};
}

QMimeData* TChannelItemModel::mimeData(const QModelIndexList& indexes) const
{
    std::vector<const TReadingNode*> nodes;
    for (const QModelIndex& index : indexes)
        if (const TReadingNode* node = NodeOf(index); node && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    if (nodes.empty())
        return nullptr;
    // In tree order, whatever order they were selected in.
    std::sort(nodes.begin(), nodes.end(),
              [](const TReadingNode* a, const TReadingNode* b) { return rowPath(*a) < rowPath(*b); });
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    for (const TReadingNode* node : nodes) {
        if (node->IsChannel()) {
            stream << quint8(1) << qint32(static_cast<const TReadingChannel*>(node)->Id());
            continue;
        }
        QStringList path;
        for (const std::string& name : static_cast<const TReadingFolder*>(node)->Path())
            path << text(name);
        stream << quint8(0) << path;
    }
    auto* data = new QMimeData;
    data->setData(MimeType, encoded);
    return data;
}

TChannelItemModel::TDropped TChannelItemModel::decode(const QMimeData* data) const
{
    TDropped dropped;
    QByteArray encoded = data->data(MimeType);
    QDataStream stream(&encoded, QIODevice::ReadOnly);
    while (!stream.atEnd()) {
        quint8 kind = 0;
        stream >> kind;
        if (kind == 1) {
            qint32 id = 0;
            stream >> id;
            if (TReadingChannel* channel = FModel.FindChannel(id))
                dropped.Channels.push_back(channel);
        } else {
            QStringList path;
            stream >> path;
            if (const TReadingNode* folder = nodeAt(FModel.Top(), path); folder && folder->Parent())
                dropped.Folders.push_back(const_cast<TReadingFolder*>(static_cast<const TReadingFolder*>(folder)));
        }
        if (stream.status() != QDataStream::Ok)
            return {};
    }
    return dropped;
}

TReadingFolder* TChannelItemModel::dropTarget(const QModelIndex& parent) const
{
    return const_cast<TReadingFolder*>(FolderOf(parent));
}

bool TChannelItemModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                        const QModelIndex& parent) const
{
    if (action != Qt::MoveAction || !data || !data->hasFormat(MimeType))
        return false;
    const TReadingFolder* target = dropTarget(parent);
    if (!target)
        return false;
    const TDropped dropped = decode(data);
    return (!dropped.Folders.empty() || !dropped.Channels.empty()) && FModel.MoveAllowed(dropped.Folders, *target);
}

bool TChannelItemModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                     const QModelIndex& parent)
{
    if (action == Qt::IgnoreAction)
        return true;
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const TDropped dropped = decode(data);
    return FModel.Move(dropped.Folders, dropped.Channels, *dropTarget(parent), row);
}

// ---------------------------------------------------------------------------------------
// Following a rearrangement: every persistent index goes to its node's new row

void TChannelItemModel::beginRearrangement()
{
    emit layoutAboutToBeChanged();
    FRearranging = persistentIndexList();
    FRemembered.clear();
    FRemembered.reserve(static_cast<size_t>(FRearranging.size()));
    for (const QModelIndex& index : std::as_const(FRearranging)) {
        TRememberedRow remembered;
        if (KindOf(index) == TRowKind::Folder)
            remembered.Folder = FolderOf(index);
        else
            remembered.ChannelId = ChannelOf(index)->Id();
        if (KindOf(index) == TRowKind::Article)
            remembered.Article = index.row();
        FRemembered.push_back(remembered);
    }
}

void TChannelItemModel::endRearrangement()
{
    // A removed folder's rows go; every other node is found where it is now.
    std::unordered_set<const TReadingFolder*> folders;
    collectFolders(FModel.Top(), folders);
    QModelIndexList now;
    now.reserve(FRearranging.size());
    for (const TRememberedRow& remembered : FRemembered) {
        if (remembered.Folder) {
            now.append(folders.count(remembered.Folder) ? IndexOf(*remembered.Folder) : QModelIndex());
            continue;
        }
        const TReadingChannel* channel = FModel.FindChannel(remembered.ChannelId);
        if (!channel)
            now.append(QModelIndex());
        else if (remembered.Article >= 0)
            now.append(IndexOfArticle(*channel, remembered.Article));
        else
            now.append(IndexOf(*channel));
    }
    changePersistentIndexList(FRearranging, now);
    FRearranging.clear();
    FRemembered.clear();
    emit layoutChanged();
}
