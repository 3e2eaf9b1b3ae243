// Subcommands over the stored channels: resave, page, merge.

#include "CliCommands.h"
#include "CliInput.h"
#include "CliQtApp.h"
#include "CliStore.h"

#include "decode/dmFeedDecoder.h"
#include "store/dmDesktop.h"
#include "store/uAddressLogin.h"

#include <iostream>

namespace {

int resaveCommand(const cli::Args& args)
{
    if (!args.empty()) {
        std::cerr << "usage: zorvane-cli resave\n";
        return 2;
    }
    cli::LoadedStore store;
    store.save();
    return store.loadFailed ? 1 : 0;
}

int reportNoSuchChannel(const std::string& text, size_t count)
{
    std::cerr << "zorvane-cli: no stored channel number " << text << " (there are " << count
              << ")\n";
    return 2;
}

int pageCommand(const cli::Args& args)
{
    if (args.size() != 1) {
        std::cerr << "usage: zorvane-cli page N\n";
        return 2;
    }
    cli::LoadedStore store;
    TXMLChannel* channel = store.channelNumber(args[0]);
    if (!channel)
        return reportNoSuchChannel(args[0], store.channels.size());
    // A channel stored with a login in its address shows it without (nothing is saved here).
    TakeLoginOutOfChannel(*channel);
    // The page's own texts in Czech.
    const auto app = cli::QtApplicationIfNone();
    std::cout << TDesktop::ChannelPageContent(*channel) << '\n';
    return 0;
}

int mergeCommand(const cli::Args& args)
{
    if (args.size() != 2) {
        std::cerr << "usage: zorvane-cli merge N FILE\n";
        return 2;
    }
    const auto input = cli::ReadInput(args[1]);
    if (!input)
        return input.FailureExitCode;
    cli::LoadedStore store;
    if (store.loadFailed)
        return 1;
    TXMLChannel* stored = store.channelNumber(args[0]);
    if (!stored)
        return reportNoSuchChannel(args[0], store.channels.size());
    TFeedDecoder decoder;
    std::unique_ptr<TXMLChannel> received;
    decoder.Decode(input.Bytes, stored->RssLink(), received);
    if (received) {
        TDesktop::MergeChannel(*stored, *received, store.desktop.KeptArticles());
    } else {
        std::cerr << "zorvane-cli: no channel could be decoded from " << args[1] << '\n';
    }
    store.save();
    return 0;
}

const cli::CliRegistration resaveRegistration("resave", "resave", resaveCommand);
const cli::CliRegistration pageRegistration("page", "page N", pageCommand);
const cli::CliRegistration mergeRegistration("merge", "merge N FILE", mergeCommand);

} // namespace
