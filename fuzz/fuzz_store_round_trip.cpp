// Loads arbitrary bytes as data.xml as the program's start does, saves the channels as
// its close does and loads the file again: whatever the first load accepted, the second
// must read, with the same folders and the same channels in tree order (the order the save
// writes), each with the same title, feed address, folder and number of articles. Any
// difference aborts.
#include "store/dmDesktop.h"
#include "store/uFolderTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using TChannels = std::vector<std::unique_ptr<TXMLChannel>>;

std::string scratchFile()
{
    static const std::string file = [] {
        auto folder = std::filesystem::temp_directory_path() / ("zorvane-fuzz-round-trip-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return (folder / "data.xml").string();
    }();
    return file;
}

void writeFile(const std::string& file, const std::uint8_t* data, std::size_t size)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        std::abort();
    std::fwrite(data, 1, size, out);
    std::fclose(out);
}

TChannels loadAsTheStartDoes(TDesktop& desktop)
{
    TChannels channels;
    desktop.SetOnChannelLoaded([&](std::int32_t, std::unique_ptr<TXMLChannel> channel) {
        channels.push_back(std::move(channel));
    });
    desktop.LoadDocumentReportingWhileParsing();
    return channels;
}

void saveAsTheCloseDoes(TDesktop& desktop, const TChannels& channels)
{
    std::vector<const TXMLChannel*> written;
    for (const auto& channel : channels)
        written.push_back(channel.get());
    desktop.SaveDocument(written);
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "round trip: %s\n", what.c_str());
    std::abort();
}

// The channels in the order the save writes them.
std::vector<const TXMLChannel*> inTreeOrder(const TChannels& channels, const std::vector<TFolderRecord>& folders)
{
    std::vector<const TFolderPath*> paths;
    for (const auto& channel : channels)
        paths.push_back(&channel->FolderPath());
    std::vector<const TXMLChannel*> ordered;
    WalkFolderTree(*BuildFolderTree(folders, paths),
                   {.FolderStart = nullptr,
                    .Channel = [&](std::size_t i) { ordered.push_back(channels[i].get()); },
                    .FolderEnd = nullptr});
    return ordered;
}

std::string joined(const TFolderPath& path)
{
    return JoinedFolderPath(path, "/");
}

void compareFolders(const std::vector<TFolderRecord>& before, const std::vector<TFolderRecord>& after)
{
    if (before.size() != after.size())
        fail(std::to_string(before.size()) + " folders became " + std::to_string(after.size()));
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i].Path != after[i].Path || before[i].Expanded != after[i].Expanded)
            fail("folder " + joined(before[i].Path) + " became " + joined(after[i].Path));
}

void compare(const std::vector<const TXMLChannel*>& before, const TChannels& after)
{
    if (before.size() != after.size())
        fail(std::to_string(before.size()) + " channels became " + std::to_string(after.size()));
    for (size_t i = 0; i < before.size(); ++i) {
        const TXMLChannel& a = *before[i];
        const TXMLChannel& b = *after[i];
        if (a.FolderPath() != b.FolderPath())
            fail("channel " + std::to_string(i) + ": folder " + joined(a.FolderPath()) + " became " +
                 joined(b.FolderPath()));
        const std::string which = "channel " + std::to_string(i) + ": ";
        if (a.Title() != b.Title())
            fail(which + "title \"" + a.Title() + "\" became \"" + b.Title() + "\"");
        if (a.RssLink() != b.RssLink())
            fail(which + "feed address \"" + a.RssLink() + "\" became \"" + b.RssLink() + "\"");
        if (a.ArticleCount() != b.ArticleCount())
            fail(which + std::to_string(a.ArticleCount()) + " articles became " + std::to_string(b.ArticleCount()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = scratchFile();
    std::filesystem::remove(file);
    std::filesystem::remove(file + ".unreadable");
    writeFile(file, data, size);

    TDesktop first(file);
    TChannels loaded;
    try {
        loaded = loadAsTheStartDoes(first);
    } catch (const EDocumentError&) {
        return 0; // an unreadable file is kept aside; nothing to save
    }
    try {
        saveAsTheCloseDoes(first, loaded);
    } catch (const EDocumentError& error) {
        fail(std::string("the save failed: ") + error.what());
    }

    TDesktop second(file);
    try {
        compare(inTreeOrder(loaded, first.Folders()), loadAsTheStartDoes(second));
        compareFolders(first.Folders(), second.Folders());
    } catch (const EDocumentError& error) {
        fail(std::string("the saved file does not load: ") + error.what());
    }
    return 0;
}
