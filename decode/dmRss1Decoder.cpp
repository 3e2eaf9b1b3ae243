#include "decode/dmRss1Decoder.h"

#include <libxml/parser.h>

namespace {

// Frees the text and CDATA children of `element`: once copied, a text need not be held
// twice, and the memory it leaves serves the next copies.
void releaseTexts(xmlNode* element)
{
    xmlNode* child = element->children;
    while (child) {
        xmlNode* next = child->next;
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
}

// GetElementText, taking the text out of the document.
std::string takeElementText(xmlNode* element, const char* name)
{
    std::string text = GetElementText(element, name);
    if (xmlNode* found = xml::FirstChildElement(element, name))
        releaseTexts(found);
    return text;
}

} // namespace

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
    // No element is read twice: the channel and every item read their own children.
    channel = std::make_unique<TXMLChannel>(takeElementText(channelElement, "title"),
                                            takeElementText(channelElement, "link"),
                                            takeElementText(channelElement, "description"),
                                            UnknownRssLink);
    xml::ForEachDescendant(root, "item", [&](xmlNode* item) {
        channel->AddArticle(takeElementText(item, "title"), takeElementText(item, "link"),
                            takeElementText(item, "description"), asNew);
    });
}
