// Feeds arbitrary bytes to the decoder of every format (RSS, Atom, JSON Feed) and, when
// they are no feed, to the search for the feed a page announces: nothing may crash, hang,
// leak or throw. Seeds: tests/data/decode holds documents of every format and a page.
#include "decode/dmFeedDecoder.h"
#include "decode/uDownloadedFeed.h"
#include "store/dmDesktop.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFeedDecoder decoder;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TDownloadedFeed download = ReadDownloadedFeed(decoder, text, "http://fuzz.example/a/b?c=d", false);
    if (download.Channel) {
        // The composed page must cope with whatever the feed held.
        (void)TDesktop::ChannelPageContent(*download.Channel);
    }
    return 0;
}
