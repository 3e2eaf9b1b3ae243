#include "store/uHtml.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/entities.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace {

struct HtmlDocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Removed with everything inside them.
constexpr std::array kActiveElements = {
    "script", "style", "iframe", "frame", "frameset", "object", "applet", "form", "button",
    "select", "textarea", "svg", "math", "noscript", "template",
};

// Empty elements that the HTML parser may still give children (the text after them):
// removed, their children kept in their place.
constexpr std::array kActiveEmptyElements = {
    "embed", "input", "base", "meta", "link", "param", "keygen",
};

constexpr std::array kUrlAttributes = {
    "href", "src", "action", "formaction", "background", "lowsrc", "dynsrc", "poster",
    "cite", "longdesc", "usemap", "srcset", "data", "codebase", "xlink:href",
};

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

template <size_t N>
bool isOneOf(std::string_view name, const std::array<const char*, N>& names)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const char* candidate) { return equalsIgnoringCase(name, candidate); });
}

std::string_view nameOf(const xmlNode* node)
{
    return node->name ? reinterpret_cast<const char*>(node->name) : "";
}

void sanitizeAttributes(xmlNode* element)
{
    xmlAttr* attribute = element->properties;
    while (attribute) {
        xmlAttr* next = attribute->next;
        const std::string_view name = nameOf(reinterpret_cast<xmlNode*>(attribute));
        bool remove = name.size() > 2 && equalsIgnoringCase(name.substr(0, 2), "on");
        if (!remove && isOneOf(name, kUrlAttributes)) {
            xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(attribute));
            remove = value && IsUnsafeUrl(reinterpret_cast<const char*>(value));
            xmlFree(value);
        }
        if (remove)
            xmlRemoveProp(attribute);
        attribute = next;
    }
}

void sanitizeTree(xmlNode* node)
{
    while (node) {
        xmlNode* next = node->next;
        if (node->type == XML_ELEMENT_NODE && isOneOf(nameOf(node), kActiveEmptyElements)) {
            sanitizeTree(node->children);
            while (xmlNode* child = node->children) {
                xmlUnlinkNode(child);
                xmlAddPrevSibling(node, child); // may merge into a text node before it
            }
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        } else if (node->type == XML_ELEMENT_NODE && isOneOf(nameOf(node), kActiveElements)) {
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        } else if (node->type == XML_PI_NODE || node->type == XML_COMMENT_NODE) {
            // Comments can hide conditional markup for old engines; they carry nothing to read.
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        } else {
            if (node->type == XML_ELEMENT_NODE)
                sanitizeAttributes(node);
            sanitizeTree(node->children);
        }
        node = next;
    }
}

void dumpNode(xmlOutputBuffer* out, xmlDoc* doc, xmlNode* node)
{
    htmlNodeDumpFormatOutput(out, doc, node, "UTF-8", 0);
}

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

bool IsUnsafeUrl(std::string_view url)
{
    std::string scheme;
    for (unsigned char c : url) {
        if (c == ':')
            break;
        if (c <= ' ' && scheme.empty())
            continue; // leading blanks and control characters
        if (c == '\t' || c == '\n' || c == '\r')
            continue;
        scheme += static_cast<char>(std::tolower(c));
        if (scheme.size() > 16)
            return false;
    }
    if (scheme.size() == url.size())
        return false;
    return scheme == "javascript" || scheme == "vbscript" || scheme == "data";
}

std::string SanitizeHtmlFragment(std::string_view html)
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
    sanitizeTree(doc->children);

    std::unique_ptr<xmlOutputBuffer, int (*)(xmlOutputBuffer*)> out(xmlAllocOutputBuffer(nullptr),
                                                                     xmlOutputBufferClose);
    bool wrapperSeen = false;
    for (xmlNode* node = doc->children; node; node = node->next) {
        if (node->type == XML_DTD_NODE)
            continue;
        if (!wrapperSeen && node->type == XML_ELEMENT_NODE && nameOf(node) == "div") {
            wrapperSeen = true;
            for (xmlNode* child = node->children; child; child = child->next)
                dumpNode(out.get(), doc.get(), child);
        } else {
            dumpNode(out.get(), doc.get(), node);
        }
    }
    xmlOutputBufferFlush(out.get());
    return std::string(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out.get())),
                       xmlOutputBufferGetSize(out.get()));
}
