// Decodes arbitrary bytes as a feed, merges it into a kept channel and composes that
// channel's page: the page must never hold a raw-text or RCDATA element, an event handler
// attribute or an element left open; any such page aborts.
#include "decode/dmRss1Decoder.h"
#include "store/dmDesktop.h"
#include "tests/store/uMarkupScan.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TRSS1Decoder decoder;
    std::unique_ptr<TXMLChannel> fresh;
    decoder.Decode(std::string_view(reinterpret_cast<const char*>(data), size), fresh);
    if (!fresh)
        return 0;
    TXMLChannel stored("Kanál", "http://127.0.0.1/", "popis", "http://127.0.0.1/feed.xml");
    stored.AddArticle("Přečtený", "http://127.0.0.1/read", "<p>kept <b>markup</b></p>", asRead);
    TDesktop::MergeChannel(stored, *fresh);
    const std::string page = TDesktop::ChannelPageContent(stored);
    const std::string fault = markup_scan::MarkupFault(page);
    if (!fault.empty()) {
        std::fprintf(stderr, "channel page fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
