#pragma once
// The synced account in the reading model: a folder of its own at the top (marked with the
// account's kind, so that data.xml keeps it as the account's), the server's categories as
// folders in it, and a channel for each of the server's feeds holding the server's
// articles; channel and articles carry their ids on the server. The user's changes to
// them (read, unread, starred, marked read at once, a channel added or deleted) become
// changes for the server in the queue, which a sync sends.
//
// While the bridge applies the server's state to the model it changes articles itself;
// those changes are the server's already and are never queued back.

#include "reading/uReadingModel.h"
#include "sync/uSyncQueue.h"
#include "sync/uSyncState.h"

#include <QHash>
#include <QString>

#include <vector>

// Whether the node lies in a synced account's folder (the folder itself included).
bool InSyncedAccount(const TReadingNode& node);
// The synced account's folder at the top; none while there is none.
TReadingFolder* SyncedAccountFolder(const TReadingModel& model);

// Why a move is refused: the server has no call that moves a feed to another category, so
// nothing moves into, out of or inside the account's folder. Empty when the move may be made.
QString SyncedMoveRefusal(const std::vector<TReadingFolder*>& folders, const std::vector<TReadingChannel*>& channels,
                          const TReadingFolder& target);

class TSyncModelBridge {
public:
    // The account folder's name when the first sync makes it (the user may rename it).
    static const char* const FolderName;

    TSyncModelBridge(TReadingModel& model, TSyncQueue& queue);

    // What the server knows, before any sync of this run: its categories and its articles'
    // flags (with the changes still queued over them). The model is not changed.
    void Know(const TSyncState& state);
    // Makes the account's part of the model show the state: its folder (made when
    // missing), a folder per category, a channel per feed (those the server no longer has
    // go), each with its newest keptArticles articles and its starred ones. The changes
    // still in the queue stay as the user made them.
    void Apply(const TSyncState& state, int keptArticles);

    // The user changed the state of an article: queues what the server does not have yet.
    void NoteArticleState(const TReadingChannel& channel, int index);
    // Before the articles of the channel, or of every channel below the folder, are marked
    // read at once: a catch-up of each account feed among them.
    void NoteMarkRead(const TReadingChannel& channel);
    void NoteMarkRead(const TReadingFolder& folder);
    // A channel was added to the account's folder or one of its categories: subscribes to
    // its feed there. Channels of the server's own are left alone.
    void NoteChannelAdded(const TReadingChannel& channel);
    // A channel of the account is being deleted: unsubscribes from its feed.
    void NoteChannelRemoved(const TReadingChannel& channel);

    // The account was removed: its folder stays as an ordinary one with every channel and
    // article, the channels become the user's own (refreshed from their feeds, no longer
    // tied to the server's feeds), and the changes for the server are dropped.
    void ForgetAccount();

    bool Applying() const { return FApplying; }
    // The account's folder at the top, made (with FolderName) when missing.
    TReadingFolder& AccountFolder();

private:
    struct TFlags {
        bool Read = false;
        bool Starred = false;
    };
    // The server's state with the queued changes over it.
    void knowFlags(const TSyncState& state);
    void knowCategories(const TSyncState& state);
    TReadingFolder& folderOfCategory(TReadingFolder& account, qint64 categoryId);
    qint64 categoryOf(const TReadingFolder& folder) const;
    // The account's channels by feed id; channels added by the user and not yet on the
    // server are adopted by their feed's address.
    QHash<qint64, TReadingChannel*> channelsByFeed(TReadingFolder& account, const TSyncState& state);
    TReadingChannel& addChannel(const TRemoteFeed& feed, TReadingFolder& folder);
    void applyArticles(TReadingChannel& channel, std::vector<const TRemoteArticle*> articles, int keptArticles);
    void removeGoneFeeds(TReadingFolder& account, const TSyncState& state);
    void removeEmptyCategoryFolders(TReadingFolder& account);

    TReadingModel& FModel;
    TSyncQueue& FQueue;
    QHash<qint64, TFlags> FKnown;            // by article id
    QHash<QString, qint64> FCategoryByName;  // the server's categories by their title
    QHash<qint64, QString> FCategoryNames;
    bool FApplying = false;
};
