/*
 * Presents a reading model of folders, channels and their articles as a one-column Qt tree, with
 * rows for the article views placed above the top folder's children. Each index stores the node
 * that holds its row (a folder for folder and channel rows, a channel for article rows); a view's
 * article stores instead an odd internal id that encodes its view. index(), parent() and
 * rowCount() decode this, and topRow/viewRows shift the top folder's rows below the view rows.
 * connectModel and connectViews turn the reading model's and the views' notifications into
 * matching begin/end calls. Drags carry channels by identifier and folders by name path, and a
 * drop asks the reading model to move them.
 */
#include "ui/main/uChannelItemModel.h"

#include "decode/uHtmlText.h"
#include "reading/uArticleDate.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <unordered_set>

// mimeTypes offers only this format, and canDropMimeData refuses data that lacks it.
const QString TChannelItemModel::MimeType = QStringLiteral("application/x-zorvane-tree-nodes");

namespace {

QString text(const std::string& utf8)
{
    // QString::fromStdString reads the bytes as UTF-8.
    return QString::fromStdString(utf8);
}

// The second line of a channel row: its description, or the host of its site (else of its
// feed) for a channel that describes itself with nothing.
QString secondLine(const TXMLChannel& channel)
{
    const QString description = text(channel.Description());
    if (!description.trimmed().isEmpty())
        return description;
    // The site link is tried before the feed link, so a channel with no site link but a feed link
    // gets its feed's host.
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
    // The content is used only when the description is exactly empty; HintText cuts the result to
    // ArticleHintCharacters (400).
    const std::string& html = article.Description().empty() ? article.FullText() : article.Description();
    return text(HintText(html, TChannelItemModel::ArticleHintCharacters));
}

// The rows from the top down to a node, for putting dragged nodes in tree order.
std::vector<int> rowPath(const TReadingNode& node)
{
    std::vector<int> rows;
    // Walks up until the parentless top, which adds no row, and then reverses. A channel at row 2
    // of the folder at row 1 of the top gives {1, 2}; lexicographic comparison puts {1} before {1,
    // 2} and earlier siblings first.
    for (const TReadingNode* at = &node; at->Parent(); at = at->Parent())
        rows.push_back(at->Row());
    std::reverse(rows.begin(), rows.end());
    return rows;
}

// Follows folder names down from the top. An empty path yields the top itself, and any missing
// name yields nullptr.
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
    // The top is included; only subfolders are descended into, so the set holds no channels.
    folders.insert(&folder);
    for (int i = 0; i < folder.FolderCount(); ++i)
        collectFolders(*folder.FolderAt(i), folders);
}

} // namespace

TChannelItemModel::TChannelItemModel(TReadingModel& model, QObject* parent) : QAbstractItemModel(parent), FModel(model)
{
    // Connected at construction, so every change of the reading model reaches the views from the
    // start.
    connectModel();
}

