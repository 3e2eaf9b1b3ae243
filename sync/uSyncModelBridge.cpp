/*
 * Carries data both ways between the reading model and a Tiny Tiny RSS account. Apply lays the
 * server's state into the account's folder: it creates, moves, renames and removes channels and
 * category folders, and rebuilds their articles. The Note methods turn the user's edits in that
 * folder into changes on the queue. FKnown holds each article's read and starred flags as the
 * server has them, with queued changes laid over them, and the Note methods queue only what
 * differs from it. FApplying is set during Apply, so Note calls made meanwhile queue nothing.
 */
#include "sync/uSyncModelBridge.h"

#include "settings/uSyncAccount.h"

#include <QCoreApplication>

#include <algorithm>

// When AddFolder gives null for this name, AccountFolder tries "Tiny Tiny RSS (2)", then "(3)",
// and so on.
const char* const TSyncModelBridge::FolderName = "Tiny Tiny RSS";

// Walks from the node up through its parents; a folder with any non-empty account counts, not only
// a Tiny Tiny RSS one.
bool InSyncedAccount(const TReadingNode& node)
{
    for (const TReadingNode* at = &node; at; at = at->Parent())
        if (at->IsFolder() && !static_cast<const TReadingFolder*>(at)->Account().empty())
            return true;
    return false;
}

// Looks only at the folders directly under the top and returns the first one marked with the Tiny
// Tiny RSS service.
TReadingFolder* SyncedAccountFolder(const TReadingModel& model)
{
    const TReadingFolder& top = model.Top();
    for (int i = 0; i < top.FolderCount(); ++i)
        if (top.FolderAt(i)->Account() == TtRssService)
            return top.FolderAt(i);
    return nullptr;
}

// Returns the refusal text, or an empty string when the move may go ahead. Reordering is allowed:
// an account folder among the top folders, a folder within its own parent, a channel within its
// own folder. Any other move that touches an account is refused. For example, a channel moved from
// an ordinary folder into a category inside the account makes intoAccount true, so the move is
// refused.
QString SyncedMoveRefusal(const std::vector<TReadingFolder*>& folders, const std::vector<TReadingChannel*>& channels,
                          const TReadingFolder& target)
{
    const QString refusal = QCoreApplication::translate(
        "SyncModelBridge", "The channels and folders of a Tiny Tiny RSS account cannot be moved into another category, "
                           "into the account or out of it: the server does not allow it. Add the channel where you "
                           "want it and delete the old one.");
    const bool intoAccount = InSyncedAccount(target);
    for (const TReadingFolder* folder : folders) {
        const bool accountItself = !folder->Account().empty();
        // The account's folder among the folders at the top, a category among the others.
        if ((accountItself && target.IsTop()) || (!accountItself && folder->Parent() == &target))
            continue;
        if (accountItself || intoAccount || InSyncedAccount(*folder))
            return refusal;
    }
    for (const TReadingChannel* channel : channels) {
        if (channel->Folder() == &target)
            continue; // another place in the same folder
        if (intoAccount || InSyncedAccount(*channel))
            return refusal;
    }
    return {};
}

// Holds references only, so the model and the queue must outlive the bridge.
TSyncModelBridge::TSyncModelBridge(TReadingModel& model, TSyncQueue& queue)
    : FModel(model)
    , FQueue(queue)
{
}

// Refreshes the lookup tables without touching the model.
void TSyncModelBridge::Know(const TSyncState& state)
{
    knowCategories(state);
    knowFlags(state);
}

// Skips categories with an id of 0 or below and those without a title. For a repeated title, the
// later category replaces the earlier one in FCategoryByName.
void TSyncModelBridge::knowCategories(const TSyncState& state)
{
    FCategoryByName.clear();
    FCategoryNames.clear();
    for (const TRemoteCategory& category : state.Categories) {
        if (category.Id <= 0 || category.Title.isEmpty())
            continue;
        FCategoryByName.insert(category.Title, category.Id);
        FCategoryNames.insert(category.Id, category.Title);
    }
}

