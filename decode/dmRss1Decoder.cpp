#include "decode/dmRss1Decoder.h"

#include <libxml/parser.h>

bool TRSS1Decoder::Decode(std::string_view text, std::unique_ptr<TXMLChannel>& channel)
{
    text = StripByteOrderMark(text);
    channel.reset();
    try {
        xml::DocPtr doc = xml::ParseMemory(text);
        DecodeDocument(doc.get(), channel);
        return channel == nullptr;
    } catch (...) {
        // A feed that cannot be read simply gives no channel (or the part built so far).
        return true;
    }
}

void TRSS1Decoder::DecodeDocument(xmlDoc* doc, std::unique_ptr<TXMLChannel>& channel)
{
    xmlNode* root = xmlDocGetRootElement(doc);
    xmlNode* channelElement = xml::FirstChildElement(root, "channel");
    if (!channelElement)
        return;
    channel = std::make_unique<TXMLChannel>(GetElementText(channelElement, "title"),
                                            GetElementText(channelElement, "link"),
                                            GetElementText(channelElement, "description"),
                                            UnknownRssLink);
    xml::ForEachDescendant(root, "item", [&](xmlNode* item) {
        channel->AddArticle(GetElementText(item, "title"), GetElementText(item, "link"),
                            GetElementText(item, "description"), asNew);
    });
}