void TChannelItemModel::connectModel()
{
    using M = TReadingModel;
    // While the top is empty, viewRows() is still 0, so shownViewRows() is used. With two view
    // rows, inserting child 0 into the empty top announces rows 0..2.
    connect(&FModel, &M::ChildrenAboutToBeInserted, this, [this](const TReadingFolder* folder, int first, int last) {
        // The views' rows come with the first folder or channel.
        if (folder->IsTop() && folder->ChildCount() == 0)
            beginInsertRows({}, 0, shownViewRows() + last);
        else
            beginInsertRows(IndexOf(*folder), topRow(*folder, first), topRow(*folder, last));
    });
    connect(&FModel, &M::ChildrenInserted, this, [this] { endInsertRows(); });
    // Removing every child of the top also removes the views' rows, because viewRows() drops to 0
    // afterwards. It is still counted here, before removal: with 3 view rows and children 0..4,
    // rows 0..7 go.
    connect(&FModel, &M::ChildrenAboutToBeRemoved, this, [this](const TReadingFolder* folder, int first, int last) {
        // ... and go with the last.
        if (folder->IsTop() && first == 0 && last == folder->ChildCount() - 1)
            beginRemoveRows({}, 0, viewRows() + last);
        else
            beginRemoveRows(IndexOf(*folder), topRow(*folder, first), topRow(*folder, last));
    });
    connect(&FModel, &M::ChildrenRemoved, this, [this] { endRemoveRows(); });
    // Article rows sit under their channel's index with the same numbers the reading model uses,
    // so no shift is needed.
    connect(&FModel, &M::ArticlesAboutToBeInserted, this, [this](const TReadingChannel* channel, int first, int last) {
        beginInsertRows(IndexOf(*channel), first, last);
    });
    connect(&FModel, &M::ArticlesInserted, this, [this] { endInsertRows(); });
    connect(&FModel, &M::ArticlesAboutToBeRemoved, this, [this](const TReadingChannel* channel, int first, int last) {
        beginRemoveRows(IndexOf(*channel), first, last);
    });
    connect(&FModel, &M::ArticlesRemoved, this, [this] { endRemoveRows(); });
    connect(&FModel, &M::ArticlesChanged, this, [this](const TReadingChannel* channel, int first, int last) {
        // One dataChanged signal spans the whole range of changed article rows, with no role list,
        // so every role is re-read.
        emit dataChanged(IndexOfArticle(*channel, first), IndexOfArticle(*channel, last));
    });
    connect(&FModel, &M::ChannelChanged, this, [this](const TReadingChannel* channel) {
        const QModelIndex row = IndexOf(*channel);
        emit dataChanged(row, row);
    });
    connect(&FModel, &M::FolderChanged, this, [this](const TReadingFolder* folder) {
        const QModelIndex row = IndexOf(*folder);
        // The top folder has no row (IndexOf gives the invalid index), so its changes are not
        // signalled.
        if (row.isValid())
            emit dataChanged(row, row);
    });
    connect(&FModel, &M::FolderExpansionChanged, this, [this](const TReadingFolder* folder) {
        const QModelIndex row = IndexOf(*folder);
        // Only ExpandedRole is named, so views re-read just the expansion.
        emit dataChanged(row, row, {ExpandedRole});
    });
    // A rearrangement is told as a layout change, with persistent indexes moved to their nodes'
    // new rows.
    connect(&FModel, &M::TreeAboutToBeRearranged, this, &TChannelItemModel::beginRearrangement);
    connect(&FModel, &M::TreeRearranged, this, &TChannelItemModel::endRearrangement);
    connect(&FModel, &M::AboutToBeReset, this, [this] { beginResetModel(); });
    connect(&FModel, &M::Reset, this, [this] { endResetModel(); });
}

// ---------------------------------------------------------------------------------------
// Rows and indexes

TChannelItemModel::TRowKind TChannelItemModel::KindOf(const QModelIndex& index)
{
    // Checked first: for a view's article the internal id is not a node pointer, so it must not be
    // dereferenced.
    if (isViewArticle(index))
        return TRowKind::ViewArticle;
    const auto* holder = static_cast<const TReadingNode*>(index.internalPointer());
    if (holder->IsChannel())
        return TRowKind::Article;
    const auto* folder = static_cast<const TReadingFolder*>(holder);
    // KindOf is static, so it gets viewRows() from the index's model. With 2 view rows, top row 1
    // becomes -1 (a view) and top row 2 becomes child 0.
    const int row = folder->IsTop() ? index.row() - static_cast<const TChannelItemModel*>(index.model())->viewRows()
                                    : index.row();
    if (row < 0)
        return TRowKind::View;
    // A folder's children count its subfolders first and its channels after them.
    return row < folder->FolderCount() ? TRowKind::Folder : TRowKind::Channel;
}

// A row's internal pointer is its parent. A channel parent therefore means an article row, which
// has no node.
const TReadingNode* TChannelItemModel::NodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || isViewArticle(index))
        return nullptr;
    const auto* holder = static_cast<const TReadingNode*>(index.internalPointer());
    if (!holder->IsFolder())
        return nullptr;
    const auto* folder = static_cast<const TReadingFolder*>(holder);
    const int row = folder->IsTop() ? index.row() - viewRows() : index.row();
    // A negative row here is a view row, which has no node either.
    return row >= 0 ? folder->ChildAt(row) : nullptr;
}

