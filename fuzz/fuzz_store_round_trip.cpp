// Loads arbitrary bytes as data.xml as the program's start does, saves the channels as
// its close does and loads the file again: whatever the first load accepted, the second
// must read, with the same channels in the same order, each with the same title, feed
// address and number of articles. Any difference aborts.
#include "store/dmDesktop.h"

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

void compare(const TChannels& before, const TChannels& after)
{
    if (before.size() != after.size())
        fail(std::to_string(before.size()) + " channels became " + std::to_string(after.size()));
    for (size_t i = 0; i < before.size(); ++i) {
        const TXMLChannel& a = *before[i];
        const TXMLChannel& b = *after[i];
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
        compare(loaded, loadAsTheStartDoes(second));
    } catch (const EDocumentError& error) {
        fail(std::string("the saved file does not load: ") + error.what());
    }
    return 0;
}
