#include "decode/uDownloadedFeed.h"

#include "decode/uFeedDiscovery.h"

TDownloadedFeed ReadDownloadedFeed(TXMLDecoder& decoder, std::string_view text, std::string_view address,
                                   bool addressWasAnnounced)
{
    TDownloadedFeed result;
    decoder.Decode(text, address, result.Channel);
    if (result.Channel)
        return result;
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
