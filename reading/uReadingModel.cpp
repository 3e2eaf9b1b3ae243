/*
 * Owns a tree of folders and channels under FTop, where each node knows its parent and its
 * position among siblings of its own kind. Every folder keeps running sums: counts of shown new
 * and unread articles, and matching channels. Each change goes through a method here that updates
 * the node, pushes the difference in sums up through addToFolders, and announces it with tell.
 * noteTotal then reports the top's total when it changes. Moves detach nodes and their sums, take
 * them out and insert them at the target within one rearrangement. TBulkChange nests and turns a
 * batch of changes into one reset.
 */
#include "reading/uReadingModel.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Only the first `shown` articles count; articles stored beyond them are not shown and add
// nothing.
TArticleCounts countShown(const TXMLChannel& channel, int shown)
{
    TArticleCounts counts;
    for (int i = 0; i < shown; ++i)
        switch (channel.Article(i)->Status()) {
        case asNew: ++counts.New; break;
        case asUnread: ++counts.Unread; break;
        default: break;
        }
    return counts;
}

// Takes the chosen (FMoving) nodes out of a vector, keeping the order of the rest.
template <typename Node, typename IsMoving>
std::vector<std::unique_ptr<Node>> takeOut(std::vector<std::unique_ptr<Node>>& nodes, IsMoving isMoving)
{
    // stable_partition puts staying nodes first and moving ones after, each group in its own
    // order; the tail is moved out and erased. Example: [a,B,c,D] with B and D moving leaves [a,c]
    // and returns [B,D].
    const auto firstMoving = std::stable_partition(nodes.begin(), nodes.end(),
                                                   [&](const auto& node) { return !isMoving(*node); });
    std::vector<std::unique_ptr<Node>> taken(std::make_move_iterator(firstMoving),
                                             std::make_move_iterator(nodes.end()));
    nodes.erase(firstMoving, nodes.end());
    return taken;
}

// The nodes of `taken` in the order of `wanted`.
template <typename Node>
std::vector<std::unique_ptr<Node>> inOrder(std::vector<std::unique_ptr<Node>> taken, const std::vector<Node*>& wanted)
{
    // Only nodes listed in `wanted` are returned, in that order. A node listed twice is returned
    // once, because the second lookup finds an emptied pointer.
    std::unordered_map<Node*, std::unique_ptr<Node>> byAddress;
    for (auto& node : taken)
        byAddress.emplace(node.get(), std::move(node));
    std::vector<std::unique_ptr<Node>> ordered;
    ordered.reserve(byAddress.size());
    for (Node* node : wanted)
        if (auto found = byAddress.find(node); found != byAddress.end() && found->second)
            ordered.push_back(std::move(found->second));
    return ordered;
}

// The first node from `from` on that does not move, or none.
template <typename Node>
Node* firstStaying(const std::vector<std::unique_ptr<Node>>& nodes, int from, bool (*isMoving)(const Node&))
{
    // A negative `from` starts at 0. Move passes `before` minus the folder count, so a `before`
    // among the folders makes the channel search start at the first channel.
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < nodes.size(); ++i)
        if (!isMoving(*nodes[i]))
            return nodes[i].get();
    return nullptr;
}

} // namespace

TReadingModel::TReadingModel(QObject* parent) : QObject(parent) {}

TReadingModel::~TReadingModel() = default;

TReadingChannel* TReadingModel::FindChannel(std::int32_t id) const
{
    const auto found = FChannelsById.find(id);
    return found != FChannelsById.end() ? found->second : nullptr;
}

std::vector<TReadingChannel*> TReadingModel::ChannelsOf(const TReadingFolder& folder) const
{
    std::vector<TReadingChannel*> channels;
    // Depth first: a folder's sub-folders contribute their channels before the folder's own
    // channels.
    const std::function<void(const TReadingFolder&)> collect = [&](const TReadingFolder& at) {
        for (const auto& sub : at.FFolders)
            collect(*sub);
        for (const auto& channel : at.FChannels)
            channels.push_back(channel.get());
    };
    collect(folder);
    return channels;
}

