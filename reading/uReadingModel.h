#pragma once
// The reading model: the folders and channels the user reads, the states of their
// articles, the new and unread counts of every channel and folder, and the filter. The
// tree, the pages and the counts in the title and the tray are views of it: every change
// goes through the model, which keeps the counts up to date along the changed node's
// folders only, keeps each channel's FolderPath in step with where it is, and tells its
// views before and after each change in rows of the tree (sub-folders first, then
// channels; below a channel its shown articles).

#include "reading/uReadingFilter.h"
#include "reading/uReadingTree.h"
#include "store/tpFolder.h"

#include <QObject>

#include <functional>
#include <unordered_map>

class TReadingModel : public QObject {
    Q_OBJECT
public:
    explicit TReadingModel(QObject* parent = nullptr);
    ~TReadingModel() override;

    const TReadingFolder& Top() const { return FTop; }
    TReadingFolder& Top() { return FTop; }
    int ChannelCount() const { return static_cast<int>(FChannelsById.size()); }
    // The channel with this identifier, or none.
    TReadingChannel* FindChannel(std::int32_t id) const;
    // New and unread articles over every channel.
    TArticleCounts TotalCounts() const { return FTop.Counts(); }

    // Every channel in tree order: in each folder its sub-folders' channels first, then
    // its own.
    std::vector<TReadingChannel*> ChannelsInTreeOrder() const { return ChannelsOf(FTop); }
    std::vector<TReadingChannel*> ChannelsOf(const TReadingFolder& folder) const;
    // Every folder but the top in tree order, with its expansion (for saving).
    std::vector<TFolderRecord> FolderRecords() const;
    // Every folder but the top in tree order.
    std::vector<TReadingFolder*> Folders() const;

    // --- Channels
    // Appends the channel at the end of the folder's channels (the top when none), gives
    // it the next identifier, and shows every article it holds.
    TReadingChannel& AddChannel(std::unique_ptr<TXMLChannel> channel, TReadingFolder* folder = nullptr);
    // Appends the channel to the folder its FolderPath names, made when missing.
    TReadingChannel& AddChannelToItsFolder(std::unique_ptr<TXMLChannel> channel);
    // Removes the channel and gives back its stored channel.
    std::unique_ptr<TXMLChannel> RemoveChannel(TReadingChannel& channel);
    // Removes every folder and channel; identifiers are not given again.
    void Clear();

    // Changes the stored channel's texts or values; its articles stay (ChangeArticles
    // changes them).
    void ChangeChannel(TReadingChannel& channel, const std::function<void(TXMLChannel&)>& edit);
    // Changes the channel's articles (a merge of a downloaded feed, for one), then shows
    // the first `shown` of them (clamped to 0..the article count).
    void ChangeArticles(TReadingChannel& channel, const std::function<void(TXMLChannel&)>& edit, int shown);
    void SetPending(TReadingChannel& channel, bool pending);
    void SetFailureText(TReadingChannel& channel, std::string text);
    void SetAnnouncedRssLink(TReadingChannel& channel, std::string link);

    // --- Articles
    // Gives an article of the channel a state; true when it had another.
    bool SetArticleStatus(TReadingChannel& channel, int index, TArticleStatus status);
    // Stars an article of the channel or takes its star away; true when that changed it.
    bool SetArticleStarred(TReadingChannel& channel, int index, bool starred);
    // Marks the first article in tree order whose link is exactly this one read; true when
    // it was not read before.
    bool MarkReadByLink(const std::string& link);
    // Marks every article read (those not shown too): of a channel, of every channel below
    // a folder; true when any was not read before.
    bool MarkRead(TReadingChannel& channel);
    bool MarkRead(const TReadingFolder& folder);

    // --- Folders
    // Appends a sub-folder; none when the name is empty or a sibling has it.
    TReadingFolder* AddFolder(TReadingFolder& parent, const std::string& name);
    // The folder these names lead to from the top, made where missing; empty names are
    // passed over.
    TReadingFolder& EnsureFolderPath(const std::vector<std::string>& path);
    // Makes the folders of the records (where missing), gives them their expansion and puts
    // the sub-folders of each folder in the records' order (those the records do not name
    // after them).
    void ApplyFolderRecords(const std::vector<TFolderRecord>& records);
    // False (nothing changes) when the name is empty or another sibling has it.
    bool RenameFolder(TReadingFolder& folder, const std::string& name);
    // Removes a folder; its sub-folders take its place in its parent and its channels go
    // to the end of the parent's channels. A sub-folder whose name the parent already has
    // is merged into that one, in the same way.
    void RemoveFolder(TReadingFolder& folder);
    void SetExpanded(TReadingFolder& folder, bool expanded);
    // Marks the folder as a synced account's (empty: the user's own again).
    void SetFolderAccount(TReadingFolder& folder, std::string account);
    void SetFolderFailureText(TReadingFolder& folder, std::string text);

