#include "decode/dmRss1Decoder.h"

#include "decode/uItemDetails.h"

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

// The whole text of content:encoded, taken out of the document as texts are.
std::string takeContent(xmlNode* item)
{
    const auto found = itemdetails::NamespacedChildren(item, itemdetails::ContentNamespace, "encoded");
    if (found.empty())
        return {};
    std::string text = itemdetails::ElementText(found.front());
    releaseTexts(found.front());
    return text;
}

// The item's own date: pubDate, else the Dublin Core date.
std::int64_t itemDate(xmlNode* item)
{
    std::vector<std::string> dates{GetElementText(item, "pubDate")};
    for (xmlNode* date : itemdetails::NamespacedChildren(item, itemdetails::DublinCoreNamespace, "date"))
        dates.push_back(itemdetails::ElementText(date));
    return itemdetails::FirstDate(dates);
}

// The Dublin Core creators (usually names), else the RSS author (usually an address),
// else a podcast's author.
std::string itemAuthor(xmlNode* item)
{
    std::vector<std::string> creators;
    for (xmlNode* creator : itemdetails::NamespacedChildren(item, itemdetails::DublinCoreNamespace, "creator"))
        creators.push_back(itemdetails::AuthorName(itemdetails::ElementText(creator)));
    if (std::string joined = itemdetails::JoinedNames(creators); !joined.empty())
        return joined;
    if (std::string author = itemdetails::AuthorName(GetElementText(item, "author")); !author.empty())
        return author;
    const auto podcast = itemdetails::NamespacedChildren(item, itemdetails::PodcastNamespace, "author");
    return podcast.empty() ? std::string() : itemdetails::AuthorName(itemdetails::ElementText(podcast.front()));
}

// Every `enclosure` child with an address, as written.
std::vector<TEnclosure> itemEnclosures(xmlNode* item)
{
    std::vector<TEnclosure> enclosures;
    for (xmlNode* node = item->children; node; node = node->next) {
        if (!xml::IsElementNamed(node, "enclosure"))
            continue;
        std::string url = xml::Attribute(node, "url");
        if (url.empty())
            continue;
        enclosures.push_back({std::move(url), xml::Attribute(node, "type"),
                              itemdetails::ByteCount(xml::Attribute(node, "length"))});
    }
    return enclosures;
}

void readItem(xmlNode* item, TXMLChannel& channel)
{
    std::string title = takeElementText(item, "title");
    std::string link = takeElementText(item, "link");
    std::string description = takeElementText(item, "description");
    std::string content = takeContent(item);
    // An item with its whole text only shows that text as its description too.
    const bool contentIsDescription = description.empty();
    TXMLArticle* article =
        channel.AddArticle(std::move(title), std::move(link), contentIsDescription ? content : std::move(description), asNew);
    if (!contentIsDescription && content != article->Description())
        article->SetContent(std::move(content));
    article->SetDate(itemDate(item));
    article->SetAuthor(itemAuthor(item));
    article->SetEnclosures(itemEnclosures(item));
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
    xml::ForEachDescendant(root, "item", [&](xmlNode* item) { readItem(item, *channel); });
}