std::vector<TFolderRecord> TReadingModel::FolderRecords() const
{
    std::vector<TFolderRecord> records;
    // Pre-order with the top excluded: each folder's record comes before those of its sub-folders.
    const std::function<void(const TReadingFolder&)> collect = [&](const TReadingFolder& at) {
        for (const auto& sub : at.FFolders) {
            records.push_back({sub->Path(), sub->Expanded(), sub->Account()});
            collect(*sub);
        }
    };
    collect(FTop);
    return records;
}

std::vector<TReadingFolder*> TReadingModel::Folders() const
{
    std::vector<TReadingFolder*> folders;
    const std::function<void(const TReadingFolder&)> collect = [&](const TReadingFolder& at) {
        for (const auto& sub : at.FFolders) {
            folders.push_back(sub.get());
            collect(*sub);
        }
    };
    collect(FTop);
    return folders;
}

// ---------------------------------------------------------------------------------------
// Channels

TReadingChannel& TReadingModel::AddChannel(std::unique_ptr<TXMLChannel> channel, TReadingFolder* folder)
{
    TReadingFolder& into = folder ? *folder : FTop;
    auto node = std::make_unique<TReadingChannel>(std::move(channel));
    TReadingChannel& added = *node;
    // Ids only grow, so a removed channel's id is never given out again. The model writes the id
    // and the folder path into the stored channel.
    added.FId = ++FLastId;
    added.FChannel->SetId(added.FId);
    added.FChannel->SetFolderPath(into.Path());
    // Every stored article is shown at first.
    added.FShown = added.FChannel->ArticleCount();
    added.FCounts = countShown(*added.FChannel, added.FShown);
    // The match state is set before the sums are taken, so the folders above receive the channel's
    // matching count with the rest.
    evaluateFilter(added);
    added.FParent = &into;
    added.FPosition = into.ChannelCount();

    // The new channel becomes the last child: its row is ChildCount before insertion, and its
    // position among channels is ChannelCount.
    const int row = into.ChildCount();
    tell(&TReadingModel::ChildrenAboutToBeInserted, &into, row, row);
    into.FChannels.push_back(std::move(node));
    // Registered between the two signals, so listeners of ChildrenInserted can find the channel by
    // id.
    FChannelsById[added.FId] = &added;
    tell(&TReadingModel::ChildrenInserted, &into, row, row);
    // Sums go up after the insert signals, and each folder above announces FolderChanged.
    addToFolders(&into, added.Sums(), true);
    noteTotal();
    return added;
}

TReadingChannel& TReadingModel::AddChannelToItsFolder(std::unique_ptr<TXMLChannel> channel)
{
    // EnsureFolderPath creates any folders still missing along the channel's stored path.
    TReadingFolder& folder = EnsureFolderPath(channel->FolderPath());
    return AddChannel(std::move(channel), &folder);
}

std::unique_ptr<TXMLChannel> TReadingModel::RemoveChannel(TReadingChannel& channel)
{
    TReadingFolder& folder = *channel.FParent;
    const int row = channel.Row();
    // Announced before anything changes, so listeners can still walk the channel being removed.
    tell(&TReadingModel::ChildrenAboutToBeRemoved, &folder, row, row);
    auto owned = std::move(folder.FChannels[static_cast<size_t>(channel.FPosition)]);
    folder.FChannels.erase(folder.FChannels.begin() + channel.FPosition);
    renumber(folder);
    FChannelsById.erase(owned->FId);
    tell(&TReadingModel::ChildrenRemoved, &folder, row, row);
    subtractFromFolders(&folder, owned->Sums(), true);
    noteTotal();
    // The caller gets the stored channel back; the tree node itself is destroyed on return.
    return std::move(owned->FChannel);
}