    // Moves folders and channels, in the order given, into the target folder before the
    // target's child at row `before` (-1: at the end); folders go among its sub-folders,
    // channels among its channels. Refused as a whole (false, nothing changes) when a
    // folder would go into itself or below itself, or when two sub-folders of the target
    // would have one name. Views get one notification for the whole move.
    bool Move(const std::vector<TReadingFolder*>& folders, const std::vector<TReadingChannel*>& channels,
              TReadingFolder& target, int before = -1);
    // Whether Move would take these folders into the target (channels go anywhere).
    bool MoveAllowed(const std::vector<TReadingFolder*>& folders, const TReadingFolder& target) const;
    // A check every Move asks before anything changes; false refuses the move (the check
    // tells the user why). None: every move MoveAllowed admits is made.
    using TMoveCheck = std::function<bool(const std::vector<TReadingFolder*>& folders,
                                          const std::vector<TReadingChannel*>& channels, const TReadingFolder& target)>;
    void SetMoveCheck(TMoveCheck check) { FMoveCheck = std::move(check); }

    // --- Filter
    const TReadingFilter& Filter() const { return FFilter; }
    // Applies the filter to every channel; each channel's Matches() and each folder's
    // MatchingChannels() follow it from now on.
    void SetFilter(const TReadingFilter& filter);
    // Whether the tree shows the node under the filter: everything while no filter is on,
    // else the channels it admits and the folders that hold one of them.
    bool Shows(const TReadingNode& node) const;

    // Many changes with one notification: while one of these lives, the views hear nothing
    // but a reset before and after (which drops their selection and expansion: meant for
    // filling the model at start).
    class TBulkChange {
    public:
        explicit TBulkChange(TReadingModel& model);
        ~TBulkChange();
        TBulkChange(const TBulkChange&) = delete;
        TBulkChange& operator=(const TBulkChange&) = delete;

    private:
        TReadingModel& FModel;
    };

signals:
    // Rows first..last of a folder's children (sub-folders first, then channels).
    void ChildrenAboutToBeInserted(const TReadingFolder* folder, int first, int last);
    void ChildrenInserted(const TReadingFolder* folder, int first, int last);
    void ChildrenAboutToBeRemoved(const TReadingFolder* folder, int first, int last);
    void ChildrenRemoved(const TReadingFolder* folder, int first, int last);
    // Shown articles first..last of a channel.
    void ArticlesAboutToBeInserted(const TReadingChannel* channel, int first, int last);
    void ArticlesInserted(const TReadingChannel* channel, int first, int last);
    void ArticlesAboutToBeRemoved(const TReadingChannel* channel, int first, int last);
    void ArticlesRemoved(const TReadingChannel* channel, int first, int last);
    void ArticlesChanged(const TReadingChannel* channel, int first, int last);
    // The user's state of one article changed (read, unread, new, starred), whether the
    // tree shows it or not; marking whole channels and folders read is not told here.
    void ArticleStateChanged(const TReadingChannel* channel, int index);
    // Folders and channels change places (a move, a removed folder): the nodes stay, their
    // rows and parents change; a removed folder is gone afterwards.
    void TreeAboutToBeRearranged();
    void TreeRearranged();
    void AboutToBeReset();
    void Reset();
    // A channel's texts, state or counts; a folder's name or sums.
    void ChannelChanged(const TReadingChannel* channel);
    void FolderChanged(const TReadingFolder* folder);
    void FolderExpansionChanged(const TReadingFolder* folder);
    // The filter was set: every channel and folder may match otherwise.
    void FilterChanged();
    // The number of new and unread articles over every channel.
    void TotalChanged(int total);

private:
    bool quiet() const { return FBulkDepth > 0; }
    // Emits a signal unless a bulk change is in progress.
    template <typename... Params, typename... Args>
    void tell(void (TReadingModel::*signal)(Params...), Args&&... args)
    {
        if (!quiet())
            (this->*signal)(std::forward<Args>(args)...);
    }
    void noteTotal();

    void giveFolderPaths(const TReadingFolder& folder);
    void renumber(TReadingFolder& folder);
    // Adds sums to every folder from `from` up to the top (or up to a folder whose own sums
    // have already left the folders above it), telling views about each.
    void addToFolders(TReadingFolder* from, const TNodeSums& sums, bool notify);
    void subtractFromFolders(TReadingFolder* from, const TNodeSums& sums, bool notify);
    // After a channel's articles or their states changed: its counts and filter match
    // again, the difference carried up its folders.
    void recountChannel(TReadingChannel& channel);
    bool evaluateFilter(TReadingChannel& channel) const;
    bool markRead(TReadingChannel& channel);

    TReadingFolder& insertFolder(TReadingFolder& parent, const std::string& name, int position);
    void mergeFolderInto(TReadingFolder& from, TReadingFolder& into, int folderPosition);
    void detachForMove(TReadingNode& node);
    void attachMoved(std::vector<std::unique_ptr<TReadingFolder>> folders,
                     std::vector<std::unique_ptr<TReadingChannel>> channels, TReadingFolder& target, int before);

    TReadingFolder FTop;
    std::unordered_map<std::int32_t, TReadingChannel*> FChannelsById;
    std::int32_t FLastId = 0;
    TReadingFilter FFilter;
    int FBulkDepth = 0;
    int FLastTotal = 0;
    TMoveCheck FMoveCheck;
};
