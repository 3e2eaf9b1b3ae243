/*
 * Gives the reading tree's nodes their derived answers: count arithmetic for the sums that folders
 * carry, a node's row and depth from its parent links, a channel's lamp and per-article filter
 * answer, and a folder's lookups over its children. Every upward walk follows Parent() and stops
 * at the folder without a parent. The results are only right while FParent and FPosition agree
 * with the vectors that own the nodes.
 */
#include "reading/uReadingTree.h"

#include <algorithm>

TArticleCounts& TArticleCounts::operator+=(const TArticleCounts& other)
{
    New += other.New;
    Unread += other.Unread;
    return *this;
}

TArticleCounts& TArticleCounts::operator-=(const TArticleCounts& other)
{
    New -= other.New;
    Unread -= other.Unread;
    return *this;
}

TNodeSums& TNodeSums::operator+=(const TNodeSums& other)
{
    Counts += other.Counts;
    MatchingChannels += other.MatchingChannels;
    return *this;
}

TNodeSums& TNodeSums::operator-=(const TNodeSums& other)
{
    Counts -= other.Counts;
    MatchingChannels -= other.MatchingChannels;
    return *this;
}

int TReadingNode::Row() const
{
    // Channels come after every sub-folder: with 2 sub-folders, the channel at FPosition 1 is row
    // 3.
    if (IsChannel() && FParent)
        return FParent->FolderCount() + FPosition;
    return FPosition;
}

int TReadingNode::Depth() const
{
    int depth = 0;
    // A node held directly by the top folder gets 0, and one inside a top-level folder gets 1.
    for (const TReadingFolder* folder = FParent; folder && !folder->IsTop(); folder = folder->Parent())
        ++depth;
    return depth;
}

TReadingChannel::TReadingChannel(std::unique_ptr<TXMLChannel> channel)
    : TReadingNode(TReadingNodeKind::Channel), FChannel(std::move(channel))
{
}

TChannelLamp TReadingChannel::Lamp() const
{
    // A pending download wins over the failure text of an earlier refresh.
    if (FPending)
        return TChannelLamp::Pending;
    return FFailureText.empty() ? TChannelLamp::Fresh : TChannelLamp::Failed;
}

bool TReadingChannel::ArticleMatches(int index) const
{
    // Both bounds are checked, so an index past the shown articles is false even while the vector
    // is longer.
    return index >= 0 && index < FShown && static_cast<size_t>(index) < FArticleMatches.size()
        && FArticleMatches[static_cast<size_t>(index)];
}

std::vector<std::string> TReadingFolder::Path() const
{
    std::vector<std::string> path;
    // The walk stops before the top folder, so the top folder's own empty name never enters the
    // path.
    for (const TReadingFolder* folder = this; !folder->IsTop(); folder = folder->Parent())
        path.push_back(folder->Name());
    std::reverse(path.begin(), path.end());
    return path;
}

TReadingNode* TReadingFolder::ChildAt(int row) const
{
    if (row < 0 || row >= ChildCount())
        return nullptr;
    if (row < FolderCount())
        return FolderAt(row);
    // With 2 sub-folders and 3 channels, row 4 is the channel at index 2.
    return ChannelAt(row - FolderCount());
}

TReadingFolder* TReadingFolder::FindFolder(const std::string& name) const
{
    for (const auto& folder : FFolders)
        if (folder->Name() == name)
            return folder.get();
    return nullptr;
}

bool TReadingFolder::Holds(const TReadingNode& node) const
{
    // The walk starts at the node itself, so a folder holds itself.
    for (const TReadingNode* at = &node; at; at = at->Parent())
        if (at == this)
            return true;
    return false;
}
