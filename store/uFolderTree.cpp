#include "store/uFolderTree.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// Finds folders by their whole path while the tree is built; a path's key is its
// names with a NUL after each, a character no name read from XML can hold.
class TFolderTreeBuilder {
public:
    TFolderTreeBuilder() : FTop(std::make_unique<TFolderNode>()) {}

    TFolderNode& Folder(const TFolderPath& path)
    {
        TFolderNode* node = FTop.get();
        std::string key;
        for (const std::string& name : path) {
            if (name.empty())
                continue;
            key += name;
            key += '\0';
            auto [found, added] = FByKey.try_emplace(key, nullptr);
            if (added) {
                auto child = std::make_unique<TFolderNode>();
                child->Name = name;
                found->second = child.get();
                node->Folders.push_back(std::move(child));
            }
            node = found->second;
        }
        return *node;
    }

    std::unique_ptr<TFolderNode> Take() { return std::move(FTop); }

private:
    std::unique_ptr<TFolderNode> FTop;
    std::unordered_map<std::string, TFolderNode*> FByKey;
};

void walk(const TFolderNode& folder, const TFolderTreeVisitor& visitor)
{
    for (const auto& child : folder.Folders) {
        if (visitor.FolderStart)
            visitor.FolderStart(*child);
        walk(*child, visitor);
        if (visitor.FolderEnd)
            visitor.FolderEnd(*child);
    }
    if (visitor.Channel)
        for (const std::size_t channel : folder.Channels)
            visitor.Channel(channel);
}

} // namespace

TFolderPath NormalizedFolderPath(const TFolderPath& path)
{
    TFolderPath normalized;
    normalized.reserve(path.size());
    for (const std::string& name : path)
        if (!name.empty())
            normalized.push_back(name);
    return normalized;
}

std::unique_ptr<TFolderNode> BuildFolderTree(const std::vector<TFolderRecord>& folders,
                                             const std::vector<const TFolderPath*>& channelPaths)
{
    TFolderTreeBuilder builder;
    std::unordered_set<const TFolderNode*> listed; // the folders whose expansion is set
    for (const TFolderRecord& folder : folders) {
        TFolderNode& node = builder.Folder(folder.Path);
        if (node.Name.empty() || !listed.insert(&node).second)
            continue; // the top, or a folder listed before
        node.Expanded = folder.Expanded;
        node.Account = folder.Account;
    }
    for (std::size_t i = 0; i < channelPaths.size(); ++i)
        builder.Folder(channelPaths[i] ? *channelPaths[i] : TFolderPath{}).Channels.push_back(i);
    return builder.Take();
}

void WalkFolderTree(const TFolderNode& top, const TFolderTreeVisitor& visitor)
{
    walk(top, visitor);
}

std::vector<TFolderRecord> FolderRecords(const TFolderNode& top)
{
    std::vector<TFolderRecord> records;
    TFolderPath path;
    WalkFolderTree(top, {.FolderStart =
                             [&](const TFolderNode& folder) {
                                 path.push_back(folder.Name);
                                 records.push_back({path, folder.Expanded, folder.Account});
                             },
                         .Channel = nullptr,
                         .FolderEnd = [&](const TFolderNode&) { path.pop_back(); }});
    return records;
}

std::vector<TFolderRecord> WithFolders(std::vector<TFolderRecord> folders, const std::vector<TFolderPath>& paths)
{
    std::unordered_set<std::string> known;
    for (const TFolderRecord& folder : folders) {
        std::string key;
        for (const std::string& name : NormalizedFolderPath(folder.Path))
            known.insert(key += name + '\0');
    }
    for (const TFolderPath& path : paths) {
        TFolderPath prefix;
        std::string key;
        for (const std::string& name : NormalizedFolderPath(path)) {
            prefix.push_back(name);
            if (known.insert(key += name + '\0').second)
                folders.push_back({prefix, true});
        }
    }
    return folders;
}

std::string JoinedFolderPath(const TFolderPath& path, const std::string& separator)
{
    std::string joined;
    for (std::size_t i = 0; i < path.size(); ++i)
        joined += (i ? separator : std::string()) + path[i];
    return joined;
}
