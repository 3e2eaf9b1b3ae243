// Subcommand folders: every stored channel in tree order with the folders it is in.

#include "CliCommands.h"
#include "CliStore.h"

#include "store/uFolderTree.h"

#include <iostream>

namespace {

int foldersCommand(const cli::Args& args)
{
    if (!args.empty()) {
        std::cerr << "usage: zorvane-cli folders\n";
        return 2;
    }
    cli::LoadedStore store;
    if (store.loadFailed)
        return 1;
    const auto tree = BuildFolderTree(store.folders, store.folderPaths());
    WalkFolderTree(*tree, {.FolderStart = nullptr,
                           .Channel =
                               [&](std::size_t i) {
                                   const TXMLChannel& channel = *store.channels[i];
                                   std::cout << JoinedFolderPath(NormalizedFolderPath(channel.FolderPath()), " / ")
                                             << '\t' << channel.RssLink() << '\n';
                               },
                           .FolderEnd = nullptr});
    return 0;
}

const cli::CliRegistration foldersRegistration("folders", "folders   (one line per channel: FOLDER / SUBFOLDER<tab>ADDRESS)",
                                               foldersCommand);

} // namespace
