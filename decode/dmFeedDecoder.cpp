#include "decode/dmFeedDecoder.h"

#include "decode/dmAtomDecoder.h"
#include "decode/dmJsonFeedDecoder.h"
#include "decode/dmRss1Decoder.h"

TFeedFormat TFeedDecoder::TextFormat(std::string_view text)
{
    text = StripByteOrderMark(text);
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{' ? TFeedFormat::JsonFeed : TFeedFormat::Rss;
}

bool TFeedDecoder::Decode(std::string_view text, std::unique_ptr<TXMLChannel>& channel)
{
    return Decode(text, {}, channel);
}

bool TFeedDecoder::Decode(std::string_view text, std::string_view baseAddress, std::unique_ptr<TXMLChannel>& channel)
{
    channel.reset();
    if (TextFormat(text) == TFeedFormat::JsonFeed)
        return TJsonFeedDecoder().Decode(text, baseAddress, channel);
    try {
        // Parsed once; the root tells Atom from RSS.
        xml::DocPtr doc = xml::ParseMemory(StripByteOrderMark(text));
        if (TAtomDecoder::IsAtomRoot(xmlDocGetRootElement(doc.get())))
            TAtomDecoder::DecodeDocument(doc.get(), baseAddress, channel);
        else
            TRSS1Decoder::DecodeDocument(doc.get(), channel);
    } catch (...) {
        // A document that cannot be read gives no channel (as with the RSS decoder, the
        // part built so far is kept).
    }
    return channel == nullptr;
}
