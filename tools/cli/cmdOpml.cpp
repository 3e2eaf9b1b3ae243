// Subcommand opml: the stored channels out to an OPML file, and the feeds of an OPML file
// into data.xml as the program's import adds them (without downloading them); both keep
// the folders.

#include "CliCommands.h"
#include "CliQtApp.h"
#include "CliStore.h"

#include "store/uFolderTree.h"
#include "store/uOpml.h"

#include <iostream>

namespace {

constexpr const char* Usage = "usage: zorvane-cli opml export FILE   (FILE - = standard output)\n"
                              "       zorvane-cli opml import FILE\n";

std::vector<TOpmlOutline> storedOutlines(const cli::LoadedStore& store)
{
    std::vector<TOpmlOutline> outlines;
    for (const auto& channel : store.channels)
        outlines.push_back(OutlineFromChannel(*channel));
    return outlines;
}

int exportOpml(const std::string& file)
{
    // The file's title in Czech.
    const auto app = cli::QtApplicationIfNone();
    cli::LoadedStore store;
    if (store.loadFailed)
        return 1;
    if (file == "-")
        std::cout << OpmlDocument(storedOutlines(store), std::time(nullptr), store.folders) << std::flush;
    else
        SaveOpmlFile(file, storedOutlines(store), store.folders);
    return 0;
}

int importOpml(const std::string& file)
{
    TOpmlList list;
    try {
        list = ReadOpmlFile(file);
    } catch (const EOpmlError& error) {
        std::cerr << "zorvane-cli: " << file << ": " << error.what() << '\n';
        return 1;
    }
    cli::LoadedStore store;
    if (store.loadFailed)
        return 1;
    std::vector<std::string> subscribed;
    for (const auto& channel : store.channels)
        subscribed.push_back(channel->RssLink());
    const TOpmlSelection selection = SelectNewChannels(list, subscribed);
    // The new channels' stand-in description in Czech.
    const auto app = cli::QtApplicationIfNone();
    for (const TOpmlOutline& outline : selection.NewChannels)
        store.channels.push_back(ChannelFromOutline(outline));
    const std::size_t foldersBefore = store.folders.size();
    store.folders = WithFolders(std::move(store.folders), selection.Folders);
    if (!selection.NewChannels.empty() || store.folders.size() != foldersBefore)
        store.save();
    std::cout << "added " << selection.NewChannels.size() << ", skipped " << selection.Skipped.Total() << '\n';
    return 0;
}

int opmlCommand(const cli::Args& args)
{
    if (args.size() == 2 && args[0] == "export")
        return exportOpml(args[1]);
    if (args.size() == 2 && args[0] == "import")
        return importOpml(args[1]);
    std::cerr << Usage;
    return 2;
}

const cli::CliRegistration opmlRegistration("opml", "opml export FILE   (FILE - = standard output)\n"
                                                    "  zorvane-cli opml import FILE",
                                            opmlCommand);

} // namespace