// The server's flags go in first and the queued changes over them, in queue order. CatchUp marks
// an article read whatever its Value. Ids the state does not list are skipped. For example, if the
// server has article 7 unread and the queue holds SetRead true for 7, FKnown shows 7 as read.
void TSyncModelBridge::knowFlags(const TSyncState& state)
{
    FKnown.clear();
    FKnown.reserve(state.Articles.size());
    for (const TRemoteArticle& article : state.Articles)
        FKnown.insert(article.Id, {!article.Unread, article.Starred});
    // What the user did that the server has not taken yet stays as they did it.
    for (const TSyncChange& change : FQueue.Changes()) {
        switch (change.Kind) {
        case TSyncChangeKind::SetRead:
        case TSyncChangeKind::SetStarred:
        case TSyncChangeKind::CatchUp:
            for (qint64 id : change.Articles) {
                auto known = FKnown.find(id);
                if (known == FKnown.end())
                    continue;
                if (change.Kind == TSyncChangeKind::SetStarred)
                    known->Starred = change.Value;
                else
                    known->Read = change.Kind == TSyncChangeKind::CatchUp || change.Value;
            }
            break;
        case TSyncChangeKind::Subscribe:
        case TSyncChangeKind::Unsubscribe:
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------
// The server's state into the model

void TSyncModelBridge::Apply(const TSyncState& state, int keptArticles)
{
    // The guard clears FApplying even when Apply throws.
    FApplying = true;
    struct TEnd {
        bool& Applying;
        ~TEnd() { Applying = false; }
    } end{FApplying};

    knowCategories(state);
    knowFlags(state);
    TReadingFolder& account = AccountFolder();
    // Linking waiting channels by address happens before removeGoneFeeds, so a channel matched
    // here gets its feed id and is kept.
    QHash<qint64, TReadingChannel*> channels = channelsByFeed(account, state);
    removeGoneFeeds(account, state);

    // The pointers point into state.Articles, so they are valid only while the state is.
    QHash<qint64, std::vector<const TRemoteArticle*>> articlesByFeed;
    for (const TRemoteArticle& article : state.Articles)
        articlesByFeed[article.FeedId].push_back(&article);
    for (const TRemoteFeed& feed : state.Feeds) {
        // A feed with no known category goes straight into the account folder.
        TReadingFolder& folder = folderOfCategory(account, feed.CategoryId);
        TReadingChannel* channel = channels.value(feed.Id);
        if (!channel)
            channel = &addChannel(feed, folder);
        if (channel->Folder() != &folder)
            FModel.Move({}, {channel}, folder);
        if (channel->Channel().Title() != feed.Title.toStdString())
            FModel.ChangeChannel(*channel, [&](TXMLChannel& stored) { stored.SetTitle(feed.Title.toStdString()); });
        // A feed without articles gets an empty list, which empties its channel.
        applyArticles(*channel, articlesByFeed.value(feed.Id), keptArticles);
    }
    // Runs last, after every feed has found its folder, so only folders left empty by this pass
    // are removed.
    removeEmptyCategoryFolders(account);
}

TReadingFolder& TSyncModelBridge::AccountFolder()
{
    if (TReadingFolder* folder = SyncedAccountFolder(FModel))
        return *folder;
    std::string name = FolderName;
    // AddFolder giving null moves on to the numbered names below.
    TReadingFolder* folder = FModel.AddFolder(FModel.Top(), name);
    for (int n = 2; !folder; ++n)
        folder = FModel.AddFolder(FModel.Top(), name + " (" + std::to_string(n) + ")");
    FModel.SetFolderAccount(*folder, TtRssService);
    return *folder;
}

// Drops every queued change, clears the tables and unlinks the account's channels. It also clears
// the folder's failure text and account mark, so the folder stays as an ordinary folder that keeps
// its channels.
void TSyncModelBridge::ForgetAccount()
{
    FQueue.RemoveFirst(FQueue.Changes().size());
    FKnown.clear();
    FCategoryByName.clear();
    FCategoryNames.clear();
    TReadingFolder* account = SyncedAccountFolder(FModel);
    if (!account)
        return;
    for (TReadingChannel* channel : FModel.ChannelsOf(*account))
        FModel.ChangeChannel(*channel, [](TXMLChannel& stored) { stored.SetSyncFeedId(0); });
    FModel.SetFolderFailureText(*account, std::string());
    FModel.SetFolderAccount(*account, std::string());
}

// Category 0 or an unknown id gives an empty name and so the account folder. An existing subfolder
// of that name is reused. If creating a new one fails, the account folder is used.
TReadingFolder& TSyncModelBridge::folderOfCategory(TReadingFolder& account, qint64 categoryId)
{
    const std::string name = FCategoryNames.value(categoryId).toStdString();
    if (name.empty())
        return account; // "Uncategorized", or a category the server did not list
    if (TReadingFolder* folder = account.FindFolder(name))
        return *folder;
    TReadingFolder* made = FModel.AddFolder(account, name);
    return made ? *made : account;
}

// The account folder itself and folders whose name is not a known category both give 0.
qint64 TSyncModelBridge::categoryOf(const TReadingFolder& folder) const
{
    if (!folder.Account().empty())
        return 0;
    return FCategoryByName.value(QString::fromStdString(folder.Name()), 0);
}

// Walks every channel of the model. The first channel that has a given feed id claims it, and
// later ones with the same id are left out. Unlinked channels inside the account are then matched
// by address to a feed not yet claimed; each gets that feed's id and an auto-load value of 0.
QHash<qint64, TReadingChannel*> TSyncModelBridge::channelsByFeed(TReadingFolder& account, const TSyncState& state)
{
    QHash<qint64, TReadingChannel*> byFeed;
    std::vector<TReadingChannel*> waiting; // added here, not yet known to be on the server
    // Also those a removed account folder left behind: they go back into the account's.
    for (TReadingChannel* channel : FModel.ChannelsInTreeOrder()) {
        if (const qint64 feed = channel->Channel().SyncFeedId(); feed != 0 && !byFeed.contains(feed))
            byFeed.insert(feed, channel);
        else if (feed == 0 && account.Holds(*channel))
            waiting.push_back(channel);
    }
    for (TReadingChannel* channel : waiting) {
        const QString address = QString::fromStdString(channel->Channel().RssLink());
        for (const TRemoteFeed& feed : state.Feeds) {
            if (feed.FeedUrl != address || byFeed.contains(feed.Id))
                continue;
            FModel.ChangeChannel(*channel, [&](TXMLChannel& stored) {
                stored.SetSyncFeedId(feed.Id);
                stored.SetAutoLoad(0);
            });
            byFeed.insert(feed.Id, channel);
            break;
        }
    }
    return byFeed;
}

// The feed id is set before the channel enters the model, so it is already linked when added.
TReadingChannel& TSyncModelBridge::addChannel(const TRemoteFeed& feed, TReadingFolder& folder)
{
    auto channel = std::make_unique<TXMLChannel>(feed.Title.toStdString(), std::string(), std::string(),
                                                 feed.FeedUrl.toStdString());
    channel->SetSyncFeedId(feed.Id);
    return FModel.AddChannel(std::move(channel), &folder);
}

// Removes only linked channels of the account whose feed id the state no longer has; unlinked ones
// stay.
void TSyncModelBridge::removeGoneFeeds(TReadingFolder& account, const TSyncState& state)
{
    for (TReadingChannel* channel : FModel.ChannelsOf(account)) {
        const qint64 feed = channel->Channel().SyncFeedId();
        if (feed != 0 && !state.Feeds.contains(feed))
            FModel.RemoveChannel(*channel);
    }
}

// Only direct subfolders are checked. They are collected first so that removing them does not
// shift the indexes the loop walks.
void TSyncModelBridge::removeEmptyCategoryFolders(TReadingFolder& account)
{
    std::vector<TReadingFolder*> empty;
    for (int i = 0; i < account.FolderCount(); ++i) {
        TReadingFolder* folder = account.FolderAt(i);
        if (folder->ChildCount() == 0 && !FCategoryByName.contains(QString::fromStdString(folder->Name())))
            empty.push_back(folder);
    }
    for (TReadingFolder* folder : empty)
        FModel.RemoveFolder(*folder);
}

namespace {

// An invalid date is stored as 0, and enclosures without an address are left out.
void FillArticle(TXMLArticle& article, const TRemoteArticle& remote, bool starred)
{
    article.SetDate(remote.Updated.isValid() ? remote.Updated.toSecsSinceEpoch() : 0);
    article.SetAuthor(remote.Author.toStdString());
    std::vector<TEnclosure> enclosures;
    for (const TRemoteEnclosure& enclosure : remote.Enclosures)
        if (!enclosure.Url.isEmpty())
            enclosures.push_back({enclosure.Url.toStdString(), enclosure.Type.toStdString(), -1});
    article.SetEnclosures(std::move(enclosures));
    article.SetStarred(starred);
    article.SetSyncId(remote.Id);
}

} // namespace

// The channel's articles newest first: the first keptArticles, and starred ones beyond them.
// When the same articles are there already, only their read state changes; else the
// articles are laid out anew, each keeping its state here (new stays new), and those the
// server sends for the first time come unread as new.
void TSyncModelBridge::applyArticles(TReadingChannel& channel, std::vector<const TRemoteArticle*> articles,
                                     int keptArticles)
{
    // Newest first; when two articles have the same time, the higher id comes first.
    std::sort(articles.begin(), articles.end(), [](const TRemoteArticle* a, const TRemoteArticle* b) {
        return a->Updated != b->Updated ? a->Updated > b->Updated : a->Id > b->Id;
    });
    // For example, with keptArticles 2 and articles A, B, C (starred), D, the kept list is A, B,
    // C. Starred here includes queued changes.
    std::vector<const TRemoteArticle*> kept;
    for (const TRemoteArticle* article : articles)
        if (static_cast<int>(kept.size()) < keptArticles || FKnown.value(article->Id).Starred)
            kept.push_back(article);

    const TXMLChannel& stored = channel.Channel();
    // Same means the same count and, at each position, the same id, starred flag and title.
    bool same = stored.ArticleCount() == static_cast<int>(kept.size());
    for (int i = 0; same && i < stored.ArticleCount(); ++i) {
        const TXMLArticle& here = *stored.Article(i);
        same = here.SyncId() == kept[i]->Id && here.Starred() == FKnown.value(kept[i]->Id).Starred
            && here.Title() == kept[i]->Title.toStdString();
    }
    // Only the read flag is synced. A local status other than asRead stays when the article is
    // unread, so a new article stays new.
    if (same) {
        for (int i = 0; i < stored.ArticleCount(); ++i) {
            const bool read = FKnown.value(kept[i]->Id).Read;
            const TArticleStatus status = stored.Article(i)->Status();
            if (read && status != asRead)
                FModel.SetArticleStatus(channel, i, asRead);
            else if (!read && status == asRead)
                FModel.SetArticleStatus(channel, i, asUnread);
        }
        return;
    }

    // Local statuses by sync id, so each rebuilt article can keep its status.
    QHash<qint64, TArticleStatus> before;
    for (int i = 0; i < stored.ArticleCount(); ++i)
        if (const qint64 id = stored.Article(i)->SyncId())
            before.insert(id, stored.Article(i)->Status());
    const int shown = static_cast<int>(kept.size());
    FModel.ChangeArticles(
        channel,
        [&](TXMLChannel& edited) {
            edited.ClearArticles();
            for (const TRemoteArticle* remote : kept) {
                const TFlags flags = FKnown.value(remote->Id);
                // Read gives asRead. Otherwise, an article not seen before becomes asNew, one read
                // here but unread on the server becomes asUnread, and any other article keeps its
                // status.
                TArticleStatus status = asRead;
                if (!flags.Read) {
                    const auto known = before.constFind(remote->Id);
                    status = known == before.constEnd() ? asNew : *known == asRead ? asUnread : *known;
                }
                TXMLArticle* article = edited.AddArticle(remote->Title.toStdString(), remote->Link.toStdString(),
                                                         remote->Content.toStdString(), status);
                FillArticle(*article, *remote, flags.Starred);
            }
        },
        shown);
}

// ---------------------------------------------------------------------------------------
// The user's changes to the server

void TSyncModelBridge::NoteArticleState(const TReadingChannel& channel, int index)
{
    // Returns early during Apply, outside an account, for an index out of range, and for an
    // article without a sync id.
    if (FApplying || !InSyncedAccount(channel) || index < 0 || index >= channel.Channel().ArticleCount())
        return;
    const TXMLArticle& article = *channel.Channel().Article(index);
    const qint64 id = article.SyncId();
    if (id == 0)
        return;
    // For example, if FKnown has the article as unread and starred and the user reads it, only a
    // Read change is queued.
    const TFlags now{article.Status() == asRead, article.Starred()};
    const auto known = FKnown.constFind(id);
    if (known == FKnown.constEnd() || known->Read != now.Read)
        FQueue.Append(TSyncChange::Read({id}, now.Read));
    if (known == FKnown.constEnd() || known->Starred != now.Starred)
        FQueue.Append(TSyncChange::Starred({id}, now.Starred));
    FKnown.insert(id, now);
}

void TSyncModelBridge::NoteMarkRead(const TReadingChannel& channel)
{
    const TXMLChannel& stored = channel.Channel();
    if (FApplying || !InSyncedAccount(channel) || stored.SyncFeedId() == 0)
        return;
    // Collects the linked articles that are not read; with none, nothing is queued.
    QList<qint64> unread;
    for (int i = 0; i < stored.ArticleCount(); ++i) {
        const TXMLArticle& article = *stored.Article(i);
        if (article.SyncId() != 0 && article.Status() != asRead)
            unread.append(article.SyncId());
    }
    if (unread.isEmpty())
        return;
    FQueue.Append(TSyncChange::CatchUp(stored.SyncFeedId(), false, unread));
    // operator[] creates an entry for any id FKnown did not yet have.
    for (qint64 id : unread)
        FKnown[id].Read = true;
}

// Each channel goes through the channel version, which applies its own checks.
void TSyncModelBridge::NoteMarkRead(const TReadingFolder& folder)
{
    for (const TReadingChannel* channel : FModel.ChannelsOf(folder))
        NoteMarkRead(*channel);
}

void TSyncModelBridge::NoteChannelAdded(const TReadingChannel& channel)
{
    // Queues only channels not yet linked that have an address, with the category taken from the
    // folder they were added to.
    if (FApplying || !InSyncedAccount(channel) || channel.Channel().SyncFeedId() != 0
        || channel.Channel().RssLink().empty())
        return;
    FQueue.Append(TSyncChange::Subscribe(QString::fromStdString(channel.Channel().RssLink()),
                                         categoryOf(*channel.Folder())));
}

void TSyncModelBridge::NoteChannelRemoved(const TReadingChannel& channel)
{
    const TXMLChannel& stored = channel.Channel();
    if (FApplying || !InSyncedAccount(channel) || (stored.SyncFeedId() == 0 && stored.RssLink().empty()))
        return;
    // Carries both the feed id, which is 0 for a channel not yet linked, and the address.
    FQueue.Append(TSyncChange::Unsubscribe(stored.SyncFeedId(), QString::fromStdString(stored.RssLink())));
}
