#pragma once
// data.xml of the program folder as the program holds it after start-up, for the
// subcommands that read or change the stored channels.

#include "settings/dm.h"
#include "store/dmDesktop.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace cli {

// The stored channels in document order, as the program holds them after start-up.
struct LoadedStore {
    TDesktop desktop;
    std::vector<std::unique_ptr<TXMLChannel>> channels;
    std::vector<TFolderRecord> folders; // in tree order; save() writes them
    bool loadFailed = false;

    LoadedStore()
    {
        desktop.SetKeptArticles(keptArticlesSetting());
        desktop.SetOnChannelLoaded([this](std::int32_t, std::unique_ptr<TXMLChannel> channel) {
            channel->SetId(static_cast<std::int32_t>(channels.size()) + 1);
            channels.push_back(std::move(channel));
        });
        try {
            desktop.LoadDocument();
            folders = desktop.Folders();
        } catch (const EDocumentError& error) {
            loadFailed = true;
            std::cerr << "zorvane-cli: " << error.what() << '\n';
            if (!desktop.KeptAsideFileName().empty())
                std::cerr << "zorvane-cli: the unreadable file was kept as "
                          << desktop.KeptAsideFileName() << '\n';
        }
    }

    // How many articles of a channel the settings keep (as the program does at start-up).
    static int keptArticlesSetting()
    {
        try {
            TData data;
            data.RestoreStoredValues();
            return data.GetStoredValue("KeptArticles").AsInteger();
        } catch (const std::exception&) {
            return TDesktop::ArticleLoadLimit;
        }
    }

    // As the program's close does: every channel written anew, one after another.
    void save()
    {
        std::vector<const TXMLChannel*> written;
        written.reserve(channels.size());
        for (const auto& channel : channels)
            written.push_back(channel.get());
        desktop.SaveDocument(written, folders);
    }

    // The channels' folder paths, in the order of `channels`.
    std::vector<const std::vector<std::string>*> folderPaths() const
    {
        std::vector<const std::vector<std::string>*> paths;
        paths.reserve(channels.size());
        for (const auto& channel : channels)
            paths.push_back(&channel->FolderPath());
        return paths;
    }

    TXMLChannel* channelNumber(const std::string& text) const
    {
        const int n = StrToIntDef(text, 0);
        if (n < 1 || n > static_cast<int>(channels.size()))
            return nullptr;
        return channels[static_cast<size_t>(n - 1)].get();
    }
};

} // namespace cli