void TReadingModel::Clear()
{
    tell(&TReadingModel::AboutToBeReset);
    FTop.FFolders.clear();
    FTop.FChannels.clear();
    // Sums are reset directly because no subtraction runs; clearing the id map makes every
    // FindChannel fail.
    FTop.FSums = {};
    FChannelsById.clear();
    tell(&TReadingModel::Reset);
    noteTotal();
}

void TReadingModel::ChangeChannel(TReadingChannel& channel, const std::function<void(TXMLChannel&)>& edit)
{
    if (edit)
        edit(*channel.FChannel);
    // What the model keeps in the channel stays the model's.
    channel.FChannel->SetId(channel.FId);
    channel.FChannel->SetFolderPath(channel.FParent->Path());
    Q_ASSERT_X(channel.FChannel->ArticleCount() >= channel.FShown, "ChangeChannel",
               "shown articles went without notice; ChangeArticles changes articles");
    // recountChannel refreshes counts, the filter match and the folder sums together.
    recountChannel(channel);
    tell(&TReadingModel::ChannelChanged, &channel);
    noteTotal();
}

void TReadingModel::ChangeArticles(TReadingChannel& channel, const std::function<void(TXMLChannel&)>& edit, int shown)
{
    // The shown articles go before the change and come back after it, so that no view
    // reads an article that is changing.
    if (const int before = channel.FShown; before > 0) {
        tell(&TReadingModel::ArticlesAboutToBeRemoved, &channel, 0, before - 1);
        channel.FShown = 0;
        tell(&TReadingModel::ArticlesRemoved, &channel, 0, before - 1);
    }
    if (edit)
        edit(*channel.FChannel);
    channel.FChannel->SetId(channel.FId);
    channel.FChannel->SetFolderPath(channel.FParent->Path());
    // shown is clamped into 0..ArticleCount. Example: shown 50 with 30 stored articles shows 30,
    // and a negative value shows none.
    if (const int now = std::clamp(shown, 0, channel.FChannel->ArticleCount()); now > 0) {
        tell(&TReadingModel::ArticlesAboutToBeInserted, &channel, 0, now - 1);
        channel.FShown = now;
        tell(&TReadingModel::ArticlesInserted, &channel, 0, now - 1);
    }
    recountChannel(channel);
    tell(&TReadingModel::ChannelChanged, &channel);
    noteTotal();
}

void TReadingModel::SetPending(TReadingChannel& channel, bool pending)
{
    // An unchanged value emits nothing, so listeners schedule no rebuild.
    if (channel.FPending == pending)
        return;
    channel.FPending = pending;
    tell(&TReadingModel::ChannelChanged, &channel);
}

void TReadingModel::SetFailureText(TReadingChannel& channel, std::string text)
{
    if (channel.FFailureText == text)
        return;
    channel.FFailureText = std::move(text);
    tell(&TReadingModel::ChannelChanged, &channel);
}

void TReadingModel::SetAnnouncedRssLink(TReadingChannel& channel, std::string link)
{
    // Stored without any signal.
    channel.FAnnouncedRssLink = std::move(link);
}

// ---------------------------------------------------------------------------------------
// Articles

bool TReadingModel::SetArticleStatus(TReadingChannel& channel, int index, TArticleStatus status)
{
    TXMLArticle& article = *channel.FChannel->Article(index);
    if (article.Status() == status)
        return false;
    article.SetStatus(status);
    // Only a shown article enters the counts and folder sums, so only then are they recounted and
    // ArticlesChanged and ChannelChanged sent. ArticleStateChanged goes out either way.
    if (index < channel.FShown) {
        recountChannel(channel);
        tell(&TReadingModel::ArticlesChanged, &channel, index, index);
        tell(&TReadingModel::ChannelChanged, &channel);
        noteTotal();
    }
    tell(&TReadingModel::ArticleStateChanged, &channel, index);
    return true;
}

