#include "store/uHtml.h"

#include "store/uHtmlAllowlist.h"

#include <libxml/HTMLparser.h>
#include <libxml/uri.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace {

using html_allowlist::TAttributeRule;
using html_allowlist::TElementRule;

struct HtmlDocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

std::string_view nameOf(const xmlNode* node)
{
    return node->name ? reinterpret_cast<const char*>(node->name) : "";
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// The scheme of an absolute address (lower case), empty for a relative one.
std::string schemeOf(std::string_view address)
{
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return {};
    const std::string_view scheme = address.substr(0, colon);
    const bool wellFormed =
        std::isalpha(static_cast<unsigned char>(scheme.front())) &&
        std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '+' || c == '-' || c == '.';
        });
    return wellFormed ? lowered(scheme) : std::string();
}

std::string attributeValue(xmlAttr* attribute)
{
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attribute));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Whether an attribute of this rule is written with this value; an address is written as
// a browser would read it, resolved against base when relative, so the scheme checked is
// the scheme followed.
bool allowedValue(TAttributeRule rule, std::string& value, std::string_view base)
{
    switch (rule) {
    case TAttributeRule::Refused: return false;
    case TAttributeRule::Text: return true;
    case TAttributeRule::Web:
    case TAttributeRule::WebOrMail:
        value = BrowserAddress(value);
        if (!base.empty() && schemeOf(value).empty())
            value = ResolvedAddress(value, base);
        return rule == TAttributeRule::Web ? IsWebAddress(value) : IsWebOrMailAddress(value);
    }
    return false;
}

// Writes the parsed tree anew, element by element, from the allowlist: names come from
// the tables, texts and attribute values are escaped here, so nothing of the input's own
// spelling reaches the output. The walk is iterative: nesting depth costs no stack.
class TFragmentWriter {
public:
    TFragmentWriter(const xmlNode* wrapper, std::string_view base) : FWrapper(wrapper), FBase(base) {}

    std::string Write(xmlNode* first)
    {
        xmlNode* node = first;
        while (node) {
            if (enter(node) && node->children) {
                node = node->children;
                continue;
            }
            leave(node);
            while (!node->next && node->parent && node->parent != first->parent) {
                node = node->parent;
                leave(node);
            }
            node = node->next;
        }
        return std::move(FOut);
    }

private:
    TElementRule ruleOf(const xmlNode* element) const
    {
        return element == FWrapper ? TElementRule::Unwrap : html_allowlist::ElementRule(nameOf(element));
    }

    // Writes what comes before the node's children; true when the children are to follow.
    bool enter(xmlNode* node)
    {
        switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (node->content)
                FOut += HtmlEscape(reinterpret_cast<const char*>(node->content));
            return false;
        case XML_ELEMENT_NODE:
            switch (ruleOf(node)) {
            case TElementRule::Drop: return false;
            case TElementRule::Unwrap: return true;
            case TElementRule::Keep: writeStartTag(node); return true;
            }
            return false;
        default: // comments, processing instructions, the document type
            return false;
        }
    }

    void leave(const xmlNode* node)
    {
        if (node->type != XML_ELEMENT_NODE || ruleOf(node) != TElementRule::Keep)
            return;
        const std::string_view name = nameOf(node);
        if (!html_allowlist::IsVoidElement(name))
            FOut += "</" + lowered(name) + ">";
    }

    void writeStartTag(const xmlNode* element)
    {
        const std::string name = lowered(nameOf(element));
        FOut += "<" + name;
        std::vector<std::string> written;
        for (xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
            const std::string attributeName = lowered(nameOf(reinterpret_cast<xmlNode*>(attribute)));
            std::string value = attributeValue(attribute);
            if (std::find(written.begin(), written.end(), attributeName) != written.end() ||
                !allowedValue(html_allowlist::AttributeRule(name, attributeName), value, FBase))
                continue;
            FOut += " " + attributeName + "=\"" + HtmlEscape(value) + "\"";
            written.push_back(attributeName);
        }
        FOut += ">";
    }

    const xmlNode* FWrapper;
    std::string_view FBase;
    std::string FOut;
};

} // namespace

std::string HtmlEscape(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        case '\r': result += "&#13;"; break;
        default: result += c;
        }
    }
    return result;
}

std::string BrowserAddress(std::string_view url)
{
    const auto isBlankOrControl = [](unsigned char c) { return c <= ' '; };
    while (!url.empty() && isBlankOrControl(url.front()))
        url.remove_prefix(1);
    while (!url.empty() && isBlankOrControl(url.back()))
        url.remove_suffix(1);
    std::string address;
    address.reserve(url.size());
    for (char c : url)
        if (c != '\t' && c != '\n' && c != '\r')
            address += c;
    return address;
}

bool IsWebAddress(std::string_view url)
{
    const std::string scheme = schemeOf(BrowserAddress(url));
    return scheme == "http" || scheme == "https";
}

bool IsWebOrMailAddress(std::string_view url)
{
    return IsWebAddress(url) || schemeOf(BrowserAddress(url)) == "mailto";
}

std::string ResolvedAddress(std::string_view address, std::string_view base)
{
    const std::string relative(address);
    const std::string absolute(base);
    xmlChar* resolved = xmlBuildURI(reinterpret_cast<const xmlChar*>(relative.c_str()),
                                    reinterpret_cast<const xmlChar*>(absolute.c_str()));
    std::string result = resolved ? reinterpret_cast<const char*>(resolved) : "";
    xmlFree(resolved);
    return result;
}

std::string SanitizeHtmlFragment(std::string_view html, std::string_view base)
{
    if (html.empty())
        return {};
    // The wrapper keeps bare text from being put into an implied paragraph.
    const std::string wrapped = "<div>" + std::string(html) + "</div>";
    std::unique_ptr<xmlDoc, HtmlDocDeleter> doc(
        htmlReadMemory(wrapped.data(), static_cast<int>(wrapped.size()), nullptr, "UTF-8",
                       HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                           HTML_PARSE_NOIMPLIED));
    if (!doc)
        return HtmlEscape(html);
    if (!doc->children)
        return {};
    // Markup that closes the wrapper early leaves the rest beside it: the walk covers the
    // document's top level, the wrapper giving way to its content.
    const xmlNode* wrapper = nullptr;
    for (const xmlNode* node = doc->children; node && !wrapper; node = node->next)
        if (node->type == XML_ELEMENT_NODE && nameOf(node) == "div")
            wrapper = node;
    // Only a web address is a base: a relative address must not become a local one.
    return TFragmentWriter(wrapper, IsWebAddress(base) ? base : std::string_view()).Write(doc->children);
}
