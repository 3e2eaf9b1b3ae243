// Feeds arbitrary bytes to the RSS decoder: it must never crash, hang, leak or throw.
#include "decode/dmRss1Decoder.h"
#include "store/dmDesktop.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TRSS1Decoder decoder;
    std::unique_ptr<TXMLChannel> channel;
    decoder.Decode(std::string_view(reinterpret_cast<const char*>(data), size), channel);
    if (channel) {
        // The composed page must cope with whatever the feed held.
        (void)TDesktop::ChannelPageContent(*channel);
    }
    return 0;
}