bool TReadingModel::SetArticleStarred(TReadingChannel& channel, int index, bool starred)
{
    TXMLArticle& article = *channel.FChannel->Article(index);
    if (article.Starred() == starred)
        return false;
    article.SetStarred(starred);
    // Starring changes no counts, so nothing is recounted. ChannelChanged goes out for every
    // change, shown or not, and the starred view covers all stored articles.
    if (index < channel.FShown)
        tell(&TReadingModel::ArticlesChanged, &channel, index, index);
    tell(&TReadingModel::ChannelChanged, &channel);
    tell(&TReadingModel::ArticleStateChanged, &channel, index);
    return true;
}

bool TReadingModel::MarkReadByLink(const std::string& link)
{
    // Only the first article with the link, in tree order, is handled. The result is false when
    // that article was already read or no article has the link.
    for (TReadingChannel* channel : ChannelsInTreeOrder()) {
        const TXMLChannel& stored = *channel->FChannel;
        for (int i = 0; i < stored.ArticleCount(); ++i)
            if (stored.Article(i)->Link() == link)
                return SetArticleStatus(*channel, i, asRead);
    }
    return false;
}

bool TReadingModel::MarkRead(TReadingChannel& channel)
{
    const bool changed = markRead(channel);
    noteTotal();
    return changed;
}

bool TReadingModel::markRead(TReadingChannel& channel)
{
    bool changed = false;
    TXMLChannel& stored = *channel.FChannel;
    // Every stored article is set to read, shown or not. changed records whether any was unread
    // before; the SetStatus call runs regardless of it.
    for (int i = 0; i < stored.ArticleCount(); ++i) {
        changed = changed || stored.Article(i)->Status() != asRead;
        stored.Article(i)->SetStatus(asRead);
    }
    // Nothing changed: no recount and no signals.
    if (!changed)
        return false;
    recountChannel(channel);
    if (channel.FShown > 0)
        tell(&TReadingModel::ArticlesChanged, &channel, 0, channel.FShown - 1);
    tell(&TReadingModel::ChannelChanged, &channel);
    return true;
}

bool TReadingModel::MarkRead(const TReadingFolder& folder)
{
    bool changed = false;
    // markRead is written first so it runs for every channel; `changed || markRead(...)` would
    // skip channels after the first change.
    for (TReadingChannel* channel : ChannelsOf(folder))
        changed = markRead(*channel) || changed;
    // One new total for the whole folder.
    noteTotal();
    return changed;
}

// ---------------------------------------------------------------------------------------
// Folders

TReadingFolder* TReadingModel::AddFolder(TReadingFolder& parent, const std::string& name)
{
    // An empty name or one already used by a sub-folder of the parent is refused with null.
    if (name.empty() || parent.FindFolder(name))
        return nullptr;
    return &insertFolder(parent, name, parent.FolderCount());
}

TReadingFolder& TReadingModel::insertFolder(TReadingFolder& parent, const std::string& name, int position)
{
    auto folder = std::make_unique<TReadingFolder>();
    TReadingFolder& added = *folder;
    added.FName = name;
    added.FParent = &parent;
    tell(&TReadingModel::ChildrenAboutToBeInserted, &parent, position, position);
    parent.FFolders.insert(parent.FFolders.begin() + position, std::move(folder));
    // Renumbered between the signals, since inserting in the middle shifts the later positions.
    renumber(parent);
    tell(&TReadingModel::ChildrenInserted, &parent, position, position);
    return added;
}

TReadingFolder& TReadingModel::EnsureFolderPath(const std::vector<std::string>& path)
{
    TReadingFolder* at = &FTop;
    for (const std::string& name : path) {
        // Empty names are skipped, so ["a","","b"] reaches a/b; an empty path returns the top.
        if (name.empty())
            continue;
        TReadingFolder* found = at->FindFolder(name);
        at = found ? found : &insertFolder(*at, name, at->FolderCount());
    }
    return *at;
}

