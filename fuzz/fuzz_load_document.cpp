// Loads arbitrary bytes as data.xml and saves the result: loading may fail with
// EDocumentError only, and whatever loads must save and load again.
#include "store/dmDesktop.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string scratchFolder()
{
    static const std::string folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("zorvane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

std::vector<std::unique_ptr<TXMLChannel>> loadInto(TDesktop& desktop)
{
    std::vector<std::unique_ptr<TXMLChannel>> channels;
    desktop.SetOnChannelLoaded([&](std::int32_t, std::unique_ptr<TXMLChannel> channel) {
        channels.push_back(std::move(channel));
    });
    desktop.LoadDocument();
    return channels;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = scratchFolder() + "/data.xml";
    std::filesystem::remove_all(scratchFolder());
    std::filesystem::create_directories(scratchFolder());
    if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    TDesktop desktop(file);
    std::vector<std::unique_ptr<TXMLChannel>> channels;
    try {
        channels = loadInto(desktop);
    } catch (const EDocumentError&) {
        return 0;
    }
    desktop.ClearChannels();
    for (const auto& channel : channels)
        desktop.StoreChannel(*channel);
    desktop.SaveDocument();

    TDesktop again(file);
    const auto reloaded = loadInto(again); // throws, and so fails, if the save broke the file
    if (reloaded.size() != channels.size())
        __builtin_trap();
    return 0;
}
