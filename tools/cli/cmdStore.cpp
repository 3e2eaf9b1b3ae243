// Subcommands over data.xml and the decoders: decode, discover, resave, page, merge.

#include "CliCommands.h"
#include "CliJson.h"
#include "CliStore.h"

#include "decode/dmFeedDecoder.h"
#include "decode/uFeedDiscovery.h"
#include "store/dmDesktop.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <vector>

namespace {

std::optional<std::string> readInput(const std::string& file)
{
    if (file == "-")
        return std::string(std::istreambuf_iterator<char>(std::cin), {});
    // One buffer of the file's size: a large feed is not copied again.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return bytes;
}

void writeArticleJson(std::ostream& out, const TXMLArticle& article)
{
    out << "{\"title\": " << cli::JsonString(article.Title())
        << ", \"link\": " << cli::JsonString(article.Link())
        << ", \"description\": " << cli::JsonString(article.Description())
        << ", \"status\": " << static_cast<int>(article.Status()) << "}";
}

// Written piece by piece: a large channel is never held as one text.
void writeChannelJson(std::ostream& out, const TXMLChannel* channel)
{
    if (!channel) {
        out << "{\"channel\": null}";
        return;
    }
    out << "{\"channel\": {\"title\": " << cli::JsonString(channel->Title())
        << ", \"link\": " << cli::JsonString(channel->Link())
        << ", \"description\": " << cli::JsonString(channel->Description())
        << ", \"rsslink\": " << cli::JsonString(channel->RssLink()) << ", \"items\": [";
    for (int i = 0; i < channel->ArticleCount(); ++i) {
        if (i)
            out << ", ";
        writeArticleJson(out, *channel->Article(i));
    }
    out << "]}}";
}

// decode FILE [ADDRESS]: ADDRESS is where the document came from, for relative links.
int decodeCommand(const cli::Args& args)
{
    if (args.empty() || args.size() > 2) {
        std::cerr << "usage: zorvane-cli decode FILE [ADDRESS]\n";
        return 2;
    }
    const auto bytes = readInput(args[0]);
    if (!bytes) {
        std::cerr << "zorvane-cli: cannot read " << args[0] << '\n';
        return 2;
    }
    TFeedDecoder decoder;
    std::unique_ptr<TXMLChannel> channel;
    decoder.Decode(*bytes, args.size() == 2 ? args[1] : std::string(), channel);
    writeChannelJson(std::cout, channel.get());
    std::cout << '\n';
    return 0;
}

// discover FILE ADDRESS: the feeds the page FILE (downloaded from ADDRESS) announces.
int discoverCommand(const cli::Args& args)
{
    if (args.size() != 2) {
        std::cerr << "usage: zorvane-cli discover FILE ADDRESS\n";
        return 2;
    }
    const auto bytes = readInput(args[0]);
    if (!bytes) {
        std::cerr << "zorvane-cli: cannot read " << args[0] << '\n';
        return 2;
    }
    for (const std::string& link : DiscoverFeedLinks(*bytes, args[1]))
        std::cout << link << '\n';
    return 0;
}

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
    const TXMLChannel* channel = store.channelNumber(args[0]);
    if (!channel)
        return reportNoSuchChannel(args[0], store.channels.size());
    std::cout << TDesktop::ChannelPageContent(*channel) << '\n';
    return 0;
}

int mergeCommand(const cli::Args& args)
{
    if (args.size() != 2) {
        std::cerr << "usage: zorvane-cli merge N FILE\n";
        return 2;
    }
    const auto bytes = readInput(args[1]);
    if (!bytes) {
        std::cerr << "zorvane-cli: cannot read " << args[1] << '\n';
        return 2;
    }
    cli::LoadedStore store;
    if (store.loadFailed)
        return 1;
    TXMLChannel* stored = store.channelNumber(args[0]);
    if (!stored)
        return reportNoSuchChannel(args[0], store.channels.size());
    TFeedDecoder decoder;
    std::unique_ptr<TXMLChannel> received;
    decoder.Decode(*bytes, stored->RssLink(), received);
    if (received) {
        TDesktop::MergeChannel(*stored, *received);
    } else {
        std::cerr << "zorvane-cli: no channel could be decoded from " << args[1] << '\n';
    }
    store.save();
    return 0;
}

const cli::CliRegistration decodeRegistration("decode", "decode FILE [ADDRESS]   (FILE - = standard input)", decodeCommand);
const cli::CliRegistration discoverRegistration("discover", "discover FILE ADDRESS   (FILE - = standard input)", discoverCommand);
const cli::CliRegistration resaveRegistration("resave", "resave", resaveCommand);
const cli::CliRegistration pageRegistration("page", "page N", pageCommand);
const cli::CliRegistration mergeRegistration("merge", "merge N FILE", mergeCommand);

} // namespace