void TReadingModel::ApplyFolderRecords(const std::vector<TFolderRecord>& records)
{
    // The sub-folders each folder should have first, in order.
    std::vector<std::pair<TReadingFolder*, std::vector<TReadingFolder*>>> wanted;
    for (const TFolderRecord& record : records) {
        TReadingFolder& folder = EnsureFolderPath(record.Path);
        // A path that leads to the top (empty, or only empty names) carries nothing to apply.
        if (folder.IsTop())
            continue;
        SetExpanded(folder, record.Expanded);
        folder.FAccount = record.Account;
        TReadingFolder* parent = folder.FParent;
        // wanted keeps parents in first-seen order, each with its children listed once in record
        // order.
        auto listed = std::find_if(wanted.begin(), wanted.end(), [&](const auto& entry) { return entry.first == parent; });
        if (listed == wanted.end())
            listed = wanted.insert(wanted.end(), {parent, {}});
        if (std::find(listed->second.begin(), listed->second.end(), &folder) == listed->second.end())
            listed->second.push_back(&folder);
    }
    for (auto& [parent, folders] : wanted) {
        bool inOrder = true;
        // Only the recorded folders are checked, as a prefix. Example: records [x,y] over current
        // [x,y,z] change nothing, while current [y,x] moves x and y to the front.
        for (size_t i = 0; i < folders.size(); ++i)
            inOrder = inOrder && parent->FFolders[i].get() == folders[i];
        if (!inOrder)
            Move(folders, {}, *parent, 0);
    }
}

bool TReadingModel::RenameFolder(TReadingFolder& folder, const std::string& name)
{
    if (folder.IsTop() || name.empty())
        return false;
    // The same name succeeds without signals; a sibling already holding the name refuses.
    if (name == folder.FName)
        return true;
    if (folder.FParent->FindFolder(name))
        return false;
    folder.FName = name;
    // Channels below take the new path.
    giveFolderPaths(folder);
    tell(&TReadingModel::FolderChanged, &folder);
    return true;
}

void TReadingModel::RemoveFolder(TReadingFolder& folder)
{
    if (folder.IsTop())
        return;
    // The whole change is bracketed by TreeAboutToBeRearranged and TreeRearranged, with no per-row
    // signals.
    tell(&TReadingModel::TreeAboutToBeRearranged);
    TReadingFolder& parent = *folder.FParent;
    const auto at = parent.FFolders.begin() + folder.FPosition;
    std::unique_ptr<TReadingFolder> removed = std::move(*at);
    parent.FFolders.erase(at);
    // The parent's sums hold the removed folder's already.
    mergeFolderInto(*removed, parent, removed->FPosition);
    giveFolderPaths(parent);
    tell(&TReadingModel::TreeRearranged);
    noteTotal();
}

void TReadingModel::mergeFolderInto(TReadingFolder& from, TReadingFolder& into, int folderPosition)
{
    int at = folderPosition;
    for (auto& sub : from.FFolders) {
        // A sub-folder whose name `into` already has merges into that folder recursively: its sums
        // are added, it is expanded if either was, and its children go to the end. Other
        // sub-folders are inserted in order from folderPosition. Channels always go to the end.
        if (TReadingFolder* same = into.FindFolder(sub->FName)) {
            // Only `same` gains here; folders above it already counted these sums through `from`.
            same->FSums += sub->FSums;
            same->FExpanded = same->FExpanded || sub->FExpanded;
            mergeFolderInto(*sub, *same, same->FolderCount());
            continue;
        }
        sub->FParent = &into;
        into.FFolders.insert(into.FFolders.begin() + at++, std::move(sub));
    }
    for (auto& channel : from.FChannels) {
        channel->FParent = &into;
        into.FChannels.push_back(std::move(channel));
    }
    from.FFolders.clear();
    from.FChannels.clear();
    renumber(into);
}

