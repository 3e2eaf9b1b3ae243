// Subcommands over feeds and pages: decode, discover.

#include "CliCommands.h"
#include "CliInput.h"
#include "CliJson.h"

#include "decode/dmFeedDecoder.h"
#include "decode/uFeedDate.h"
#include "decode/uFeedDiscovery.h"

#include <iostream>

namespace {

// The output is gathered in pieces of about this size before it is written.
constexpr size_t kOutputPiece = 1 << 16;

void flushWhenFull(std::ostream& out, std::string& pending)
{
    if (pending.size() < kOutputPiece)
        return;
    out.write(pending.data(), static_cast<std::streamsize>(pending.size()));
    pending.clear();
}

// The date (ISO 8601, UTC), the author and the enclosures, each only when the item has it.
void appendArticleDetailsJson(std::string& json, const TXMLArticle& article)
{
    if (article.Date() != 0) {
        json += ", \"date\": ";
        cli::AppendJsonString(json, IsoUtcDate(article.Date()));
    }
    if (!article.Author().empty()) {
        json += ", \"author\": ";
        cli::AppendJsonString(json, article.Author());
    }
    if (article.Enclosures().empty())
        return;
    json += ", \"enclosures\": [";
    bool first = true;
    for (const TEnclosure& enclosure : article.Enclosures()) {
        json += first ? "{\"url\": " : ", {\"url\": ";
        first = false;
        cli::AppendJsonString(json, enclosure.Url);
        json += ", \"type\": ";
        cli::AppendJsonString(json, enclosure.Type);
        json += ", \"length\": ";
        json += enclosure.Length >= 0 ? std::to_string(enclosure.Length) : "null";
        json += '}';
    }
    json += ']';
}

void appendArticleJson(std::string& json, const TXMLArticle& article)
{
    json += "{\"title\": ";
    cli::AppendJsonString(json, article.Title());
    json += ", \"link\": ";
    cli::AppendJsonString(json, article.Link());
    json += ", \"description\": ";
    cli::AppendJsonString(json, article.Description());
    json += ", \"status\": ";
    json += std::to_string(static_cast<int>(article.Status()));
    appendArticleDetailsJson(json, article);
    json += '}';
}

// Written piece by piece: a large channel is never held as one text.
void writeChannelJson(std::ostream& out, const TXMLChannel* channel)
{
    if (!channel) {
        out << "{\"channel\": null}";
        return;
    }
    std::string json = "{\"channel\": {\"title\": ";
    cli::AppendJsonString(json, channel->Title());
    json += ", \"link\": ";
    cli::AppendJsonString(json, channel->Link());
    json += ", \"description\": ";
    cli::AppendJsonString(json, channel->Description());
    json += ", \"rsslink\": ";
    cli::AppendJsonString(json, channel->RssLink());
    json += ", \"items\": [";
    for (int i = 0; i < channel->ArticleCount(); ++i) {
        if (i)
            json += ", ";
        appendArticleJson(json, *channel->Article(i));
        flushWhenFull(out, json);
    }
    json += "]}}";
    out.write(json.data(), static_cast<std::streamsize>(json.size()));
}

// decode FILE [ADDRESS]: ADDRESS is where the document came from, for relative links.
int decodeCommand(const cli::Args& args)
{
    if (args.empty() || args.size() > 2) {
        std::cerr << "usage: zorvane-cli decode FILE [ADDRESS]\n";
        return 2;
    }
    const auto input = cli::ReadInput(args[0]);
    if (!input)
        return input.FailureExitCode;
    TFeedDecoder decoder;
    std::unique_ptr<TXMLChannel> channel;
    decoder.Decode(input.Bytes, args.size() == 2 ? args[1] : std::string(), channel);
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
    const auto input = cli::ReadInput(args[0]);
    if (!input)
        return input.FailureExitCode;
    for (const std::string& link : DiscoverFeedLinks(input.Bytes, args[1]))
        std::cout << link << '\n';
    return 0;
}

const cli::CliRegistration decodeRegistration("decode", "decode FILE [ADDRESS]   (FILE - = standard input)", decodeCommand);
const cli::CliRegistration discoverRegistration("discover", "discover FILE ADDRESS   (FILE - = standard input)", discoverCommand);

} // namespace