const TReadingChannel* TChannelItemModel::ChannelOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    // A view's article names its channel through the views, not through the index.
    if (isViewArticle(index))
        return ArticleOf(index).Channel;
    const auto* holder = static_cast<const TReadingNode*>(index.internalPointer());
    if (holder->IsChannel())
        return static_cast<const TReadingChannel*>(holder);
    // Under a folder, the child at the row may be a folder or a channel; only a channel is
    // returned.
    const TReadingNode* node = NodeOf(index);
    return node && node->IsChannel() ? static_cast<const TReadingChannel*>(node) : nullptr;
}

const TReadingFolder* TChannelItemModel::FolderOf(const QModelIndex& index) const
{
    // The invalid root index stands for the top folder, which lets index() and dropTarget treat
    // the root as the top.
    if (!index.isValid())
        return &FModel.Top();
    const TReadingNode* node = NodeOf(index);
    // Channel, article and view rows give nullptr.
    return node && node->IsFolder() ? static_cast<const TReadingFolder*>(node) : nullptr;
}

QModelIndex TChannelItemModel::IndexOf(const TReadingNode& node) const
{
    if (!node.Parent())
        return {};
    // The index is built from the parent node and the node's row, shifted past the view rows when
    // the parent is the top.
    return createIndex(topRow(*node.Parent(), node.Row()), 0, static_cast<const TReadingNode*>(node.Parent()));
}

QModelIndex TChannelItemModel::IndexOfArticle(const TReadingChannel& channel, int article) const
{
    // An article's index carries its channel, matching what index() creates below a channel row.
    return createIndex(article, 0, static_cast<const TReadingNode*>(&channel));
}

QModelIndex TChannelItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    // Below a view row, children get the encoded view id instead of a pointer.
    if (const std::optional<TViewKind> kind = ViewOf(parent))
        return viewArticleIndex(*kind, row);
    // Below the root or a folder row, the pointer is that folder. Otherwise the parent is a
    // channel row, and the pointer is its channel.
    if (const TReadingFolder* folder = FolderOf(parent))
        return createIndex(row, column, static_cast<const TReadingNode*>(folder));
    return createIndex(row, column, static_cast<const TReadingNode*>(ChannelOf(parent)));
}

QModelIndex TChannelItemModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    // A view's article has its view's row as parent.
    if (isViewArticle(child))
        return IndexOfView(viewOfArticle(child));
    // The stored pointer is already the parent node, so the parent index is that node's own row.
    return IndexOf(*static_cast<const TReadingNode*>(child.internalPointer()));
}

int TChannelItemModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    // The root holds the view rows followed by the top folder's children.
    if (!parent.isValid())
        return FModel.Top().ChildCount() + viewRows();
    // The listed entries of the view are counted, not EntryCount.
    if (const std::optional<TViewKind> kind = ViewOf(parent))
        return static_cast<int>(FViews->Entries(*kind).size());
    if (const TReadingFolder* folder = FolderOf(parent))
        return folder->ChildCount();
    // Only a channel row has children (its shown articles); article rows and view articles report
    // 0.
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
    if (const std::optional<TViewKind> kind = ViewOf(parent))
        return FViews->EntryCount(*kind) > 0 || rowCount(parent) > 0;
    return rowCount(parent) > 0;
}

bool TChannelItemModel::canFetchMore(const QModelIndex& parent) const
{
    const std::optional<TViewKind> kind = ViewOf(parent);
    // A view is fetched once: only while not listed and only when it has entries.
    return kind && !FViews->IsListed(*kind) && FViews->EntryCount(*kind) > 0;
}

void TChannelItemModel::fetchMore(const QModelIndex& parent)
{
    if (const std::optional<TViewKind> kind = ViewOf(parent))
        FViews->SetListed(*kind, true);
}

// ---------------------------------------------------------------------------------------
// Data