void TReadingModel::SetExpanded(TReadingFolder& folder, bool expanded)
{
    // The top has no expansion state.
    if (folder.IsTop() || folder.FExpanded == expanded)
        return;
    folder.FExpanded = expanded;
    tell(&TReadingModel::FolderExpansionChanged, &folder);
}

void TReadingModel::SetFolderAccount(TReadingFolder& folder, std::string account)
{
    // Stored without any signal.
    folder.FAccount = std::move(account);
}

void TReadingModel::SetFolderFailureText(TReadingFolder& folder, std::string text)
{
    if (folder.FFailureText == text)
        return;
    folder.FFailureText = std::move(text);
    tell(&TReadingModel::FolderChanged, &folder);
}

// ---------------------------------------------------------------------------------------
// Moves

bool TReadingModel::MoveAllowed(const std::vector<TReadingFolder*>& folders, const TReadingFolder& target) const
{
    // The target must be in the tree under FTop.
    if (!FTop.Holds(target))
        return false;
    std::unordered_set<const TReadingFolder*> moving(folders.begin(), folders.end());
    std::unordered_set<std::string> names;
    for (const TReadingFolder* folder : moving) {
        // A folder cannot move into itself or below itself, and two moving folders cannot share a
        // name.
        if (folder->IsTop() || folder->Holds(target) || !names.insert(folder->FName).second)
            return false;
        const TReadingFolder* same = target.FindFolder(folder->FName);
        // The target may already hold a folder of the same name only if that folder is moving too,
        // as when reordering within the target.
        if (same && !moving.count(same))
            return false;
    }
    return true;
}

bool TReadingModel::Move(const std::vector<TReadingFolder*>& folders, const std::vector<TReadingChannel*>& channels,
                         TReadingFolder& target, int before)
{
    if (!MoveAllowed(folders, target))
        return false;
    // Nothing to move counts as success, with no signals.
    if (folders.empty() && channels.empty())
        return true;
    // FMoveCheck, when set, can still refuse once the structural checks pass.
    if (FMoveCheck && !FMoveCheck(folders, channels, target))
        return false;
    tell(&TReadingModel::TreeAboutToBeRearranged);

    for (TReadingFolder* folder : folders)
        folder->FMoving = true;
    for (TReadingChannel* channel : channels)
        channel->FMoving = true;
    // The moved nodes go before the first child from `before` on that stays.
    TReadingFolder* folderAnchor = nullptr;
    TReadingChannel* channelAnchor = nullptr;
    // `before` counts folders first, then channels. Example: with 2 folders and 4 channels, before
    // 3 finds no staying folder from index 3, so folders append; the channel search starts at
    // index 1.
    if (before >= 0 && before < target.ChildCount()) {
        const auto moves = [](const auto& node) { return node.FMoving; };
        folderAnchor = firstStaying<TReadingFolder>(target.FFolders, before, moves);
        channelAnchor = firstStaying<TReadingChannel>(target.FChannels, before - target.FolderCount(), moves);
    }

    // The sums leave the folders above each moved node, then the nodes leave their folders.
    std::vector<TReadingFolder*> sources;
    // A node listed twice is detached only once. Channels leave before folders, so a channel
    // inside a moving folder subtracts from every folder up to the top before that folder is
    // detached.
    const auto leave = [&](TReadingNode& node) {
        if (node.FDetached)
            return;
        detachForMove(node);
        if (std::find(sources.begin(), sources.end(), node.FParent) == sources.end())
            sources.push_back(node.FParent);
    };
    for (TReadingChannel* channel : channels)
        leave(*channel);
    for (TReadingFolder* folder : folders)
        leave(*folder);
    std::vector<std::unique_ptr<TReadingFolder>> takenFolders;
    std::vector<std::unique_ptr<TReadingChannel>> takenChannels;
    // Each source loses its moving children, the rest keep their order, and the source is
    // renumbered.
    for (TReadingFolder* source : sources) {
        const auto isMoving = [](const TReadingNode& node) { return node.FMoving; };
        for (auto& folder : takeOut(source->FFolders, isMoving))
            takenFolders.push_back(std::move(folder));
        for (auto& channel : takeOut(source->FChannels, isMoving))
            takenChannels.push_back(std::move(channel));
        renumber(*source);
    }

    auto orderedFolders = inOrder(std::move(takenFolders), folders);
    auto orderedChannels = inOrder(std::move(takenChannels), channels);
    // Read after renumbering, so these are the anchors' new indexes.
    const int folderAt = folderAnchor ? folderAnchor->FPosition : target.FolderCount();
    const int channelAt = channelAnchor ? channelAnchor->FPosition : target.ChannelCount();
    // The moved nodes' sums are added above the target without FolderChanged, and the
    // rearrangement signal covers them.
    TNodeSums arriving;
    for (auto& folder : orderedFolders) {
        arriving += folder->FSums;
        folder->FParent = &target;
        folder->FMoving = folder->FDetached = false;
    }
    for (auto& channel : orderedChannels) {
        arriving += channel->Sums();
        channel->FParent = &target;
        channel->FMoving = channel->FDetached = false;
    }
    target.FFolders.insert(target.FFolders.begin() + folderAt, std::make_move_iterator(orderedFolders.begin()),
                           std::make_move_iterator(orderedFolders.end()));
    target.FChannels.insert(target.FChannels.begin() + channelAt, std::make_move_iterator(orderedChannels.begin()),
                            std::make_move_iterator(orderedChannels.end()));
    renumber(target);
    addToFolders(&target, arriving, false);
    const std::vector<std::string> targetPath = target.Path();
    // Moved channels, and every channel under a moved folder, take their new path.
    for (TReadingChannel* channel : channels)
        channel->FChannel->SetFolderPath(targetPath);
    for (TReadingFolder* folder : folders)
        giveFolderPaths(*folder);

    tell(&TReadingModel::TreeRearranged);
    noteTotal();
    return true;
}

