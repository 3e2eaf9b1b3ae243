#include "decode/uFeedDiscovery.h"

#include "decode/uHtmlText.h"
#include "decode/uUrlResolve.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kAsciiWhitespace = " \t\n\v\f\r";

// `text` without ASCII white space at either end, ASCII letters in lower case.
std::string lowerTrimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(kAsciiWhitespace);
    if (first == std::string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(kAsciiWhitespace) - first + 1);
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

// Whether the white-space separated list `rel` holds "alternate" (in any letter case).
bool hasAlternateRel(xmlNode* link)
{
    const std::string rel = lowerTrimmed(xml::Attribute(link, "rel"));
    size_t start = 0;
    while (start < rel.size()) {
        const size_t end = std::min(rel.find_first_of(kAsciiWhitespace, start), rel.size());
        if (std::string_view(rel).substr(start, end - start) == "alternate")
            return true;
        start = rel.find_first_not_of(kAsciiWhitespace, end);
    }
    return false;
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