QVariant TChannelItemModel::data(const QModelIndex& index, int role) const
{
    // checkIndex rejects invalid indexes and indexes of other models.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // The kind is answered for every row before the per-kind dispatch.
    if (role == KindRole)
        return static_cast<int>(KindOf(index));
    switch (KindOf(index)) {
    case TRowKind::Folder: return folderData(*FolderOf(index), role);
    case TRowKind::Channel: return channelData(*ChannelOf(index), role);
    case TRowKind::Article: return articleData(*ChannelOf(index), index.row(), role);
    // A View kind implies the row is below viewRows(), so ViewOf holds a value here.
    case TRowKind::View: return viewData(*ViewOf(index), role);
    case TRowKind::ViewArticle: return viewArticleData(index, role);
    }
    return {};
}

QVariant TChannelItemModel::folderData(const TReadingFolder& folder, int role) const
{
    switch (role) {
    case Qt::DisplayRole: return text(folder.Name());
    case Qt::ToolTipRole:
        // A folder has a tooltip only while it has failure text.
        if (!folder.FailureText().empty())
            return text(folder.FailureText());
        return {};
    case LampRole:
        // A folder's lamp has only two states: Failed while it has failure text, else Fresh.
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
    // The row number is the article's position in the channel's stored articles.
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
    // An article is shown only if its channel is shown and the article itself matches.
    case ShownRole: return FModel.Shows(channel) && channel.ArticleMatches(article);
    default: return {};
    }
}