void TReadingModel::detachForMove(TReadingNode& node)
{
    // The sums leave the parent and everything above it. FDetached is set afterwards, so later
    // subtractions from inside this node stop at it.
    const TNodeSums sums =
        node.IsFolder() ? static_cast<TReadingFolder&>(node).FSums : static_cast<TReadingChannel&>(node).Sums();
    subtractFromFolders(node.FParent, sums, false);
    node.FDetached = true;
}

// ---------------------------------------------------------------------------------------
// Filter

void TReadingModel::SetFilter(const TReadingFilter& filter)
{
    FFilter = filter;
    // Recomputes every channel's match and rebuilds MatchingChannels bottom-up from zero; the
    // other sums are untouched.
    const std::function<void(TReadingFolder&)> resum = [&](TReadingFolder& folder) {
        folder.FSums.MatchingChannels = 0;
        for (auto& sub : folder.FFolders) {
            resum(*sub);
            folder.FSums.MatchingChannels += sub->FSums.MatchingChannels;
        }
        for (auto& channel : folder.FChannels) {
            evaluateFilter(*channel);
            folder.FSums.MatchingChannels += channel->FMatches ? 1 : 0;
        }
    };
    resum(FTop);
    tell(&TReadingModel::FilterChanged);
}

bool TReadingModel::Shows(const TReadingNode& node) const
{
    // With no active filter every node shows. The top always shows, and any other folder shows
    // when a channel below it matches.
    if (!FFilter.IsActive())
        return true;
    if (node.IsChannel())
        return static_cast<const TReadingChannel&>(node).Matches();
    const auto& folder = static_cast<const TReadingFolder&>(node);
    return folder.IsTop() || folder.MatchingChannels() > 0;
}

