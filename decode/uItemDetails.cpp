#include "decode/uItemDetails.h"

#include "decode/uFeedDate.h"

#include <charconv>

namespace itemdetails {

namespace {

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

const xmlChar* chars(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

} // namespace

std::vector<xmlNode*> NamespacedChildren(xmlNode* parent, const char* href, const char* localName)
{
    std::vector<xmlNode*> found;
    for (xmlNode* node = parent ? parent->children : nullptr; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE && node->ns && xmlStrEqual(node->ns->href, chars(href)) &&
            xmlStrEqual(node->name, chars(localName)))
            found.push_back(node);
    return found;
}

std::string ElementText(xmlNode* element)
{
    std::string text;
    for (xmlNode* node = element ? element->children : nullptr; node; node = node->next)
        if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content)
            text += reinterpret_cast<const char*>(node->content);
    return text;
}

std::int64_t FirstDate(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        if (const auto date = ParseFeedDate(text))
            return *date;
    return 0;
}

std::string AuthorName(std::string_view text)
{
    text = trimmed(text);
    const size_t open = text.find('(');
    if (open != std::string_view::npos && text.ends_with(')') && text.substr(0, open).find('@') != std::string_view::npos) {
        const std::string_view name = trimmed(text.substr(open + 1, text.size() - open - 2));
        if (!name.empty())
            return std::string(name);
    }
    return std::string(text);
}

std::string JoinedNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        if (!joined.empty())
            joined += ", ";
        joined += name;
    }
    return joined;
}

std::int64_t ByteCount(std::string_view text)
{
    text = trimmed(text);
    std::int64_t count = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || count < 0)
        return -1;
    return count;
}

} // namespace itemdetails
