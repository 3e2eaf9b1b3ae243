// A finished download applied to its channel: the feed it holds, or the feed a web page
// announces, taken over as the channel's address and downloaded in the same refresh.

#include "ui/main/frmRssMain.h"

#include "decode/uDownloadedFeed.h"
#include "net/thHttp.h"

void TfRssMain::ApplyDownloadedText(std::int32_t id, const std::string& text)
{
    // A channel deleted while its download ran gets no row back.
    TChannelRow* row = FindChannelNode(id);
    if (!row || !row->Record.Channel)
        return;
    TRssChannel& record = row->Record;
    const std::string address = record.Channel->RssLink();
    const bool announced = !record.AnnouncedRssLink.empty() && record.AnnouncedRssLink == address;
    TDownloadedFeed download = ReadDownloadedFeed(FDecoder, text, address, announced);
    record.FeedProblem = download.Problem;
    if (download.Channel) {
        UpdateChannelNode(id, std::move(download.Channel));
    } else if (!download.AnnouncedAddress.empty()) {
        record.Channel->SetRssLink(download.AnnouncedAddress);
        record.AnnouncedRssLink = download.AnnouncedAddress;
        FLoaders->AddLoader(download.AnnouncedAddress, id);
    }
    RssTree->viewport()->update();
}