bool TReadingModel::evaluateFilter(TReadingChannel& channel) const
{
    const bool before = channel.FMatches;
    std::vector<bool>& matches = channel.FArticleMatches;
    // One flag per shown article, all true when no filter is active. The result tells whether the
    // channel-level match flipped.
    matches.assign(static_cast<size_t>(channel.FShown), !FFilter.IsActive());
    if (!FFilter.IsActive()) {
        channel.FMatches = true;
        return before != channel.FMatches;
    }
    bool any = false;
    const bool byText = !FFilter.FoldedText().isEmpty();
    // Folded titles are fetched, and cached, only when there is search text.
    for (int i = 0; i < channel.FShown; ++i)
        if (FFilter.Admits(*channel.FChannel->Article(i),
                           byText ? channel.FFoldedTitles.Of(*channel.FChannel, i) : std::string_view()))
            matches[static_cast<size_t>(i)] = any = true;
    channel.FMatches = any;
    return before != channel.FMatches;
}

// ---------------------------------------------------------------------------------------
// Upkeep

void TReadingModel::recountChannel(TReadingChannel& channel)
{
    const TNodeSums before = channel.Sums();
    channel.FCounts = countShown(*channel.FChannel, channel.FShown);
    evaluateFilter(channel);
    const TNodeSums after = channel.Sums();
    // Only the difference goes up. Example: New falling from 3 to 1 adds -2 to every folder above.
    if (after == before)
        return;
    TNodeSums difference = after;
    difference -= before;
    addToFolders(channel.FParent, difference, true);
}

void TReadingModel::addToFolders(TReadingFolder* from, const TNodeSums& sums, bool notify)
{
    if (sums == TNodeSums{})
        return;
    // Walks up to the top, stopping after a detached folder, whose former ancestors already lost
    // its sums in detachForMove.
    for (TReadingFolder* folder = from; folder; folder = folder->FDetached ? nullptr : folder->FParent) {
        folder->FSums += sums;
        if (notify && !folder->IsTop())
            tell(&TReadingModel::FolderChanged, folder);
    }
}

void TReadingModel::subtractFromFolders(TReadingFolder* from, const TNodeSums& sums, bool notify)
{
    // Negated by subtracting from zero sums.
    TNodeSums negative;
    negative -= sums;
    addToFolders(from, negative, notify);
}

void TReadingModel::renumber(TReadingFolder& folder)
{
    // FPosition is the index among siblings of the same kind.
    for (size_t i = 0; i < folder.FFolders.size(); ++i)
        folder.FFolders[i]->FPosition = static_cast<int>(i);
    for (size_t i = 0; i < folder.FChannels.size(); ++i)
        folder.FChannels[i]->FPosition = static_cast<int>(i);
}

void TReadingModel::giveFolderPaths(const TReadingFolder& folder)
{
    const std::vector<std::string> path = folder.Path();
    for (const auto& channel : folder.FChannels)
        channel->FChannel->SetFolderPath(path);
    for (const auto& sub : folder.FFolders)
        giveFolderPaths(*sub);
}

void TReadingModel::noteTotal()
{
    // Skipped while quiet(); otherwise a signal goes out only when the top's total differs from
    // the last one reported.
    if (quiet())
        return;
    const int total = FTop.Counts().Total();
    if (total == FLastTotal)
        return;
    FLastTotal = total;
    emit TotalChanged(total);
}

TReadingModel::TBulkChange::TBulkChange(TReadingModel& model) : FModel(model)
{
    // Only the outermost TBulkChange emits AboutToBeReset; nested ones only raise the depth.
    if (FModel.FBulkDepth++ == 0)
        emit FModel.AboutToBeReset();
}

TReadingModel::TBulkChange::~TBulkChange()
{
    // The last one to end emits Reset and reports the total.
    if (--FModel.FBulkDepth > 0)
        return;
    emit FModel.Reset();
    FModel.noteTotal();
}
