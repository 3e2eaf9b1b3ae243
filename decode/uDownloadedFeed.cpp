/*
 * Decodes a download and, when it gives no channel, searches it for announced feed links, so a web
 * page leads once to its feed. Articles of a decoded channel that have no date take the given
 * time, or the current time.
 */
#include "decode/uDownloadedFeed.h"

#include "decode/uFeedDiscovery.h"

#include <chrono>

namespace {

void dateUndatedArticles(TXMLChannel& channel, std::int64_t seenAt)
{
    // A date of 0 counts as no date of its own.
    for (int i = 0; i < channel.ArticleCount(); ++i)
        if (channel.Article(i)->Date() == 0)
            channel.Article(i)->SetDate(seenAt);
}

std::int64_t now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

TDownloadedFeed ReadDownloadedFeed(TXMLDecoder& decoder, std::string_view text, std::string_view address,
                                   bool addressWasAnnounced, std::optional<std::int64_t> seenAt)
{
    TDownloadedFeed result;
    decoder.Decode(text, address, result.Channel);
    if (result.Channel) {
        dateUndatedArticles(*result.Channel, seenAt.value_or(now()));
        return result;
    }
    if (addressWasAnnounced) {
        result.Problem = TFeedProblem::AnnouncedNotAFeed;
        return result;
    }
    const std::vector<std::string> announced = DiscoverFeedLinks(text, address);
    if (announced.empty())
        result.Problem = TFeedProblem::NoFeedFound;
    else
        result.AnnouncedAddress = announced.front();
    return result;
}
