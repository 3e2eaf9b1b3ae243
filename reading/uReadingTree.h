#pragma once
// The nodes of the reading model: folders that hold sub-folders and channels, and the
// channels that own their stored TXMLChannel with its articles. Only TReadingModel changes
// them; everyone else reads them through const members.
//
// A folder's children are its sub-folders first, then its channels, each in their order;
// Row() is a node's position among them.

#include "reading/uFoldedTitles.h"
#include "store/tpChannel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TReadingFolder;
class TReadingModel;

// New and unread articles among the shown ones of a channel, or summed over a folder.
struct TArticleCounts {
    int New = 0;    // asNew
    int Unread = 0; // asUnread (not new)

    // What the tree shows beside a title.
    int Total() const { return New + Unread; }
    TArticleCounts& operator+=(const TArticleCounts& other);
    TArticleCounts& operator-=(const TArticleCounts& other);
    bool operator==(const TArticleCounts&) const = default;
};

// What a channel's lamp shows.
enum class TChannelLamp : std::uint8_t {
    Fresh,   // the last refresh brought its feed (or none was tried)
    Pending, // waits for its download
    Failed,  // the last refresh failed
};

// The counts and filter matches a node adds to every folder above it.
struct TNodeSums {
    TArticleCounts Counts;
    int MatchingChannels = 0; // channels that the model's filter admits

    TNodeSums& operator+=(const TNodeSums& other);
    TNodeSums& operator-=(const TNodeSums& other);
    bool operator==(const TNodeSums&) const = default;
};

enum class TReadingNodeKind : std::uint8_t { Folder, Channel };

class TReadingNode {
public:
    TReadingNodeKind Kind() const { return FKind; }
    bool IsFolder() const { return FKind == TReadingNodeKind::Folder; }
    bool IsChannel() const { return FKind == TReadingNodeKind::Channel; }
    // The folder that holds the node; none for the top folder.
    TReadingFolder* Parent() const { return FParent; }
    // The position among the parent's children (sub-folders first, then channels).
    int Row() const;
    // The folders above the node, the top folder not counted.
    int Depth() const;

protected:
    explicit TReadingNode(TReadingNodeKind kind) : FKind(kind) {}
    ~TReadingNode() = default;
    TReadingNode(const TReadingNode&) = delete;
    TReadingNode& operator=(const TReadingNode&) = delete;

private:
    friend class TReadingModel;
    TReadingNodeKind FKind;
    TReadingFolder* FParent = nullptr;
    int FPosition = 0;      // in the parent's sub-folders or in its channels
    bool FMoving = false;   // chosen for the move in progress
    bool FDetached = false; // its sums have left the folders above it during a move
};

class TReadingChannel : public TReadingNode {
public:
    explicit TReadingChannel(std::unique_ptr<TXMLChannel> channel);

    // The stored channel with its articles; its FolderPath names the folder holding it.
    const TXMLChannel& Channel() const { return *FChannel; }
    TReadingFolder* Folder() const { return Parent(); }
    // The channel's identifier for this run (also its download's).
    std::int32_t Id() const { return FId; }

    // The articles from the top that the tree shows (every article the channel holds, but
    // while its articles are being replaced); the counts and the filter look at these only.
    int ShownArticles() const { return FShown; }
    TArticleCounts Counts() const { return FCounts; }

    bool Pending() const { return FPending; }
    // Why the last refresh failed, for the hint; empty when it did not.
    const std::string& FailureText() const { return FFailureText; }
    TChannelLamp Lamp() const;
    // The feed address a page announced and the channel took over; empty when the user
    // gave the address.
    const std::string& AnnouncedRssLink() const { return FAnnouncedRssLink; }

    // Whether the model's filter admits the channel (every channel while no filter is on,
    // else one with an admitted shown article), and a shown article.
    bool Matches() const { return FMatches; }
    bool ArticleMatches(int index) const;

    TNodeSums Sums() const { return {FCounts, FMatches ? 1 : 0}; }

private:
    friend class TReadingModel;
    std::unique_ptr<TXMLChannel> FChannel;
    std::int32_t FId = 0;
    int FShown = 0;
    TArticleCounts FCounts;
    bool FPending = false;
    std::string FFailureText;
    std::string FAnnouncedRssLink;
    bool FMatches = true;
    std::vector<bool> FArticleMatches; // [i]: the filter admits shown article i
    TFoldedTitles FFoldedTitles;       // the titles as the filter compares them
};

class TReadingFolder : public TReadingNode {
public:
    TReadingFolder() : TReadingNode(TReadingNodeKind::Folder) {}

    // The folder's name; empty for the top folder only.
    const std::string& Name() const { return FName; }
    bool IsTop() const { return Parent() == nullptr; }
    bool Expanded() const { return FExpanded; }
    // The kind of synced account whose folder this is; empty for the user's own folders.
    const std::string& Account() const { return FAccount; }
    // Why the account's last sync failed; empty when it did not.
    const std::string& FailureText() const { return FFailureText; }
    // The names from the top down; empty for the top folder.
    std::vector<std::string> Path() const;

    int FolderCount() const { return static_cast<int>(FFolders.size()); }
    TReadingFolder* FolderAt(int index) const { return FFolders.at(static_cast<size_t>(index)).get(); }
    int ChannelCount() const { return static_cast<int>(FChannels.size()); }
    TReadingChannel* ChannelAt(int index) const { return FChannels.at(static_cast<size_t>(index)).get(); }
    int ChildCount() const { return FolderCount() + ChannelCount(); }
    // The child at a Row(): a sub-folder or a channel.
    TReadingNode* ChildAt(int row) const;

    // The sub-folder with exactly this name, or none.
    TReadingFolder* FindFolder(const std::string& name) const;
    // True for this folder and every folder and channel below it.
    bool Holds(const TReadingNode& node) const;

    // The sums over every channel below the folder.
    TArticleCounts Counts() const { return FSums.Counts; }
    // The channels below the folder that the model's filter admits.
    int MatchingChannels() const { return FSums.MatchingChannels; }
    const TNodeSums& Sums() const { return FSums; }

private:
    friend class TReadingModel;
    std::string FName;
    bool FExpanded = true;
    std::string FAccount;
    std::string FFailureText;
    std::vector<std::unique_ptr<TReadingFolder>> FFolders;
    std::vector<std::unique_ptr<TReadingChannel>> FChannels;
    TNodeSums FSums;
};
