#pragma once
// Folders and channels in tree order: within each folder (and at the top) its sub-folders
// first, in their order, then its channels, in their order. Folder names are unique among
// siblings (compared exactly); an empty name is no folder, so an empty step of a path is
// left out.

#include "store/tpFolder.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using TFolderPath = std::vector<std::string>;

struct TFolderNode {
    std::string Name; // empty for the top
    bool Expanded = true;
    std::string Account; // as TFolderRecord::Account
    std::vector<std::unique_ptr<TFolderNode>> Folders;
    std::vector<std::size_t> Channels; // positions in the list the tree was built from
};

// `path` without its empty steps.
TFolderPath NormalizedFolderPath(const TFolderPath& path);

// The tree of `folders` (each listed among its siblings in the order given; a folder
// named twice keeps its first expansion) and of channels whose folders are
// channelPaths[0..]: a folder only a channel's path names, or only a listed folder's
// path passes through, is added after the folders listed before it, expanded.
std::unique_ptr<TFolderNode> BuildFolderTree(const std::vector<TFolderRecord>& folders,
                                             const std::vector<const TFolderPath*>& channelPaths);

// Goes through the tree in tree order; the top is not reported as a folder.
struct TFolderTreeVisitor {
    std::function<void(const TFolderNode& folder)> FolderStart;
    std::function<void(std::size_t channel)> Channel;
    std::function<void(const TFolderNode& folder)> FolderEnd;
};
void WalkFolderTree(const TFolderNode& top, const TFolderTreeVisitor& visitor);

// Every folder of the tree with its path, in tree order.
std::vector<TFolderRecord> FolderRecords(const TFolderNode& top);

// `folders` with every folder of `paths` (and each folder on the way to it) that it lacks
// appended, expanded, in the order of `paths`; the folders it has stay as they are.
std::vector<TFolderRecord> WithFolders(std::vector<TFolderRecord> folders, const std::vector<TFolderPath>& paths);

// The folder names from the top down with `separator` between them.
std::string JoinedFolderPath(const TFolderPath& path, const std::string& separator);
