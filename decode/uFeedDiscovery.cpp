#include "decode/uFeedDiscovery.h"

#include "decode/uHtmlText.h"
#include "decode/uUrlResolve.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <array>

namespace {

std::string lowerTrimmed(const std::string& text)
{
    return QByteArray::fromStdString(text).trimmed().toLower().toStdString();
}

bool hasAlternateRel(xmlNode* link)
{
    const QList<QByteArray> tokens = QByteArray::fromStdString(lowerTrimmed(xml::Attribute(link, "rel"))).simplified().split(' ');
    return std::find(tokens.begin(), tokens.end(), QByteArray("alternate")) != tokens.end();
}

bool isFeedLink(xmlNode* link)
{
    if (!hasAlternateRel(link))
        return false;
    std::string type = lowerTrimmed(xml::Attribute(link, "type"));
    type = lowerTrimmed(type.substr(0, type.find(';'))); // parameters such as charset
    static constexpr std::array<std::string_view, 3> feedTypes = {"application/rss+xml", "application/atom+xml",
                                                                  "application/feed+json"};
    if (std::find(feedTypes.begin(), feedTypes.end(), type) != feedTypes.end())
        return true;
    return type == "application/json" && lowerTrimmed(xml::Attribute(link, "href")).ends_with(".json");
}

// The page's address as its first `<base href>` changes it.
std::string baseAddress(xmlNode* head, std::string_view pageAddress)
{
    std::string base(pageAddress);
    bool found = false;
    xml::ForEachDescendant(head, "base", [&](xmlNode* element) {
        if (!found && xmlHasProp(element, reinterpret_cast<const xmlChar*>("href"))) {
            base = ResolveUrl(xml::Attribute(element, "href"), pageAddress);
            found = true;
        }
    });
    return base;
}

} // namespace

std::vector<std::string> DiscoverFeedLinks(std::string_view page, std::string_view pageAddress)
{
    std::vector<std::string> links;
    xml::DocPtr doc = ParseHtml(page);
    xmlNode* head = doc ? xml::FirstChildElement(xmlDocGetRootElement(doc.get()), "head") : nullptr;
    if (!head)
        return links;
    const std::string base = baseAddress(head, pageAddress);
    xml::ForEachDescendant(head, "link", [&](xmlNode* link) {
        const std::string href = xml::Attribute(link, "href");
        if (isFeedLink(link) && !lowerTrimmed(href).empty())
            links.push_back(ResolveUrl(href, base));
    });
    return links;
}