Qt::ItemFlags TChannelItemModel::flags(const QModelIndex& index) const
{
    // The root accepts drops, which go into the top folder.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    switch (KindOf(index)) {
    case TRowKind::Folder:
        // Folders can be dragged and dropped onto. Channels can only be dragged, and views can
        // only be selected. Articles of both kinds never have children.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    case TRowKind::Channel: return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    case TRowKind::View: return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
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
    // NodeOf drops article and view rows, and each node is kept once however many of its indexes
    // are passed.
    std::vector<const TReadingNode*> nodes;
    for (const QModelIndex& index : indexes)
        if (const TReadingNode* node = NodeOf(index); node && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    // With nothing to drag, nullptr is returned and no drag data is made.
    if (nodes.empty())
        return nullptr;
    // In tree order, whatever order they were selected in.
    std::sort(nodes.begin(), nodes.end(),
              [](const TReadingNode* a, const TReadingNode* b) { return rowPath(*a) < rowPath(*b); });
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    for (const TReadingNode* node : nodes) {
        if (node->IsChannel()) {
            // Each record starts with a tag: 1 and the channel's id, or 0 and the folder's name
            // path from the top.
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
        // Any tag other than 1 is read as a folder path.
        if (kind == 1) {
            qint32 id = 0;
            stream >> id;
            // Channels no longer found are skipped.
            if (TReadingChannel* channel = FModel.FindChannel(id))
                dropped.Channels.push_back(channel);
        } else {
            QStringList path;
            stream >> path;
            // A path that no longer resolves is skipped. So is the empty path, which resolves to
            // the top; the Parent() check excludes it.
            if (const TReadingNode* folder = nodeAt(FModel.Top(), path); folder && folder->Parent())
                dropped.Folders.push_back(const_cast<TReadingFolder*>(static_cast<const TReadingFolder*>(folder)));
        }
        // A damaged stream yields an empty result, which canDropMimeData refuses.
        if (stream.status() != QDataStream::Ok)
            return {};
    }
    return dropped;
}

TReadingFolder* TChannelItemModel::dropTarget(const QModelIndex& parent) const
{
    // The root gives the top folder and a folder row gives its folder. Channel, article and view
    // rows give nullptr, so nothing can be dropped on them.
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
    // A drop needs at least one node still found, and the reading model must allow moving the
    // folders into the target.
    return (!dropped.Folders.empty() || !dropped.Channels.empty()) && FModel.MoveAllowed(dropped.Folders, *target);
}

bool TChannelItemModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                     const QModelIndex& parent)
{
    // By Qt's convention an ignored drop succeeds and does nothing.
    if (action == Qt::IgnoreAction)
        return true;
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Decoded again, since canDropMimeData kept no result.
    const TDropped dropped = decode(data);
    // A drop among the top's children counts its row below the views' rows.
    if (!parent.isValid() && row >= 0)
        row = std::max(row - viewRows(), 0);
    return FModel.Move(dropped.Folders, dropped.Channels, *dropTarget(parent), row);
}

// ---------------------------------------------------------------------------------------
// Following a rearrangement: every persistent index goes to its node's new row

void TChannelItemModel::beginRearrangement()
{
    // Runs before the reading model changes, so the persistent indexes are still read against the
    // old tree.
    emit layoutAboutToBeChanged();
    FRearranging = persistentIndexList();
    FRemembered.clear();
    FRemembered.reserve(static_cast<size_t>(FRearranging.size()));
    for (const QModelIndex& index : std::as_const(FRearranging)) {
        TRememberedRow remembered;
        // View rows and view articles are kept as they are. Folders are kept by pointer, channels
        // by identifier, and articles by their channel's identifier and row.
        if (KindOf(index) == TRowKind::View || KindOf(index) == TRowKind::ViewArticle)
            remembered.ViewRow = index;
        else if (KindOf(index) == TRowKind::Folder)
            remembered.Folder = FolderOf(index);
        else if (const TReadingChannel* channel = ChannelOf(index))
            remembered.ChannelId = channel->Id();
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
        if (remembered.ViewRow.isValid()) {
            // View rows survive only while they are still shown, that is, while the top has
            // children.
            now.append(viewRows() > 0 ? remembered.ViewRow : QModelIndex());
            continue;
        }
        if (remembered.Folder) {
            // A remembered folder pointer is dereferenced only if the folder is still in the tree;
            // a removed folder's index becomes invalid.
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
    // The old and new lists are paired by position, which is why FRemembered was filled in
    // FRearranging's order.
    changePersistentIndexList(FRearranging, now);
    FRearranging.clear();
    FRemembered.clear();
    emit layoutChanged();
}

// ---------------------------------------------------------------------------------------
// The article views above the folders and channels

void TChannelItemModel::SetViews(TArticleViews* views)
{
    // Changing the views changes the root's row count, so the whole model is reset.
    beginResetModel();
    if (FViews)
        disconnect(FViews, nullptr, this, nullptr);
    FViews = views;
    if (FViews)
        connectViews();
    endResetModel();
}

void TChannelItemModel::connectViews()
{
    using V = TArticleViews;
    // Changes of a view whose row is not there (the tree is empty) are not shown.
    connect(FViews, &V::EntriesAboutToBeInserted, this, [this](TViewKind kind, int first, int last) {
        const QModelIndex row = IndexOfView(kind);
        // The begin call is made only if the view's row exists. The stacked flag tells the
        // matching end notification whether to call end.
        beginViewChange(row.isValid(), [&] { beginInsertRows(row, first, last); });
    });
    connect(FViews, &V::EntriesInserted, this, [this] {
        if (endViewChange())
            endInsertRows();
    });
    connect(FViews, &V::EntriesAboutToBeRemoved, this, [this](TViewKind kind, int first, int last) {
        const QModelIndex row = IndexOfView(kind);
        beginViewChange(row.isValid(), [&] { beginRemoveRows(row, first, last); });
    });
    connect(FViews, &V::EntriesRemoved, this, [this] {
        if (endViewChange())
            endRemoveRows();
    });
    connect(FViews, &V::EntryChanged, this, [this](TViewKind kind, int row) {
        if (!IndexOfView(kind).isValid())
            return;
        const QModelIndex index = viewArticleIndex(kind, row);
        emit dataChanged(index, index);
    });
    connect(FViews, &V::CountsChanged, this, [this](TViewKind kind) {
        const QModelIndex row = IndexOfView(kind);
        if (row.isValid())
            emit dataChanged(row, row);
    });
    // The search view is taken to be the last view row; shownViewRows, which shows one row fewer
    // without a search, makes the same assumption.
    const int searchRow = static_cast<int>(TViewKind::Search);
    connect(FViews, &V::SearchAboutToStart, this, [this, searchRow] {
        // Inserting the search row is told only while the tree shows views.
        beginViewChange(viewRows() > 0, [&] { beginInsertRows({}, searchRow, searchRow); });
    });
    connect(FViews, &V::SearchStarted, this, [this] {
        if (endViewChange())
            endInsertRows();
    });
    connect(FViews, &V::SearchAboutToEnd, this, [this, searchRow] {
        beginViewChange(viewRows() > 0, [&] { beginRemoveRows({}, searchRow, searchRow); });
    });
    connect(FViews, &V::SearchEnded, this, [this] {
        if (endViewChange())
            endRemoveRows();
    });
}

int TChannelItemModel::shownViewRows() const
{
    if (!FViews)
        return 0;
    // Without a search, every view but the search view is shown.
    return FViews->SearchActive() ? ViewKindCount : ViewKindCount - 1;
}

int TChannelItemModel::viewRows() const
{
    // A tree without folders and channels shows no views (it invites to add channels).
    return FModel.Top().ChildCount() > 0 ? shownViewRows() : 0;
}

void TChannelItemModel::beginViewChange(bool shown, const std::function<void()>& begin)
{
    // Flags are stacked so that nested begin/end pairs each match their own flag.
    FViewChanges.push_back(shown);
    if (shown)
        begin();
}

bool TChannelItemModel::endViewChange()
{
    // An end with no recorded begin pops nothing and reports that nothing was told.
    const bool shown = !FViewChanges.empty() && FViewChanges.back();
    if (!FViewChanges.empty())
        FViewChanges.pop_back();
    return shown;
}

std::optional<TViewKind> TChannelItemModel::ViewOf(const QModelIndex& index) const
{
    // A view row is a root child, carrying the top as its pointer, whose row lies below
    // viewRows().
    if (!index.isValid() || isViewArticle(index) || index.internalPointer() != &FModel.Top() ||
        index.row() >= viewRows())
        return std::nullopt;
    return static_cast<TViewKind>(index.row());
}

QModelIndex TChannelItemModel::IndexOfView(TViewKind kind) const
{
    const int row = static_cast<int>(kind);
    if (row >= viewRows())
        return {};
    return createIndex(row, 0, static_cast<const TReadingNode*>(&FModel.Top()));
}

QModelIndex TChannelItemModel::viewArticleIndex(TViewKind kind, int row) const
{
    // The low bit marks a view's article, and node pointers are relied on to have it clear. Kind 1
    // gives id 3.
    return createIndex(row, 0, (static_cast<quintptr>(kind) << 1) | 1);
}

TArticleViews::TArticleAt TChannelItemModel::ArticleOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    if (isViewArticle(index))
        return FViews ? FViews->ArticleAt(viewOfArticle(index), index.row()) : TArticleViews::TArticleAt{};
    if (KindOf(index) != TRowKind::Article)
        return {};
    // A channel's own article row resolves to its channel and row.
    return {const_cast<TReadingChannel*>(ChannelOf(index)), index.row()};
}

QVariant TChannelItemModel::viewData(TViewKind kind, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (kind) {
        case TViewKind::Unread: return tr("Unread");
        case TViewKind::Starred: return tr("Starred");
        case TViewKind::Search: return tr("Search results");
        }
        return {};
    case Qt::ToolTipRole:
        switch (kind) {
        case TViewKind::Unread: return tr("New and unread articles of every channel, newest first");
        case TViewKind::Starred: return tr("Articles marked with a star, newest first");
        case TViewKind::Search: return tr("Articles whose title or text holds the words searched for, newest first");
        }
        return {};
    // A view row exists only while views are set, so FViews is not null here.
    case NewCountRole: return FViews->Counts(kind).New;
    case UnreadCountRole: return FViews->Counts(kind).Unread;
    case CountRole: return FViews->Counts(kind).Total();
    // View rows are never hidden by the filter.
    case ShownRole: return true;
    default: return {};
    }
}

QVariant TChannelItemModel::viewArticleData(const QModelIndex& index, int role) const
{
    const TArticleViews::TArticleAt at = ArticleOf(index);
    // An entry the views cannot resolve has no data.
    if (!at)
        return {};
    switch (role) {
    // The channel's title is given only for a view's article. All other roles except ShownRole
    // come from the underlying article, and ShownRole is always true.
    case ChannelNameRole: return text(at.Channel->Channel().ShownTitle());
    case ShownRole: return true;
    default: return articleData(*at.Channel, at.Article, role);
    }
}
